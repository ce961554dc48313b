#include "backup/EncryptedZipFile.h"

#include "backup/DiskSync.h"
#include "backup/ZipReasons.h"
#include "backup/ZipThreads.h"
#include "platform/PendingEvents.h"
#include "storage/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <zip.h>

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <exception>
#include <memory>

namespace {

// Below the size from which the allocator maps memory for each buffer anew.
constexpr qint64 ChunkSize = qint64(64) * 1024;
// Read() holds an entry in memory; larger entries are extracted to a file instead.
constexpr qint64 MaxReadSize = qint64(256) * 1024 * 1024;

using ZipReasons::TReason;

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

TEncryptedZipFile::TEncryptedZipFile(const QString& password)
{
    SetPassword(password);
}

TEncryptedZipFile::~TEncryptedZipFile()
{
    if (!FZip)
        return;
    // More exceptions in flight than at Open() means that unwinding destroys this object, so the
    // half-filled archive is dropped instead of written. Comparing with the count from Open(), not
    // with zero, also suits an archive used by cleanup code that itself runs during unwinding.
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
    // Characters outside the code page, such as Cyrillic letters, are counted as invalid, while
    // the euro sign fits. A NUL is refused separately because libzip takes the password as a C
    // string, which would end there.
    return state.invalidChars == 0 && !password.contains(QChar(0));
}

void TEncryptedZipFile::Open(const QString& fileName, TZipMode mode)
{
    open(fileName, mode, true);
}

void TEncryptedZipFile::open(const QString& fileName, TZipMode mode, bool checkConsistency)
{
    if (FZip)
        throw EZipInvalidOperation();
    const int check = checkConsistency ? ZIP_CHECKCONS : 0;
    int flags = 0;
    switch (mode) {
    case TZipMode::zmRead:
        flags = ZIP_RDONLY | check;
        break;
    case TZipMode::zmWrite:
        flags = ZIP_CREATE | ZIP_TRUNCATE;
        break;
    case TZipMode::zmReadWrite:
        flags = ZIP_CREATE | check;
        break;
    }
    int code = 0;
    zip* archive = zip_open(QFile::encodeName(fileName).constData(), flags, &code);
    if (!archive) {
        const TReason why = ZipReasons::Of(code);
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
    FPending.clear();
    FPendingNames.clear();
    FUncaughtAtOpen = std::uncaught_exceptions();
    SetPassword(FPassword);
}

void TEncryptedZipFile::Discard()
{
    if (FZip)
        zip_discard(FZip);
    FZip = nullptr;
    freeParts();
    FPending.clear();
    FPendingNames.clear();
    FWritePassword.clear();
}

void TEncryptedZipFile::Close()
{
    if (!FZip)
        return;
    if (FMode == TZipMode::zmRead) {
        Discard();
        return;
    }
    try {
        writePending();
    } catch (const EVelloxError&) {
        Discard();
        throw;
    } catch (const std::exception& e) {
        Discard();
        throw EZipError(QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2")
                            .arg(QDir::toNativeSeparators(FFileName), QString::fromLocal8Bit(e.what())));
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
    // Copying the parts takes a while too: the window repaints meanwhile.
    if (!FQuiet)
        zip_register_progress_callback_with_state(
            FZip, 0.001, [](zip_t*, double, void*) { PendingEvents::Process(); }, nullptr, nullptr);
    if (zip_close(FZip) != 0) {
        const TReason why = ZipReasons::Of(zip_get_error(FZip));
        Discard();
        const QString what = QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2");
        const QString path = QDir::toNativeSeparators(FFileName);
        throw EZipError(what.arg(path, why.German), what.arg(path, why.Original));
    }
    FZip = nullptr;
    Discard();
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

void TEncryptedZipFile::progress(const QString& entryName, int index, int count)
{
    if (FQuiet)
        return;
    PendingEvents::Process();
    if (OnProgress)
        OnProgress(TZipProgress{entryName, index, count});
}

int TEncryptedZipFile::Count() const
{
    if (!FZip)
        return 0;
    zip_int64_t count = zip_get_num_entries(FZip, 0);
    if (count < 0)
        count = 0;
    // Files added replace entries of the same name.
    for (const TPending& pending : FPending) {
        if (count == 0 || zip_name_locate(FZip, pending.Name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
            ++count;
    }
    return int(qMin<zip_int64_t>(count, INT_MAX));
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
    entry.CompressedSize = (st.valid & ZIP_STAT_COMP_SIZE)
                               ? qint64(qMin<zip_uint64_t>(st.comp_size, zip_uint64_t(LLONG_MAX)))
                               : 0;
    if (st.valid & ZIP_STAT_MTIME)
        entry.Modified = QDateTime::fromSecsSinceEpoch(qint64(st.mtime), Qt::UTC); // no time zone to look up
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
    for (const QByteArray& bytes :
         {FWorkingPassword, PasswordBytes(FPassword, cipher), PasswordBytes(FPassword, other)}) {
        if (!bytes.isEmpty() && !passwords.contains(bytes))
            passwords.append(bytes);
    }
    return passwords;
}

template <typename Sink, typename Reset>
void TEncryptedZipFile::readEntry(int index, const TZipEntry& entry, Sink sink, Reset reset)
{
    const QList<QByteArray> passwords = passwordsFor(entry);
    QByteArray buffer(int(ChunkSize), Qt::Uninitialized);
    for (int attempt = 0; attempt < passwords.size(); ++attempt) {
        const QByteArray& password = passwords.at(attempt);
        const bool lastAttempt = attempt + 1 == passwords.size();
        zip_file* file = zip_fopen_index_encrypted(FZip, zip_uint64_t(index), 0,
                                                   password.isEmpty() ? nullptr : password.constData());
        if (!file) {
            const TReason why = ZipReasons::Of(zip_get_error(FZip));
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
                    failure = ZipReasons::Of(zip_file_get_error(file));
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
            failure = ZipReasons::Of(closed);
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
    requireOpen(false);
    if (index < 0 || index >= Count())
        throw EZipInvalidOperation();
    const TZipEntry entry = Entry(index);
    QByteArray content;
    readEntry(
        index, entry,
        [&](const char* data, qint64 size) {
            if (content.size() + size > MaxReadSize)
                throw EZipError(
                    QStringLiteral("\"%1\": Der Eintrag ist zu groß, um ihn im Speicher zu lesen.").arg(entry.Name));
            content.append(data, int(size));
        },
        [&] { content.clear(); });
    return content;
}

void TEncryptedZipFile::Extract(int index, const QString& targetFile)
{
    requireOpen(false);
    if (index < 0 || index >= Count())
        throw EZipInvalidOperation();
    const TZipEntry entry = Entry(index);
    if (entry.IsFolder)
        throw EZipInvalidOperation();
    progress(entry.Name, index, Count());
    extractQuietly(index, entry, targetFile);
}

void TEncryptedZipFile::extractQuietly(int index, const TZipEntry& entry, const QString& targetFile)
{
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
        index, entry,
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
    if (entry.Modified.isValid()) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(entry.Modified.toSecsSinceEpoch()), 0}};
        ::futimens(out.handle(), times);
    }
    out.close();
    if (out.error() != QFileDevice::NoError)
        throw writeError();
}

void TEncryptedZipFile::ExtractEntries(const QVector<TZipExtraction>& items)
{
    requireOpen(false);
    const int count = Count();
    QVector<TZipEntry> entries;
    entries.reserve(items.size());
    for (const TZipExtraction& item : items) {
        if (item.Index < 0 || item.Index >= count)
            throw EZipInvalidOperation();
        entries.append(Entry(item.Index));
        if (entries.last().IsFolder)
            throw EZipInvalidOperation();
    }
    // Creating the files is most of the work without AES, and a folder takes one at a time: a
    // few threads do it as fast as many, without spinning on the folder's lock.
    bool aes = false;
    for (const TZipEntry& entry : qAsConst(entries))
        aes = aes || (entry.Encrypted && entry.Cipher != ZIP_EM_TRAD_PKWARE);
    const int available = FThreads > 0 ? FThreads : (aes ? ZipThreads::Available() : qMin(ZipThreads::Available(), 4));
    const int threads = qMin(available, int(items.size()));
    if (threads < 2) {
        for (int i = 0; i < items.size(); ++i) {
            progress(entries.at(i).Name, items.at(i).Index, count);
            extractQuietly(items.at(i).Index, entries.at(i), items.at(i).TargetFile);
        }
        return;
    }
    ZipThreads::KeepFreedMemory();
    // Every thread reads the archive through an object of its own; this one's consistency
    // check covers theirs, and each entry is checked by its name to be the one planned.
    std::vector<std::unique_ptr<TEncryptedZipFile>> readers(static_cast<std::size_t>(threads));
    std::atomic<int> done{0};
    int reported = 0;
    ZipThreads::ForEach(
        items.size(), threads,
        [&](int i, int thread) {
            std::unique_ptr<TEncryptedZipFile>& reader = readers[std::size_t(thread)];
            if (!reader) {
                reader = std::make_unique<TEncryptedZipFile>(FPassword);
                reader->FQuiet = true;
                reader->FWorkingPassword = FWorkingPassword;
                reader->open(FFileName, TZipMode::zmRead, false);
            }
            const TZipExtraction& item = items.at(i);
            const char* name = zip_get_name(reader->FZip, zip_uint64_t(item.Index), 0);
            if (!name || QString::fromUtf8(name) != entries.at(i).Name)
                throw EZipError(QStringLiteral("Das Archiv \"%1\" hat sich während des Lesens geändert.")
                                    .arg(QDir::toNativeSeparators(FFileName)));
            reader->extractQuietly(item.Index, entries.at(i), item.TargetFile);
            done.fetch_add(1);
        },
        [&] {
            const int finished = done.load();
            for (; reported < finished; ++reported)
                progress(entries.at(reported).Name, items.at(reported).Index, count);
            PendingEvents::Process();
        });
    for (const auto& own : readers) {
        if (own && !own->FWorkingPassword.isEmpty())
            FWorkingPassword = own->FWorkingPassword;
    }
}
