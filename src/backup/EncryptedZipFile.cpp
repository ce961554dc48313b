#include "backup/EncryptedZipFile.h"

#include "backup/DiskSync.h"
#include "backup/ZipReasons.h"
#include "platform/PendingEvents.h"
#include "storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <zip.h>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>

namespace {

constexpr qint64 ChunkSize = 256 * 1024;
// Read() holds an entry in memory; larger entries are extracted to a file instead.
constexpr qint64 MaxReadSize = 256 * 1024 * 1024;

// libzip's error as the program says it, with libzip's own words.
struct TReason {
    int Code = 0;
    QString German;
    QString Original;
};

TReason reason(const zip_error_t* error)
{
    const int code = zip_error_code_zip(error);
    const int system = zip_error_code_system(error);
    return {code, ZipReasons::German(code, system), ZipReasons::Original(code, system)};
}

TReason reason(int code)
{
    return {code, ZipReasons::German(code, 0), ZipReasons::Original(code, 0)};
}

// Errors by which a wrong password shows only while the data are read: the traditional cipher
// checks one byte of the password (an AES password is checked by two), so 1 in 256 wrong
// passwords passes that check and then yields garbage.
bool isDecodeFailure(int code)
{
    return code == ZIP_ER_CRC || code == ZIP_ER_ZLIB || code == ZIP_ER_COMPRESSED_DATA;
}

[[noreturn]] void throwEntryError(const TReason& why, const QString& entryName, quint16 cipher)
{
    const QString original = QStringLiteral("\"%1\": %2").arg(entryName, why.Original);
    switch (why.Code) {
    case ZIP_ER_NOPASSWD:
        throw EZipNoPassword();
    case ZIP_ER_WRONGPASSWD:
        throw EZipInvalidPassword(false, QStringLiteral("invalid password (%1)").arg(why.Original));
    default:
        if (cipher == ZIP_EM_TRAD_PKWARE && isDecodeFailure(why.Code))
            throw EZipInvalidPassword(true, original);
        // AES checks the password by two bytes: data that fail after that are damaged or
        // changed, and its authentication code tells.
        if (cipher != ZIP_EM_NONE && isDecodeFailure(why.Code))
            throw EZipError(QStringLiteral("\"%1\": Die verschlüsselten Daten sind beschädigt oder verändert worden: "
                                           "ihr Prüfcode stimmt nicht.")
                                .arg(entryName),
                            original);
        throw EZipError(QStringLiteral("\"%1\": %2").arg(entryName, why.German), original);
    }
}

QByteArray windows1252(const QString& text)
{
    static QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->fromUnicode(text) : text.toLatin1();
}

// An archive without entries: libzip writes none (it removes the file), yet a backup of an
// empty data folder is a valid backup. This is the end record of a zip with no entries.
const QByteArray EmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

} // namespace

// Feeds one added file to libzip when Close() writes the archive, and reports that entry's
// progress when libzip starts reading it.
struct TEncryptedZipFile::TSource {
    TEncryptedZipFile* Owner;
    QString Path;
    QString EntryName;
    QFile File;
    zip_error_t Error;

    TSource(TEncryptedZipFile* owner, const QString& path, const QString& entryName)
        : Owner(owner)
        , Path(path)
        , EntryName(entryName)
    {
        zip_error_init(&Error);
    }
    ~TSource() { zip_error_fini(&Error); }

    zip_int64_t fail(int zipCode)
    {
        zip_error_set(&Error, zipCode, errno);
        return -1;
    }

