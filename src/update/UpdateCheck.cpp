/*
 * Decides whether an offered version is newer, words the dialog's messages and checks the
 * package's signature. ReadVersionFile() splits the downloaded file into version and details,
 * CompareVersions() judges the first, and UpdateQuestion() shows both after shownText() has
 * filtered them. VerifySignature() stands apart from these and answers false for every failure, be
 * it a file, a key or the signature. Nothing here keeps state between calls.
 */
#include "update/UpdateCheck.h"

#include "storage/Common.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sodium.h>

namespace UpdateCheck {
namespace {

// CompareVersions() looks at no more than this many components; a fifth is ignored.
constexpr int Components = 4;
// Of the server's texts, the question shows this much.
constexpr int MaxShownVersion = 64;
constexpr int MaxShownDetails = 1000;

// The server's text as the question may show it: no control characters (C0, DEL, C1) but line
// breaks where `breaks` allows them, and no longer than `limit` characters.
QString shownText(const QString& text, bool breaks, int limit)
{
    // Dropped characters do not count towards the limit, only those appended.
    QString shown;
    shown.reserve(qMin(text.size(), limit));
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const bool lineBreak = code == '\r' || code == '\n';
        if ((code < 0x20 || (code >= 0x7F && code <= 0x9F)) && !(breaks && lineBreak))
            continue;
        shown.append(c);
        if (shown.size() >= limit)
            break;
    }
    return shown;
}

// A component as a number, or -1 when it is not one.
qint64 component(const QStringList& parts, int index)
{
    if (index >= parts.size())
        return -1;
    const QString& text = parts.at(index);
    // Nine digits at most, so toLongLong() cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return -1;
    // toLongLong() alone would also take a sign or surrounding spaces; "+5" has to fail here.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    return text.toLongLong();
}

// The closing paragraphs shared by the texts that advise trying again later. A single "\r" is a
// line break in these messages, two make a new paragraph.
QString serviceParagraphs(const QString& serviceMail, const QString& downloadPage)
{
    return QStringLiteral("\r\rVersuchen Sie es später noch einmal oder wenden Sie sich an den Service, unter ")
           + serviceMail
           + QStringLiteral(", wenn das Problem weiterhin besteht.\r\rSie können die neue Version auch manuell "
                            "herunterladen, unter: ")
           + downloadPage;
}

} // namespace

TVersionOrder CompareVersions(const QString& installed, const QString& offered)
{
    const QStringList mine = installed.split(QLatin1Char('.'));
    const QStringList theirs = offered.split(QLatin1Char('.'));
    for (int i = 0; i < Components; ++i) {
        const qint64 a = component(mine, i);
        const qint64 b = component(theirs, i);
        if (a < 0 || b < 0)
            return TVersionOrder::Failed;
        if (a != b)
            return b > a ? TVersionOrder::Newer : TVersionOrder::NotNewer;
    }
    return TVersionOrder::NotNewer;
}

TVersionFile ReadVersionFile(const QString& fileName)
{
    TVersionFile result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray bytes = file.read(MaxVersionFileBytes);
    if (file.error() != QFile::NoError)
        return result;
    QStringList lines = DecodePlainText(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    result.Ok = true;
    // value() gives an empty string for a missing line, so a file of one line still reads as Ok,
    // with empty details.
    result.Version = lines.value(0).trimmed();
    const QString line2 = lines.value(1);
    result.Details = line2.trimmed().isEmpty() ? line2 : QStringLiteral("\r\r") + line2;
    return result;
}

QString UpdateQuestion(const QString& appTitle, const QString& installed, const QString& offered,
                       const QString& details)
{
    return QStringLiteral("Es ist eine neue Version von ") + appTitle
           + QStringLiteral(" verfügbar!\r\rMöchten Sie die neue Version jetzt herunterladen und installieren?\r\r"
                            "Details zum Update:\rInstallierte Version: ")
           + installed + QStringLiteral("\rNeue Version: ") + shownText(offered, false, MaxShownVersion)
           + shownText(details, true, MaxShownDetails);
}

QString UpToDateText(const QString& appTitle)
{
    return appTitle + QStringLiteral(" ist auf dem neuesten Stand.");
}

QString DownloadFailedText(const QString& serviceMail, const QString& downloadPage)
{
    return QStringLiteral("Der Download der Update-Dateien ist fehlgeschlagen!")
           + serviceParagraphs(serviceMail, downloadPage);
}

QString DamagedText(const QString& serviceMail, const QString& downloadPage)
{
    return QStringLiteral("Die heruntergeladenen Update-Dateien sind beschädigt oder wurden von einem anderen Prozess "
                          "aus dem System gelöscht!")
           + serviceParagraphs(serviceMail, downloadPage);
}

QString SaveFailedText(const QString& folder, const QString& reason, const QString& downloadPage)
{
    return QStringLiteral(
               "Der Download der Update-Dateien ist fehlgeschlagen!\r\rDie Update-Dateien können im Ordner \"")
           + QDir::toNativeSeparators(folder) + QStringLiteral("\" nicht gespeichert werden: ") + reason
           + QStringLiteral("\r\rSie können die neue Version auch manuell herunterladen, unter: ") + downloadPage;
}

QString InstallReadyText(const QString& appTitle)
{
    return QStringLiteral(
               "Das Update steht nun zur Installation bereit. Klicken Sie auf \"OK\", um die Installation zu "
               "starten. Beachten Sie, dass ")
           + appTitle + QStringLiteral(" zur Installation beendet wird.");
}

bool VerifySignature(const QString& fileName, const QString& signatureFile, const QString& publicKey)
{
    // sodium_init() returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0)
        return false;
    // Invalid base64 gives an empty array, which the length check refuses. That check also matters
    // because libsodium reads a fixed number of bytes from the pointer.
    const QByteArray key = QByteArray::fromBase64(publicKey.trimmed().toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;

    QFile sigFile(signatureFile);
    if (!sigFile.open(QIODevice::ReadOnly))
        return false;
    // One byte more than a signature is read, so that a longer file is noticed and refused. The
    // file holds the raw bytes, 64 of them, not base64.
    const QByteArray signature = sigFile.read(crypto_sign_BYTES + 1);
    if (signature.size() != crypto_sign_BYTES)
        return false;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const auto* sig = reinterpret_cast<const unsigned char*>(signature.constData());
    const auto* pk = reinterpret_cast<const unsigned char*>(key.constData());
    // An empty file cannot be mapped, so its signature is checked over no data.
    if (size == 0)
        return crypto_sign_verify_detached(sig, nullptr, 0, pk) == 0;
    // Mapped, not read: a package may be large.
    const uchar* data = file.map(0, size);
    if (!data)
        return false;
    const bool valid = crypto_sign_verify_detached(sig, data, static_cast<unsigned long long>(size), pk) == 0;
    file.unmap(const_cast<uchar*>(data));
    return valid;
}

} // namespace UpdateCheck
