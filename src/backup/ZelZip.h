#pragma once

#include "backup/EncryptedZipFile.h"

#include <QObject>
#include <QString>

#include <memory>

// The zip component of the backup and of mailed reports: one archive file, written or read
// through its TEncryptedZipFile, with an optional password.
class TZip final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TZip)

public:
    explicit TZip(QObject* owner = nullptr);
    // Closes an archive that is still open.
    ~TZip() override;

    const QString& Password() const { return FPassword; }
    // Also the password of ZipFile.
    void SetPassword(const QString& password);

    QString ZipFileName;
    TZipMode ZipFileMode = TZipMode::zmWrite;
    TZipCompression ZipCompression = TZipCompression::zcDeflate;
    TEncryptedZipFile* ZipFile() const { return FZipFile.get(); }

    // Opens the archive in ZipFileMode, adds the content of `sourceDir` (AddDirectory with
    // `exclude` matched by containment) and closes it. Throws EZipError; on failure no archive
    // is left behind (an archive that existed before stays as it was).
    void CreateZipFile(const QString& sourceDir, bool recursive, const QString& exclude);
    // Opens the archive in ZipFileMode; false when that failed, with the German reason (the
    // disk-full or read-only text, for example) in `reason` when given.
    bool ZipOpen(QString* reason = nullptr);
    // Adds one file as `zipDir` + "/" + its name (just its name when `zipDir` is empty).
    void ZipAddFile(const QString& sourceFile, const QString& zipDir);
    // Writes and closes the archive; throws EZipError.
    void ZipClose();

signals:
    // Entry `index` of `count` is being written or read.
    void Progress(const QString& entryName, int index, int count);

private:
    QString FPassword;
    std::unique_ptr<TEncryptedZipFile> FZipFile;
};