    static zip_int64_t Callback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        auto* self = static_cast<TSource*>(userdata);
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            self->Owner->progress(self->EntryName, self->Owner->FWritten++, self->Owner->FAdded);
            self->File.setFileName(self->Path);
            if (!self->File.open(QIODevice::ReadOnly))
                return self->fail(ZIP_ER_OPEN);
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 read = self->File.read(static_cast<char*>(data), qint64(qMin<zip_uint64_t>(length, ChunkSize)));
            if (read < 0)
                return self->fail(ZIP_ER_READ);
            return read;
        }
        case ZIP_SOURCE_CLOSE:
            self->File.close();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->Error);
            if (!st)
                return -1;
            zip_stat_init(st);
            const QFileInfo info(self->Path);
            if (info.exists()) {
                st->mtime = time_t(info.lastModified().toSecsSinceEpoch());
                // A known size keeps libzip from a Zip64 local header, which older readers and
                // libzip's own check take wrongly for entries with a data descriptor.
                st->size = zip_uint64_t(info.size());
                st->valid |= ZIP_STAT_MTIME | ZIP_STAT_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->Error, data, length);
        case ZIP_SOURCE_FREE:
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

TEncryptedZipFile::TEncryptedZipFile(const QString& password)
{
    SetPassword(password);
}

TEncryptedZipFile::~TEncryptedZipFile()
{
    if (!FZip)
        return;
    if (std::uncaught_exceptions() > FUncaughtAtOpen) {
        Discard();
        return;
    }
    try {
        Close();
    } catch (const EVelloxError&) {
        // Close() has discarded the archive; the caller that cared has called Close() itself.
    }
}

void TEncryptedZipFile::SetPassword(const QString& password)
{
    FPassword = password;
    FWorkingPassword.clear();
}

QByteArray TEncryptedZipFile::PasswordBytes(const QString& password, TZipCipher cipher)
{
    return cipher == TZipCipher::zcPkware ? windows1252(password) : password.toUtf8();
}

bool TEncryptedZipFile::PasswordFitsCodePage(const QString& password)
{
    QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    if (!codec)
        return false;
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    codec->fromUnicode(password.constData(), password.size(), &state);
    return state.invalidChars == 0 && !password.contains(QChar(0));
}

void TEncryptedZipFile::Open(const QString& fileName, TZipMode mode)
{
    if (FZip)
        throw EZipInvalidOperation();
    int flags = 0;
    switch (mode) {
    case TZipMode::zmRead:
        flags = ZIP_RDONLY | ZIP_CHECKCONS;
        break;
    case TZipMode::zmWrite:
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    case TZipMode::zmReadWrite:
        flags = ZIP_CREATE | ZIP_CHECKCONS;
        break;
    }
    int code = 0;
    zip* archive = zip_open(QFile::encodeName(fileName).constData(), flags, &code);
    if (!archive) {
        const TReason why = reason(code);
        const QString what = QStringLiteral("Das Archiv \"%1\" kann nicht geöffnet werden: %2");
        const QString path = QDir::toNativeSeparators(fileName);
        throw EZipError(what.arg(path, why.German), what.arg(path, why.Original));
    }
    FZip = archive;
    FFileName = fileName;
    FMode = mode;
    FAdded = 0;
    FWritten = 0;
    FLastError.clear();
    FLeftOut.clear();
    FUncaughtAtOpen = std::uncaught_exceptions();
    SetPassword(FPassword);
}

void TEncryptedZipFile::Discard()
{
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
}

void TEncryptedZipFile::Close()
{
    if (!FZip)
        return;
    if (FMode == TZipMode::zmRead) {
        Discard();
        return;
    }
    if (zip_get_num_entries(FZip, 0) == 0) {
        Discard();
        if (QFileInfo::exists(FFileName) && FMode == TZipMode::zmReadWrite)
            return;
        try {
            AtomicFile::Write(FFileName, EmptyArchive, WriteGuard);
        } catch (const EWriteError& e) {
            throw EZipError(QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2")
                                .arg(QDir::toNativeSeparators(FFileName), e.Reason()));
        }
        return;
    }
    if (zip_close(FZip) != 0) {
        const TReason why = reason(zip_get_error(FZip));
        Discard();
        const QString what = QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2");
        const QString path = QDir::toNativeSeparators(FFileName);
        throw EZipError(what.arg(path, why.German), what.arg(path, why.Original));
    }
    FZip = nullptr;
    // libzip has renamed its temporary file over the target; make both the bytes and the new
    // name durable before anybody relies on them.
    if (!DiskSync::SyncPath(FFileName) || !DiskSync::SyncPath(QFileInfo(FFileName).absolutePath()))
        throw EZipError(QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2")
                            .arg(QDir::toNativeSeparators(FFileName), QString::fromLocal8Bit(strerror(errno))));
}

