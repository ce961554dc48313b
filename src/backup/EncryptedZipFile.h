#pragma once

#include "storage/AtomicFile.h"
#include "storage/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <ctime>
#include <functional>
#include <vector>

struct zip;

// Errors of the zip archive, in German; libzip's own words (and the short English names of the
// three named ones) are their details.
class EZipError : public EVelloxError
{
public:
    using EVelloxError::EVelloxError;
};

class EZipNoPassword : public EZipError
{
public:
    EZipNoPassword()
        : EZipError(QStringLiteral("Die Datei ist mit einem Kennwort geschützt, es wurde aber keines angegeben."),
                    QStringLiteral("no password"))
    {
    }
};

// The password does not open the data; with `likely` the data could not be decrypted and the
// password is only the likely cause (a damaged file is the other).
class EZipInvalidPassword : public EZipError
{
public:
    explicit EZipInvalidPassword(bool likely = false, const QString& details = QStringLiteral("invalid password"))
        : EZipError(likely ? QStringLiteral("Die Daten lassen sich nicht entschlüsseln: vermutlich ist das Kennwort "
                                            "falsch, sonst ist die Datei beschädigt.")
                           : QStringLiteral("Das Kennwort ist falsch: mit ihm lassen sich die Daten nicht "
                                            "entschlüsseln. Prüfen Sie das Kennwort."),
                    details)
    {
    }
};

// An operation the archive is not open for (adding to an archive opened for reading, reading
// an entry that does not exist, anything on a closed archive).
class EZipInvalidOperation : public EZipError
{
public:
    EZipInvalidOperation()
        : EZipError(QStringLiteral("invalid stream operation!"))
    {
    }
};

enum class TZipMode { zmRead, zmWrite, zmReadWrite };
enum class TZipCompression { zcStored, zcDeflate };
// How entries with a password are protected when written. Reading accepts both.
enum class TZipCipher {
    zcAes256, // WinZip AES-256
    zcPkware, // the traditional PKWARE cipher, for tools that know nothing else
};

// One step of the archive's progress: entry `Index` (0-based) of `Count` is being written or read.
struct TZipProgress {
    QString EntryName;
    int Index = 0;
    int Count = 0;
};

struct TZipEntry {
    QString Name;    // as stored, "/" between folders
    qint64 Size = 0; // uncompressed, as the archive declares it
    qint64 CompressedSize = 0;
    QDateTime Modified;
    bool IsFolder = false;  // name ends with "/"
    bool IsSymLink = false; // stored as a symbolic link (Unix attributes)
    bool Encrypted = false;
    quint16 Compression = 0; // ZIP_CM_* of the entry
    quint16 Cipher = 0;      // ZIP_EM_* of the entry
    bool HasMode = false;    // Unix permission bits are stored with the entry
    quint32 Mode = 0;        // those bits
};

// One entry to extract into a file (see ExtractEntries).
struct TZipExtraction {
    int Index = 0;
    QString TargetFile;
};

