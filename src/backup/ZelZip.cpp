/*
 * Wraps one TEncryptedZipFile as a QObject: the public fields set name, mode and compression, and
 * progress is passed on as a signal. CreateZipFile does a whole archive in one call; otherwise
 * ZipOpen, ZipAddFile and ZipClose are called in that order.
 */
#include "backup/ZelZip.h"

#include <QFileInfo>

TZip::TZip(QObject* owner)
    : QObject(owner)
    , FZipFile(std::make_unique<TEncryptedZipFile>())
{
    FZipFile->OnProgress = [this](const TZipProgress& step) { emit Progress(step.EntryName, step.Index, step.Count); };
}

TZip::~TZip() = default;

void TZip::SetPassword(const QString& password)
{
    FPassword = password;
    FZipFile->SetPassword(password);
}

void TZip::CreateZipFile(const QString& sourceDir, bool recursive, const QString& exclude)
{
    // Name and mode are read only here, so they must be set before the call. An EZipError from
    // Open goes straight to the caller.
    FZipFile->Open(ZipFileName, ZipFileMode);
    if (!FZipFile->AddDirectory(sourceDir, QString(), recursive, ZipCompression, exclude, false)) {
        // Half an archive must not pass for a complete one.
        FZipFile->Discard();
        throw EZipError(FZipFile->LastError());
    }
    FZipFile->Close();
}

bool TZip::ZipOpen(QString* reason)
{
    try {
        FZipFile->Open(ZipFileName, ZipFileMode);
        return true;
    } catch (const EZipError& e) {
        if (reason)
            *reason = e.Message();
        return false;
    }
}

void TZip::ZipAddFile(const QString& sourceFile, const QString& zipDir)
{
    FZipFile->Add(sourceFile, TEncryptedZipFile::EntryPrefix(zipDir) + QFileInfo(sourceFile).fileName(),
                  ZipCompression);
}

void TZip::ZipClose()
{
    FZipFile->Close();
}