void TEncryptedZipFile::requireOpen(bool forWriting) const
{
    if (!FZip || (forWriting && FMode == TZipMode::zmRead))
        throw EZipInvalidOperation();
}

void TEncryptedZipFile::throwArchiveError(const QString& context)
{
    const TReason why = reason(zip_get_error(FZip));
    zip_error_clear(FZip);
    throw EZipError(QStringLiteral("\"%1\": %2").arg(context, why.German),
                    QStringLiteral("\"%1\": %2").arg(context, why.Original));
}

void TEncryptedZipFile::progress(const QString& entryName, int index, int count)
{
    PendingEvents::Process();
    if (OnProgress)
        OnProgress(TZipProgress{entryName, index, count});
}

void TEncryptedZipFile::Add(const QString& sourceFile, const QString& entryName, TZipCompression compression)
{
    requireOpen(true);
    addEntry(sourceFile, entryName, compression);
}

void TEncryptedZipFile::addEntry(const QString& sourceFile, const QString& entryName, TZipCompression compression)
{
    auto* source = new TSource(this, sourceFile, entryName);
    zip_source_t* zipSource = zip_source_function(FZip, &TSource::Callback, source);
    if (!zipSource) {
        delete source;
        throwArchiveError(entryName);
    }
    const QByteArray name = entryName.toUtf8();
    const zip_int64_t index = zip_file_add(FZip, name.constData(), zipSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(zipSource);
        throwArchiveError(entryName);
    }
    ++FAdded;
    const zip_uint64_t at = zip_uint64_t(index);
    const zip_int32_t method = compression == TZipCompression::zcStored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(FZip, at, method, 0) != 0)
        throwArchiveError(entryName);
    const QFileInfo info(sourceFile);
    if (info.exists() && zip_file_set_mtime(FZip, at, time_t(info.lastModified().toSecsSinceEpoch()), 0) != 0)
        throwArchiveError(entryName);
    // The permission bits go with the file (read-only stays read-only, private stays private);
    // set-id bits never do.
    struct stat st {};
    if (::lstat(QFile::encodeName(sourceFile).constData(), &st) == 0 && S_ISREG(st.st_mode)
        && zip_file_set_external_attributes(FZip, at, 0, ZIP_OPSYS_UNIX,
                                            zip_uint32_t(S_IFREG | (st.st_mode & 0777)) << 16)
            != 0)
        throwArchiveError(entryName);
    if (!FPassword.isEmpty()) {
        const zip_uint16_t cipher = FCipher == TZipCipher::zcPkware ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
        // libzip keeps its own copy of the password.
        if (zip_file_set_encryption(FZip, at, cipher, PasswordBytes(FPassword, FCipher).constData()) != 0)
            throwArchiveError(entryName);
    }
}

QString TEncryptedZipFile::EntryPrefix(const QString& zipDir)
{
    QString prefix = zipDir.trimmed();
    prefix.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    return prefix;
}

bool TEncryptedZipFile::AddDirectory(const QString& sourceDir, const QString& zipDir, bool recursive,
                                     TZipCompression compression, const QString& exclude, bool excludeFullMath)
{
    requireOpen(true);
    FLastError.clear();
    return walk(sourceDir, QString(), EntryPrefix(zipDir), recursive, compression,
                exclude.split(QLatin1Char(';'), Qt::SkipEmptyParts), excludeFullMath);
}

