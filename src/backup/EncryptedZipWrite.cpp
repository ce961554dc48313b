// Writing of TEncryptedZipFile: the files added and how Close() hands them to libzip.
#include "backup/EncryptedZipFile.h"

#include "backup/FileTree.h"
#include "backup/ZipReasons.h"
#include "backup/ZipThreads.h"
#include "platform/PendingEvents.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <atomic>
#include <cerrno>
#include <exception>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Partial archives are held in memory until they are copied: files larger than this, and files
// beyond this much in all, are compressed by the closing thread itself instead.
constexpr qint64 MaxPartFileSize = qint64(16) * 1024 * 1024;
constexpr qint64 MaxPartBytes = qint64(512) * 1024 * 1024;
// What an entry costs beside its bytes when the entries are shared out, in bytes of data: AES
// derives a key per entry, which takes as long as compressing a few hundred kilobytes.
constexpr qint64 EntryCostAes = qint64(256) * 1024;
constexpr qint64 EntryCostPlain = qint64(8) * 1024;
// Parts per thread: small parts let a thread that is ahead take over work of one that is slow.
constexpr int PartsPerThread = 4;

QString writeErrorText(const QString& fileName, const QString& reason)
{
    return QStringLiteral("Das Archiv \"%1\" kann nicht geschrieben werden: %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

[[noreturn]] void throwLibzip(zip* archive, const QString& context)
{
    const ZipReasons::TReason why = ZipReasons::Of(zip_get_error(archive));
    zip_error_clear(archive);
    throw EZipError(QStringLiteral("\"%1\": %2").arg(context, why.German),
                    QStringLiteral("\"%1\": %2").arg(context, why.Original));
}

// Adds `source` as entry `name` (replacing one of that name); the source is libzip's then, or
// freed when that fails.
zip_uint64_t addSource(zip* archive, const QString& name, zip_source_t* source)
{
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_file_add(archive, utf8.constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        throwLibzip(archive, name);
    }
    return zip_uint64_t(index);
}

// The raw copy of a WinZip AES entry as libzip should see it. AES entries of version AE-2 (as
// libzip writes them) have a checksum that readers need not check, so libzip reads it without
// marking it valid and then refuses to write the entry raw for want of one; the checksum the
// entry has is passed on as it is.
zip_int64_t keepChecksum(zip_source_t* lower, void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    const zip_int64_t result = zip_source_pass_to_lower_layer(lower, data, length, cmd);
    if (cmd == ZIP_SOURCE_STAT && result >= 0 && length >= sizeof(zip_stat_t)) {
        auto* st = static_cast<zip_stat_t*>(data);
        if ((st->valid & ZIP_STAT_CRC) == 0) {
            st->crc = zip_uint32_t(reinterpret_cast<quintptr>(userdata));
            st->valid |= ZIP_STAT_CRC;
        }
    }
    return result;
}

} // namespace

// One file added, fed to libzip when an archive is closed. The closing thread reports the
// entry's progress when libzip starts reading it; a part only counts it.
struct TEncryptedZipFile::TSource {
    TEncryptedZipFile* Owner;  // the closing thread's archive, or null in a part
    std::atomic<int>* Started; // a part's count of the entries begun
    QByteArray Path;
    TPending Pending;
    int Fd = -1;
    zip_error_t Error;

    TSource(TEncryptedZipFile* owner, std::atomic<int>* started, const TPending& pending)
        : Owner(owner)
        , Started(started)
        , Path(QFile::encodeName(pending.Path))
        , Pending(pending)
    {
        zip_error_init(&Error);
    }
    ~TSource()
    {
        if (Fd >= 0)
            ::close(Fd);
        zip_error_fini(&Error);
    }
    TSource(const TSource&) = delete;
    TSource& operator=(const TSource&) = delete;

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
            if (self->Owner)
                self->Owner->stepWritten();
            else if (self->Started)
                self->Started->fetch_add(1);
            self->Fd = ::open(self->Path.constData(), O_RDONLY | O_CLOEXEC);
            return self->Fd < 0 ? self->fail(ZIP_ER_OPEN) : 0;
        case ZIP_SOURCE_READ:
            for (;;) {
                const ssize_t read = ::read(self->Fd, data, length);
                if (read >= 0)
                    return zip_int64_t(read);
                if (errno != EINTR)
                    return self->fail(ZIP_ER_READ);
            }
        case ZIP_SOURCE_CLOSE:
            if (self->Fd >= 0)
                ::close(self->Fd);
            self->Fd = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->Error);
            if (!st)
                return -1;
            zip_stat_init(st);
            struct stat now {};
            const bool known = self->Pending.Known || ::stat(self->Path.constData(), &now) == 0;
            if (known) {
                // A known size keeps libzip from a Zip64 local header, which older readers and
                // libzip's own check take wrongly for entries with a data descriptor.
                st->size = zip_uint64_t(self->Pending.Known ? self->Pending.Size : qint64(now.st_size));
                st->mtime = self->Pending.Known ? self->Pending.Modified : now.st_mtime;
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
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->Error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// A partial archive: some of the files, written into memory by one thread.
struct TEncryptedZipFile::TPart {
    QVector<int> Entries;   // indexes into FPending, in order
    zip* Archive = nullptr; // written, opened for reading
    std::atomic<int>* Started = nullptr;
};

void TEncryptedZipFile::Add(const QString& sourceFile, const QString& entryName, TZipCompression compression)
{
    requireOpen(true);
    TPending pending{sourceFile, entryName, compression};
    struct stat st {};
    if (::stat(QFile::encodeName(sourceFile).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
        pending.Known = true;
        pending.Size = qint64(st.st_size);
        pending.Modified = st.st_mtime;
        pending.Mode = quint32(st.st_mode & 07777);
    }
    queue(pending);
}

// A name added again replaces the earlier file.
void TEncryptedZipFile::queue(const TPending& pending)
{
    const auto known = FPendingNames.constFind(pending.Name);
    if (known != FPendingNames.constEnd()) {
        FPending[known.value()] = pending;
        return;
    }
    FPendingNames.insert(pending.Name, FPending.size());
    FPending.append(pending);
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
    QVector<FileTree::TEntry> entries;
    if (!FileTree::List(folder, &entries)) {
        FLastError =
            QStringLiteral("Der Ordner \"%1\" kann nicht gelesen werden!").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const auto isExcluded = [&](const QString& name) {
        for (const QString& pattern : excluded) {
            if (excludeFullMath ? name == pattern : name.contains(pattern))
                return true;
        }
        return false;
    };
    for (const FileTree::TEntry& entry : qAsConst(entries)) {
        PendingEvents::Process();
        const QString path = relative + entry.Name;
        const bool isFolder = entry.Kind == FileTree::TEntry::kFolder || entry.LeadsToFolder;
        if (isExcluded(entry.Name) || (Filter && !Filter(path, isFolder)))
            continue;
        const QString filePath = folder + QLatin1Char('/') + entry.Name;
        switch (entry.Kind) {
        case FileTree::TEntry::kFolder:
            if (recursive
                && !walk(filePath, path + QLatin1Char('/'), prefix, recursive, compression, excluded, excludeFullMath))
                return false;
            break;
        case FileTree::TEntry::kFile:
            queue({filePath, prefix + path, compression, true, entry.Size, entry.Modified, entry.Mode});
            break;
        case FileTree::TEntry::kLink:
            // Links are not followed: nothing from outside the folder gets in, and no loop.
            // What they lead to is missing from the archive, so the caller names them.
        case FileTree::TEntry::kOther:
            // Pipes, sockets and devices hold no data of ours; reading a pipe would never end.
            FLeftOut.append(path);
            break;
        }
    }
    return true;
}

void TEncryptedZipFile::stepWritten()
{
    progress(FPending.value(FWritten).Name, FWritten, FAdded);
    ++FWritten;
}

// Adds one file to `archive` (FZip or a part) with its method, permission bits and cipher;
// `source` then belongs to libzip.
void TEncryptedZipFile::addFile(zip* archive, const TPending& pending, TSource* source)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* zipSource = zip_source_function_create(&TSource::Callback, source, &error);
    if (!zipSource) {
        delete source;
        const ZipReasons::TReason why = ZipReasons::Of(&error);
        zip_error_fini(&error);
        throw EZipError(QStringLiteral("\"%1\": %2").arg(pending.Name, why.German),
                        QStringLiteral("\"%1\": %2").arg(pending.Name, why.Original));
    }
    zip_error_fini(&error);
    const zip_uint64_t at = addSource(archive, pending.Name, zipSource);
    const zip_int32_t method = pending.Compression == TZipCompression::zcStored ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    if (zip_set_file_compression(archive, at, method, 0) != 0)
        throwLibzip(archive, pending.Name);
    // The permission bits go with the file (read-only stays read-only, private stays private);
    // set-id bits never do.
    if (pending.Known
        && zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                            zip_uint32_t(S_IFREG | (pending.Mode & 0777)) << 16)
               != 0)
        throwLibzip(archive, pending.Name);
    if (!FWritePassword.isEmpty()) {
        const zip_uint16_t cipher = FCipher == TZipCipher::zcPkware ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
        // libzip keeps its own copy of the password.
        if (zip_file_set_encryption(archive, at, cipher, FWritePassword.constData()) != 0)
            throwLibzip(archive, pending.Name);
    }
}

// Runs on a thread of its own: touches nothing of the archive but what it only reads.
void TEncryptedZipFile::writePart(TPart& part)
{
    zip_error_t error;
    zip_error_init(&error);
    const auto fail = [&](const ZipReasons::TReason& why) {
        zip_error_fini(&error);
        throw EZipError(writeErrorText(FFileName, why.German), writeErrorText(FFileName, why.Original));
    };
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        fail(ZipReasons::Of(&error));
    zip* writing = zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!writing) {
        zip_source_free(buffer);
        fail(ZipReasons::Of(&error));
    }
    // The buffer outlives the archive that writes it, to be read again.
    zip_source_keep(buffer);
    try {
        for (const int i : qAsConst(part.Entries))
            addFile(writing, FPending.at(i), new TSource(nullptr, part.Started, FPending.at(i)));
    } catch (...) {
        zip_discard(writing);
        zip_source_free(buffer);
        throw;
    }
    if (zip_close(writing) != 0) {
        const ZipReasons::TReason why = ZipReasons::Of(zip_get_error(writing));
        zip_discard(writing);
        zip_source_free(buffer);
        fail(why);
    }
    part.Archive = zip_open_from_source(buffer, ZIP_RDONLY, &error);
    if (!part.Archive) {
        zip_source_free(buffer);
        fail(ZipReasons::Of(&error));
    }
    zip_error_fini(&error);
}

// Adds entry `indexInPart` of a part to FZip as it is: compressed and, with a password,
// encrypted with the salt and key the part gave it.
void TEncryptedZipFile::addCopy(const TPending& pending, zip* part, int indexInPart)
{
    zip_stat_t st;
    if (zip_stat_index(part, zip_uint64_t(indexInPart), 0, &st) != 0)
        throwLibzip(part, pending.Name);
    zip_source_t* source = zip_source_zip_file(FZip, part, zip_uint64_t(indexInPart), ZIP_FL_ENCRYPTED, 0, -1, nullptr);
    if (!source)
        throwLibzip(FZip, pending.Name);
    if ((st.valid & ZIP_STAT_CRC) == 0) {
        // The checksum travels as the layer's user data: a value, no address.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        void* const checksum = reinterpret_cast<void*>(quintptr(st.crc));
        zip_source_t* layered = zip_source_layered(FZip, source, keepChecksum, checksum);
        if (!layered) {
            zip_source_free(source);
            throwLibzip(FZip, pending.Name);
        }
        source = layered;
    }
    const zip_uint64_t at = addSource(FZip, pending.Name, source);
    // A Deflate entry keeps its method by default; a stored one would be compressed.
    if (st.comp_method == ZIP_CM_STORE && zip_set_file_compression(FZip, at, ZIP_CM_STORE, 0) != 0)
        throwLibzip(FZip, pending.Name);
    // The method without a password: the data stay as they are.
    if (st.encryption_method != ZIP_EM_NONE && zip_file_set_encryption(FZip, at, st.encryption_method, nullptr) != 0)
        throwLibzip(FZip, pending.Name);
}

void TEncryptedZipFile::writePending()
{
    FAdded = FPending.size();
    FWritten = 0;
    if (FPending.isEmpty())
        return;
    FWritePassword = FPassword.isEmpty() ? QByteArray() : PasswordBytes(FPassword, FCipher);
    const int threads = FThreads > 0 ? FThreads : ZipThreads::Available();
    QVector<int> inParts;
    qint64 partBytes = 0;
    for (int i = 0; i < FPending.size(); ++i) {
        const TPending& pending = FPending.at(i);
        if (pending.Known && pending.Size <= MaxPartFileSize && partBytes + pending.Size <= MaxPartBytes) {
            inParts.append(i);
            partBytes += pending.Size;
        }
    }
    if (threads < 2 || inParts.size() < 2) {
        for (const TPending& pending : qAsConst(FPending))
            addFile(FZip, pending, new TSource(this, nullptr, pending));
        return;
    }
    ZipThreads::KeepFreedMemory();

    // Consecutive files of about equal work per part.
    const qint64 entryCost = FPassword.isEmpty() || FCipher == TZipCipher::zcPkware ? EntryCostPlain : EntryCostAes;
    qint64 total = 0;
    for (const int i : qAsConst(inParts))
        total += FPending.at(i).Size + entryCost;
    const int partCount = qMin(inParts.size(), threads * PartsPerThread);
    std::vector<TPart> parts(static_cast<std::size_t>(partCount));
    std::atomic<int> started{0};
    QVector<QPair<int, int>> place(FPending.size(), {-1, -1}); // part, index in the part
    qint64 done = 0;
    int current = 0;
    for (const int i : qAsConst(inParts)) {
        if (parts[std::size_t(current)].Entries.size() > 0 && current + 1 < partCount
            && done >= total * (current + 1) / partCount)
            ++current;
        TPart& part = parts[std::size_t(current)];
        place[i] = {current, part.Entries.size()};
        part.Entries.append(i);
        done += FPending.at(i).Size + entryCost;
    }
    parts.resize(std::size_t(current) + 1); // the last parts may have got nothing
    for (TPart& part : parts)
        part.Started = &started;

    try {
        ZipThreads::ForEach(
            int(parts.size()), threads, [&](int p, int) { writePart(parts[std::size_t(p)]); },
            [&] {
                const int begun = started.load();
                while (FWritten < begun)
                    stepWritten();
                PendingEvents::Process();
            });
    } catch (...) {
        for (TPart& part : parts) {
            if (part.Archive)
                zip_discard(part.Archive);
        }
        throw;
    }
    for (TPart& part : parts) {
        if (part.Archive)
            FParts.push_back(part.Archive);
    }
    for (int i = 0; i < FPending.size(); ++i) {
        const TPending& pending = FPending.at(i);
        if (place.at(i).first >= 0)
            addCopy(pending, parts[std::size_t(place.at(i).first)].Archive, place.at(i).second);
        else
            addFile(FZip, pending, new TSource(this, nullptr, pending));
    }
}

void TEncryptedZipFile::freeParts()
{
    for (zip* part : FParts)
        zip_discard(part);
    FParts.clear();
}
