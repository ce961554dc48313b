#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// A zip package made in memory (the parts of a Word or OpenDocument file), so that the file
// itself is written once, through the checked atomic writer.
class TZipPackage final
{
public:
    // Every entry gets `modified` as its time.
    explicit TZipPackage(const QDateTime& modified);
    TZipPackage(const TZipPackage&) = delete;
    TZipPackage& operator=(const TZipPackage&) = delete;

    // Entries keep the order they are added in; `compress` false stores one as it is (the
    // "mimetype" of an OpenDocument file must be stored, and first).
    void Add(const QString& name, const QByteArray& data, bool compress = true);

    // The package's bytes. Throws EVelloxError when libzip fails.
    QByteArray Bytes() const;

private:
    struct TEntry {
        QString Name;
        QByteArray Data;
        bool Compress;
    };
    QDateTime FModified;
    QList<TEntry> FEntries;
};