bool TEncryptedZipFile::walk(const QString& folder, const QString& relative, const QString& prefix, bool recursive,
                             TZipCompression compression, const QStringList& excluded, bool excludeFullMath)
{
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isReadable()) {
        FLastError = QStringLiteral("Der Ordner \"%1\" kann nicht gelesen werden!").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const auto isExcluded = [&](const QString& name) {
        for (const QString& pattern : excluded) {
            if (excludeFullMath ? name == pattern : name.contains(pattern))
                return true;
        }
        return false;
    };
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        PendingEvents::Process();
        const QString name = entry.fileName();
        const QString path = relative + name;
        if (isExcluded(name) || (Filter && !Filter(path, entry.isDir())))
            continue;
        // Links are not followed: nothing from outside the folder gets in, and no loop. What
        // they lead to is missing from the archive, so the caller names them.
        if (entry.isSymLink()) {
            FLeftOut.append(path);
            continue;
        }
        if (entry.isDir()) {
            if (recursive && !walk(entry.filePath(), path + QLatin1Char('/'), prefix, recursive, compression,
                                   excluded, excludeFullMath))
                return false;
        } else if (entry.isFile()) {
            try {
                addEntry(entry.filePath(), prefix + path, compression);
            } catch (const EVelloxError& e) {
                FLastError = e.Message();
                return false;
            }
        } else {
            // Pipes, sockets and devices hold no data of ours; reading a pipe would never end.
            FLeftOut.append(path);
        }
    }
    return true;
}

int TEncryptedZipFile::Count() const
{
    if (!FZip)
        return 0;
    const zip_int64_t count = zip_get_num_entries(FZip, 0);
    return count < 0 ? 0 : int(qMin<zip_int64_t>(count, INT_MAX));
}

TZipEntry TEncryptedZipFile::Entry(int index) const
{
    requireOpen(false);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(FZip, zip_uint64_t(index), 0, &st) != 0)
        throw EZipInvalidOperation();
    TZipEntry entry;
    entry.Name = QString::fromUtf8(st.name);
    entry.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(LLONG_MAX))) : 0;
    entry.CompressedSize =
        (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(qMin<zip_uint64_t>(st.comp_size, zip_uint64_t(LLONG_MAX))) : 0;
    if (st.valid & ZIP_STAT_MTIME)
        entry.Modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    entry.IsFolder = entry.Name.endsWith(QLatin1Char('/'));
    entry.Compression = (st.valid & ZIP_STAT_COMP_METHOD) ? quint16(st.comp_method) : 0;
    entry.Cipher = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : 0;
    entry.Encrypted = entry.Cipher != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(FZip, zip_uint64_t(index), 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX) {
        const quint32 mode = attributes >> 16;
        entry.IsSymLink = (mode & S_IFMT) == S_IFLNK;
        entry.HasMode = mode != 0;
        entry.Mode = mode & 07777;
    }
    return entry;
}

QList<QByteArray> TEncryptedZipFile::passwordsFor(const TZipEntry& entry) const
{
    if (!entry.Encrypted || FPassword.isEmpty())
        return {QByteArray()};
    // The form the entry's cipher is written with first, then the other one: AES archives of
    // earlier versions of the program took the Windows-1252 bytes, and tools differ.
    const TZipCipher cipher = entry.Cipher == ZIP_EM_TRAD_PKWARE ? TZipCipher::zcPkware : TZipCipher::zcAes256;
    const TZipCipher other = cipher == TZipCipher::zcPkware ? TZipCipher::zcAes256 : TZipCipher::zcPkware;
    QList<QByteArray> passwords;
    for (const QByteArray& bytes : {FWorkingPassword, PasswordBytes(FPassword, cipher), PasswordBytes(FPassword, other)}) {
        if (!bytes.isEmpty() && !passwords.contains(bytes))
            passwords.append(bytes);
    }
    return passwords;
}