// A zip archive on libzip: writes and reads the archive structure, Deflate and both ciphers.
// Passwords go to AES entries as their UTF-8 bytes (as 7-Zip and WinZip take them), to entries
// of the traditional cipher as their Windows-1252 bytes (as older tools and earlier versions
// of the program); reading tries the other form when the first does not open an entry. Files
// keep their Unix permission bits. Writing is atomic: the archive appears under its name only
// when Close() succeeds, and it is on disk then.
//
// Entries are spread over threads: Close() compresses and encrypts the files added in partial
// archives in memory, one thread each, and copies their entries raw (still encrypted, each with
// its own salt and key) into the archive; ExtractEntries() unpacks disjoint sets of entries on
// several threads. Callbacks (OnProgress, Filter) and the user interface's pending events run on
// the calling thread only.
class TEncryptedZipFile
{
public:
    explicit TEncryptedZipFile(const QString& password = QString());
    // Closes an archive that is still open; an error of that close is lost, so writers call Close().
    // Released during stack unwinding it writes nothing: half an archive is no archive.
    ~TEncryptedZipFile();
    TEncryptedZipFile(const TEncryptedZipFile&) = delete;
    TEncryptedZipFile& operator=(const TEncryptedZipFile&) = delete;

    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& password);
    TZipCipher Cipher() const { return FCipher; }
    void SetCipher(TZipCipher cipher) { FCipher = cipher; }
    // Threads for Close() and ExtractEntries(); 0 (the default): as many as the process has
    // cores (at most 4 to extract entries without AES), 1: none beside the calling thread.
    int Threads() const { return FThreads; }
    void SetThreads(int threads) { FThreads = threads < 0 ? 0 : threads; }

    // Called for every entry written by Close() and for every entry extracted.
    std::function<void(const TZipProgress&)> OnProgress;
    // When set, AddDirectory leaves out every entry for which it returns false; it gets the
    // path relative to the folder being added ("/" between folders).
    std::function<bool(const QString& relativePath, bool isFolder)> Filter;
    // What the writing of an empty archive respects (the data folder's guard); none by default.
    TWriteGuard WriteGuard;

    // Throws EZipError when the archive cannot be opened (missing, not a zip, damaged).
    void Open(const QString& fileName, TZipMode mode);
    bool IsOpen() const { return FZip != nullptr; }
    TZipMode Mode() const { return FMode; }
    const QString& FileName() const { return FFileName; }
    // Writes the archive (atomically, then flushed to disk) and closes it; throws EZipError,
    // and the archive is then closed and its file as it was before.
    void Close();
    // Closes without writing anything.
    void Discard();

    // ---- writing ----
    // Adds a file under `entryName` ("/" between folders); its content is read by Close().
    void Add(const QString& sourceFile, const QString& entryName, TZipCompression compression);
    // Adds the files of `sourceDir` (see ZelZip for the rules); false when an error stopped the
    // walk, with the reason in LastError().
    bool AddDirectory(const QString& sourceDir, const QString& zipDir, bool recursive, TZipCompression compression,
                      const QString& exclude, bool excludeFullMath);
    const QString& LastError() const { return FLastError; }
    // What AddDirectory left out since Open although no rule excluded it: symbolic links (never
    // followed) and pipes, sockets and devices; paths relative to the folder added.
    const QStringList& LeftOut() const { return FLeftOut; }
    // Entries added or present; for reading the entries of the archive.
    int Count() const;

    // ---- reading ----
    TZipEntry Entry(int index) const;
    // The whole content of an entry; throws EZipNoPassword, EZipInvalidPassword or EZipError
    // (also for a damaged entry: its checksum or its AES authentication code is checked, and an
    // entry is stopped as soon as it holds more than its declared size).
    QByteArray Read(int index);
    // Writes entry `index` to `targetFile` (not a folder entry) with the entry's permission bits
    // (never set-id bits, always readable by the owner); throws like Read and EFileError when
    // the file cannot be written. The file is not flushed to disk.
    void Extract(int index, const QString& targetFile);
    // Extract() of every item, spread over Threads(); their folders must exist. Progress is
    // reported for every item, in the order given. The first error stops the rest and is thrown;
    // files written until then stay.
    void ExtractEntries(const QVector<TZipExtraction>& items);

    // `zipDir` as the prefix of entry names: trimmed, "/" between folders and at the end when
    // not empty.
    static QString EntryPrefix(const QString& zipDir);
    // The password as it goes into entries of the cipher.
    static QByteArray PasswordBytes(const QString& password, TZipCipher cipher);
    // True when every character of the password has a Windows-1252 byte.
    static bool PasswordFitsCodePage(const QString& password);

private:
    // A file added, read by Close().
    struct TPending {
        QString Path;
        QString Name;
        TZipCompression Compression = TZipCompression::zcDeflate;
        bool Known = false; // a regular file when it was added, with these:
        qint64 Size = 0;
        time_t Modified = 0;
        quint32 Mode = 0;
    };
    struct TPart;
    struct TSource;
    friend struct TSource;

    void open(const QString& fileName, TZipMode mode, bool checkConsistency);
    void requireOpen(bool forWriting) const;
    void queue(const TPending& pending);
    bool walk(const QString& folder, const QString& relative, const QString& prefix, bool recursive,
              TZipCompression compression, const QStringList& excluded, bool excludeFullMath);
    void progress(const QString& entryName, int index, int count);
    // Hands the files added to libzip: directly, or through partial archives written in parallel.
    void writePending();
    void writePart(TPart& part);
    void addFile(zip* archive, const TPending& pending, TSource* source);
    void addCopy(const TPending& pending, zip* part, int indexInPart);
    void stepWritten();
    void freeParts();
    QList<QByteArray> passwordsFor(const TZipEntry& entry) const;
    template <typename Sink, typename Reset>
    void readEntry(int index, const TZipEntry& entry, Sink sink, Reset reset);
    void extractQuietly(int index, const TZipEntry& entry, const QString& targetFile);

    QString FPassword;
    // The form of the password that opened the last encrypted entry: tried first for the next.
    QByteArray FWorkingPassword;
    TZipCipher FCipher = TZipCipher::zcAes256;
    QString FFileName;
    TZipMode FMode = TZipMode::zmRead;
    zip* FZip = nullptr;
    QString FLastError;
    QStringList FLeftOut;
    QVector<TPending> FPending;
    QByteArray FWritePassword; // the password's bytes for the cipher, while Close() writes
    QHash<QString, int> FPendingNames;
    std::vector<zip*> FParts; // open until the archive that copies from them is closed
    int FAdded = 0;           // entries to write at Close
    int FWritten = 0;         // entries read by Close so far
    int FThreads = 0;
    bool FQuiet = false; // a helper of another archive on another thread: no callbacks
    int FUncaughtAtOpen = 0;
};
