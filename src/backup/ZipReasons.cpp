/*
 * Turns libzip error codes into a German reason and keeps libzip's own text beside it. Both
 * overloads of Of collect the code and the two texts in a TReason. German picks the sentence by
 * code and lets withSystem add the operating system's message where a system error number can
 * matter; for codes without a sentence of their own it falls back on Original.
 */
#include "backup/ZipReasons.h"

#include "storage/AtomicFile.h"

#include <zip.h>

#include <cerrno>
#include <cstring>

namespace ZipReasons {
namespace {

QString systemText(int systemCode)
{
    // strerror may reuse its buffer on the next call, so the text is copied into a QString at
    // once.
    return QString::fromLocal8Bit(std::strerror(systemCode));
}

QString withSystem(const QString& reason, int systemCode)
{
    // A full disk or an exhausted quota replaces the reason altogether, whichever operation
    // failed, since that is the cause the user can act on.
    if (systemCode == ENOSPC || systemCode == EDQUOT)
        return AtomicFile::DiskFullReason(systemText(systemCode));
    // Without a system error the reason stands alone. Otherwise the text is appended: a failed
    // open with ENOENT gives "Die Datei kann nicht geöffnet werden (Systemmeldung: ...)".
    if (systemCode == 0)
        return reason;
    return reason + QStringLiteral(" (Systemmeldung: %1)").arg(systemText(systemCode));
}

} // namespace

QString German(int zipCode, int systemCode)
{
    // Only the cases that go through withSystem use systemCode; the others describe the archive or
    // the request itself. A new file operation code should go through withSystem too, or a full
    // disk would not be reported as such.
    switch (zipCode) {
    case ZIP_ER_OK:
        return QStringLiteral("Kein Fehler");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("Auf mehrere Dateien verteilte ZIP-Archive werden nicht unterstützt");
    case ZIP_ER_RENAME:
        return withSystem(QStringLiteral("Die fertige Datei kann nicht an ihren Platz umbenannt werden"), systemCode);
    case ZIP_ER_CLOSE:
        return withSystem(QStringLiteral("Die Datei kann nicht geschlossen werden"), systemCode);
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
        return withSystem(QStringLiteral("In der Datei kann nicht positioniert werden"), systemCode);
    case ZIP_ER_READ:
        return withSystem(QStringLiteral("Die Datei kann nicht gelesen werden"), systemCode);
    case ZIP_ER_WRITE:
        return withSystem(QStringLiteral("Die Datei kann nicht geschrieben werden"), systemCode);
    case ZIP_ER_CRC:
        return QStringLiteral("Die Prüfsumme der Daten stimmt nicht: die Datei ist beschädigt");
    case ZIP_ER_NOENT:
        return QStringLiteral("Die Datei existiert nicht");
    case ZIP_ER_EXISTS:
        return QStringLiteral("Die Datei existiert bereits");
    case ZIP_ER_OPEN:
        return withSystem(QStringLiteral("Die Datei kann nicht geöffnet werden"), systemCode);
    case ZIP_ER_TMPOPEN:
        return withSystem(QStringLiteral("Die temporäre Datei kann nicht angelegt werden"), systemCode);
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("Die komprimierten Daten sind beschädigt");
    case ZIP_ER_MEMORY:
        return QStringLiteral("Nicht genügend Arbeitsspeicher");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("Das Komprimierungsverfahren wird nicht unterstützt");
    case ZIP_ER_EOF:
    case ZIP_ER_TRUNCATED_ZIP:
        return QStringLiteral("Die Datei endet vorzeitig: sie ist unvollständig oder beschädigt");
    case ZIP_ER_NOZIP:
        return QStringLiteral("Die Datei ist kein ZIP-Archiv");
    case ZIP_ER_INCONS:
        return QStringLiteral("Der Aufbau des ZIP-Archivs ist fehlerhaft: die Datei ist beschädigt");
    case ZIP_ER_REMOVE:
        return withSystem(QStringLiteral("Die Datei kann nicht gelöscht werden"), systemCode);
    case ZIP_ER_ENCRNOTSUPP:
        return QStringLiteral("Das Verschlüsselungsverfahren wird nicht unterstützt");
    case ZIP_ER_RDONLY:
        return QStringLiteral("Das Archiv ist schreibgeschützt");
    case ZIP_ER_NOPASSWD:
        return QStringLiteral("Die Datei ist mit einem Kennwort geschützt, es wurde aber keines angegeben");
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("Das Kennwort ist falsch");
    case ZIP_ER_DATA_LENGTH:
        return QStringLiteral("Die Länge der Daten stimmt nicht: die Datei ist beschädigt");
    case ZIP_ER_CANCELLED:
        return QStringLiteral("Der Vorgang wurde abgebrochen");
    default:
        // Errors of the program's use of libzip (invalid argument, internal error, ...), which
        // no archive causes.
        return QStringLiteral("Interner Fehler beim Verarbeiten des ZIP-Archivs (%1)")
            .arg(Original(zipCode, systemCode));
    }
}

QString Original(int zipCode, int systemCode)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, zipCode, systemCode);
    // The string belongs to `error` and zip_error_fini may free it, so it has to be copied before
    // that call.
    QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

TReason Of(const zip_error* error)
{
    const int code = zip_error_code_zip(error);
    const int system = zip_error_code_system(error);
    return {code, German(code, system), Original(code, system)};
}

TReason Of(int zipCode)
{
    // No system number is known here, so 0 makes withSystem return the bare reason.
    return {zipCode, German(zipCode, 0), Original(zipCode, 0)};
}

} // namespace ZipReasons