template<typename Sink, typename Reset>
void TEncryptedZipFile::readEntry(int index, Sink sink, Reset reset)
{
    requireOpen(false);
    if (index < 0 || index >= Count())
        throw EZipInvalidOperation();
    const TZipEntry entry = Entry(index);
    const QList<QByteArray> passwords = passwordsFor(entry);
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    for (int attempt = 0; attempt < passwords.size(); ++attempt) {
        const QByteArray& password = passwords.at(attempt);
        const bool lastAttempt = attempt + 1 == passwords.size();
        zip_file* file =
            zip_fopen_index_encrypted(FZip, zip_uint64_t(index), 0, password.isEmpty() ? nullptr : password.constData());
        if (!file) {
            const TReason why = reason(zip_get_error(FZip));
            zip_error_clear(FZip);
            if (why.Code == ZIP_ER_WRONGPASSWD && !lastAttempt)
                continue;
            throwEntryError(why, entry.Name, entry.Cipher);
        }
        TReason failure;
        qint64 total = 0;
        try {
            // Reading on to the end makes libzip check the entry's checksum (or its AES
            // authentication code).
            for (;;) {
                const zip_int64_t read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
                if (read < 0) {
                    failure = reason(zip_file_get_error(file));
                    break;
                }
                if (read == 0)
                    break;
                // More than the archive declares: a damaged or crafted entry, stopped before
                // it fills the disk.
                total += read;
                if (total > entry.Size)
                    throw EZipError(QStringLiteral("\"%1\": Der Eintrag enthält mehr Daten, als das Archiv für ihn "
                                                   "angibt (%2 Bytes): die Datei ist beschädigt oder manipuliert.")
                                        .arg(entry.Name, QString::number(entry.Size)),
                                    QStringLiteral("\"%1\": more data than the declared size").arg(entry.Name));
                sink(buffer.constData(), qint64(read));
            }
        } catch (...) {
            zip_fclose(file);
            throw;
        }
        const int closed = zip_fclose(file);
        if (failure.Code == ZIP_ER_OK && closed != 0)
            failure = reason(closed);
        if (failure.Code == ZIP_ER_OK) {
            if (entry.Encrypted)
                FWorkingPassword = password;
            return;
        }
        if (entry.Encrypted && isDecodeFailure(failure.Code) && !lastAttempt) {
            reset();
            continue;
        }
        throwEntryError(failure, entry.Name, entry.Cipher);
    }
}

QByteArray TEncryptedZipFile::Read(int index)
{
    QByteArray content;
    readEntry(
        index,
        [&](const char* data, qint64 size) {
            if (content.size() + size > MaxReadSize)
                throw EZipError(QStringLiteral("\"%1\": Der Eintrag ist zu groß, um ihn im Speicher zu lesen.")
                                    .arg(Entry(index).Name));
            content.append(data, int(size));
        },
        [&] { content.clear(); });
    return content;
}

void TEncryptedZipFile::Extract(int index, const QString& targetFile)
{
    requireOpen(false);
    const TZipEntry entry = Entry(index);
    if (entry.IsFolder)
        throw EZipInvalidOperation();
    progress(entry.Name, index, Count());
    QFile out(targetFile);
    const auto writeError = [&]() {
        return EFileError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2")
                              .arg(QDir::toNativeSeparators(targetFile), out.errorString()),
                          targetFile);
    };
    // Unbuffered: a full disk shows at the write that hits it, with its reason.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        throw writeError();
    readEntry(
        index,
        [&](const char* data, qint64 size) {
            // A short write is followed by one that fails and says why (a full disk).
            while (size > 0) {
                const qint64 written = out.write(data, size);
                if (written <= 0)
                    throw writeError();
                data += written;
                size -= written;
            }
        },
        [&] {
            if (!out.resize(0) || !out.seek(0))
                throw writeError();
        });
    if (!out.flush())
        throw writeError();
    // Never a set-id bit, never a file its owner cannot read.
    if (entry.HasMode && ::fchmod(out.handle(), mode_t((entry.Mode & 0777) | S_IRUSR)) != 0)
        throw EFileError(QStringLiteral("Die Rechte der Datei \"%1\" können nicht gesetzt werden: %2")
                             .arg(QDir::toNativeSeparators(targetFile), QString::fromLocal8Bit(strerror(errno))),
                         targetFile);
    if (entry.Modified.isValid())
        out.setFileTime(entry.Modified, QFileDevice::FileModificationTime);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw writeError();
}
