#include "backup/EncryptedZipFile.h"

#include "backup/DiskSync.h"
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

QString libzipText(const zip_error_t* error)
{
    // zip_error_strerror wants a non-const pointer and keeps the text in the error itself.
    return QString::fromLocal8Bit(zip_error_strerror(const_cast<zip_error_t*>(error)));
}

QString libzipText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = libzipText(&error);
    zip_error_fini(&error);
    return text;
}

[[noreturn]] void throwEntryError(const zip_error_t* error, const QString& entryName)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOPASSWD:
        throw EZipNoPassword();
    case ZIP_ER_WRONGPASSWD:
        throw EZipInvalidPassword();
    default:
        throw EZipError(QStringLiteral("\"%1\": %2").arg(entryName, libzipText(error)));
    }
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
                st->valid |= ZIP_STAT_MTIME;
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
    FPasswordBytes = PasswordBytes(password);
    if (FZip)
        zip_set_default_password(FZip, FPassword.isEmpty() ? nullptr : FPasswordBytes.constData());
}

QByteArray TEncryptedZipFile::PasswordBytes(const QString& password)
{
    static QTextCodec* codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->fromUnicode(password) : password.toLatin1();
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
    if (!archive)
        throw EZipError(QStringLiteral("Das Archiv \"%1\" kann nicht geöffnet werden: %2")
                            .arg(QDir::toNativeSeparators(fileName), libzipText(code)));
    FZip = archive;
    FFileName = fileName;
    FMode = mode;
    FAdded = 0;
    FWritten = 0;
    FLastError.clear();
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
        const QString text = libzipText(zip_get_error(FZip));
        Discard();
        throw EZipError(QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2")
                            .arg(QDir::toNativeSeparators(FFileName), text));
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
    const QString text = libzipText(zip_get_error(FZip));
    zip_error_clear(FZip);
    throw EZipError(QStringLiteral("\"%1\": %2").arg(context, text));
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
    if (!FPassword.isEmpty()) {
        const zip_uint16_t cipher = FCipher == TZipCipher::zcPkware ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
        if (zip_file_set_encryption(FZip, at, cipher, nullptr) != 0)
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
        // Links are not followed: nothing from outside the folder gets in, and no loop.
        if (entry.isSymLink() || isExcluded(name) || (Filter && !Filter(path, entry.isDir())))
            continue;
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
        }
        // Pipes, sockets and devices hold no data of ours; reading a pipe would never end.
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
    entry.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
    if (st.valid & ZIP_STAT_MTIME)
        entry.Modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
    entry.IsFolder = entry.Name.endsWith(QLatin1Char('/'));
    entry.Compression = (st.valid & ZIP_STAT_COMP_METHOD) ? quint16(st.comp_method) : 0;
    entry.Cipher = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) ? st.encryption_method : 0;
    entry.Encrypted = entry.Cipher != ZIP_EM_NONE;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(FZip, zip_uint64_t(index), 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX)
        entry.IsSymLink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
    return entry;
}

zip_file* TEncryptedZipFile::openEntry(int index)
{
    requireOpen(false);
    if (index < 0 || index >= Count())
        throw EZipInvalidOperation();
    zip_file* file = zip_fopen_index(FZip, zip_uint64_t(index), 0);
    if (!file) {
        zip_error_t error;
        zip_error_init(&error);
        const zip_error_t* source = zip_get_error(FZip);
        zip_error_set(&error, zip_error_code_zip(source), zip_error_code_system(source));
        zip_error_clear(FZip);
        const QString name = QString::fromUtf8(zip_get_name(FZip, zip_uint64_t(index), 0));
        try {
            throwEntryError(&error, name);
        } catch (...) {
            zip_error_fini(&error);
            throw;
        }
    }
    return file;
}

template<typename Sink>
void TEncryptedZipFile::readEntry(int index, Sink sink)
{
    zip_file* file = openEntry(index);
    const QString name = QString::fromUtf8(zip_get_name(FZip, zip_uint64_t(index), 0));
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    try {
        // Reading on to the end makes libzip check the entry's checksum (or its AES signature).
        for (;;) {
            const zip_int64_t read = zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
            if (read < 0)
                throwEntryError(zip_file_get_error(file), name);
            if (read == 0)
                break;
            sink(buffer.constData(), qint64(read));
        }
    } catch (...) {
        zip_fclose(file);
        throw;
    }
    const int code = zip_fclose(file);
    if (code != 0)
        throw EZipError(QStringLiteral("\"%1\": %2").arg(name, libzipText(code)));
}

QByteArray TEncryptedZipFile::Read(int index)
{
    QByteArray content;
    readEntry(index, [&](const char* data, qint64 size) {
        if (content.size() + size > MaxReadSize)
            throw EZipError(QStringLiteral("\"%1\": der Eintrag ist zu groß").arg(Entry(index).Name));
        content.append(data, int(size));
    });
    return content;
}

void TEncryptedZipFile::Extract(int index, const QString& targetFile)
{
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
    readEntry(index, [&](const char* data, qint64 size) {
        // A short write is followed by one that fails and says why (a full disk).
        while (size > 0) {
            const qint64 written = out.write(data, size);
            if (written <= 0)
                throw writeError();
            data += written;
            size -= written;
        }
    });
    if (!out.flush())
        throw writeError();
    if (entry.Modified.isValid())
        out.setFileTime(entry.Modified, QFileDevice::FileModificationTime);
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw writeError();
}
