#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a file held when it was read: whether it was there, its size, its modification time and a
// hash of its bytes. Two stamps of one file tell whether it was changed in between; the bytes
// decide, so a file written anew with the same bytes counts as unchanged.
struct TFileStamp {
    bool Exists = false;
    qint64 Size = 0;
    QDateTime Modified;
    QByteArray Hash;

    static TFileStamp Missing();
    static TFileStamp Of(const QByteArray& bytes, const QDateTime& modified);
    // The file as it is now; Missing() when there is none. Throws EFileError when it exists but
    // cannot be read.
    static TFileStamp OfFile(const QString& path);
    // Size and modification time alone, without reading the file (no hash).
    static TFileStamp OfMetadata(const QString& path);

    bool SameContent(const TFileStamp& other) const;
    // The same size and modification time: what a stamp without hash can tell.
    bool SameMetadata(const TFileStamp& other) const;
};

// What a session knows of the files it read, asked by every writer of a config file
// (TConfigFile) that is opened with the session's store. The team folder implements it; a store
// without it (tools, most tests) checks nothing.
class IFileChecks
{
public:
    virtual ~IFileChecks() = default;
    // A writer read `path` as `loaded` (Missing when there was none). Throws (EFileError) when the
    // file is no longer what the views or an open editor read of it.
    virtual void Loaded(const QString& path, const TFileStamp& loaded) = 0;
    // The new content of `path` is on disk beside it and about to replace it. Throws when the file
    // is no longer `loaded`: another program wrote it since the writer read it.
    virtual void Replacing(const QString& path, const TFileStamp& loaded) = 0;
    // `path` now holds `written`.
    virtual void Written(const QString& path, const TFileStamp& written) = 0;
};
