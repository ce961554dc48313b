/*
 * Collects named entries and writes them with libzip into a ZIP archive held in memory. Add() only
 * queues data; Bytes() builds the whole archive anew on each call and leaves the entries as they
 * are. Failures of libzip surface as EVelloxError.
 */
#include "export/ZipPackage.h"

#include "storage/Errors.h"

#include <zip.h>

#include <memory>

namespace {

[[noreturn]] void fail(const QString& what, zip_error_t* error)
{
    const QString reason = QString::fromLocal8Bit(zip_error_strerror(error));
    throw EVelloxError(QStringLiteral("Das Paket kann nicht erstellt werden (%1: %2).").arg(what, reason));
}

// Gives up one reference to the source, not necessarily the last one, as libzip counts them.
struct TSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

} // namespace

TZipPackage::TZipPackage(const QDateTime& modified)
    : FModified(modified)
{
}

// Entries keep the order of the calls. This matters for formats such as OpenDocument, whose
// mimetype entry has to come first and uncompressed.
void TZipPackage::Add(const QString& name, const QByteArray& data, bool compress)
{
    FEntries.append({name, data, compress});
}

QByteArray TZipPackage::Bytes() const
{
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, TSourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        fail(QStringLiteral("Puffer"), &error);
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive)
        fail(QStringLiteral("Archiv"), &error);
    // The archive releases its source when closed; the bytes are read from it after that.
    zip_source_keep(buffer.get());
    // An invalid date becomes 0, the start of 1970, for all entries.
    const time_t modified = FModified.isValid() ? time_t(FModified.toSecsSinceEpoch()) : time_t(0);
    for (const TEntry& entry : FEntries) {
        // The entries' bytes live in FEntries until zip_close() has read them.
        zip_source_t* source = zip_source_buffer(archive, entry.Data.constData(), zip_uint64_t(entry.Data.size()), 0);
        const QByteArray name = entry.Name.toUtf8();
        // With ZIP_FL_OVERWRITE a name added twice does not fail; the later data replaces the
        // earlier.
        const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it
            // still has to be freed here.
            if (source)
                zip_source_free(source);
            zip_error_t* archiveError = zip_get_error(archive);
            // The text is copied first, because zip_discard() frees the archive together with its
            // error.
            const QString reason = QString::fromLocal8Bit(zip_error_strerror(archiveError));
            zip_discard(archive);
            throw EVelloxError(
                QStringLiteral("Das Paket kann nicht erstellt werden (%1: %2).").arg(entry.Name, reason));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), entry.Compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 entry.Compress ? 6 : 0);
        zip_file_set_mtime(archive, zip_uint64_t(index), modified, 0);
    }
    // The entries are compressed and written only now. When this fails the archive stays open, so
    // it must be discarded.
    if (zip_close(archive) < 0) {
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(zip_get_error(archive)));
        zip_discard(archive);
        throw EVelloxError(QStringLiteral("Das Paket kann nicht erstellt werden (%1).").arg(reason));
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        fail(QStringLiteral("Lesen"), zip_source_error(buffer.get()));
    QByteArray bytes(int(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    // A short read counts as a failure too, as the rest of the uninitialised array would hold
    // random bytes.
    if (read < 0 || zip_uint64_t(read) != stat.size)
        fail(QStringLiteral("Lesen"), zip_source_error(buffer.get()));
    return bytes;
}
