#include "reports/ReportMail.h"

#include "backup/ZelZip.h"
#include "platform/Clock.h"
#include "platform/MailClient.h"
#include "platform/PendingEvents.h"
#include "reports/ReportRun.h"
#include "storage/AtomicFile.h"
#include "storage/Errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <exception>

namespace ReportMail {

const QString SendQuestion = QStringLiteral(
    "Das Verzeichnis wurde erstellt und wird in Kürze geöffent. Bitte überprüfen Sie das Dokument!\r\rIst das "
    "Dokument in Ordnung? Soll es jetzt als E-Mail-Anhang gesendet werden?\r\rHinweis: Sie können die E-Mail vor "
    "dem Versand noch einmal prüfen.");
const QString UserCancelled = QStringLiteral("Abbruch durch Benutzer");

namespace {

// Lets a scanner or indexer that grabs the new archive finish before the mail program reads it.
constexpr int SettleMs = 500;

// Waits in steps of 20 ms, about 25 for the 500 ms, and handles pending events between them so
// that the window keeps reacting. Events can therefore run other code of the program before this
// returns.
void settle()
{
    PendingEvents::Process();
    const QDeadlineTimer done(SettleMs);
    while (!done.hasExpired()) {
        QThread::msleep(20);
        PendingEvents::Process();
    }
}

// The run's report file must still be there when it is packed and once the archive is written.
void requireReport(const QString& file)
{
    if (!QFileInfo::exists(file))
        throw EFileError(QStringLiteral("Die Berichtsdatei \"%1\" konnte nicht gespeichert werden!")
                             .arg(QDir::toNativeSeparators(file)),
                         file);
}

// Goes by the ending alone, in either letter case; the content is not looked at.
bool isPdf(const QString& file)
{
    return file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

// An HTML record leaves its archive in "SEND"; a PDF goes as it is. A copy of it there keeps the
// record of what was handed over, and the newest file there tells the change report when the
// record was last sent. The mail has gone already: a copy that cannot be written is left out.
void keepSentPdf(const TReportMail& mail)
{
    try {
        const QString copy = SentPdfFileName(mail.Client, Clock::Now());
        if (QDir().mkpath(QFileInfo(copy).absolutePath()))
            AtomicFile::Copy(mail.ReportFile, copy, mail.Client.Store().Guard);
    } catch (const std::exception&) {
    }
}

} // namespace

QString SentPdfFileName(const TClientFolder& folder, const QDateTime& now)
{
    return ReportOutput::StampedFileName(folder.SendFolder(), now, QStringLiteral("pdf"));
}

QString RetryText(const QString& attachment, const QString& error)
{
    // Where the system once named the Windows mail interface, it names the desktop's mail program.
    return QStringLiteral(
               "Das Verzeichnis konnte nicht per E-Mail versandt werden!\r\rDie Übergabe an das E-Mail-Programm des "
               "Desktops ist gescheitert. Entweder ist kein E-Mail-Programm installiert, das installierte "
               "E-Mail-Programm ist nicht kompatibel, funktioniert nicht richtig, ist beschädigt oder die "
               "Desktop-Umgebung ist falsch konfiguriert oder beschädigt. Dieses Problem kann auch von Virenscannern "
               "verursacht werden.\r\rKlicken sie auf \"Wiederholen\" und versuchen Sie es erneut. Sollte das "
               "Problem weiterhin bestehen, deaktivieren Sie Ihr Antivirenprogramm vorläufig, bis die E-Mail "
               "erstellt ist. Sie können die E-Mail auch selbst zusammenstellen. Das Verzeichnis wurde als "
               "E-Mail-Anhang im Zip-Format erstellt und unter \"")
           + QDir::toNativeSeparators(attachment)
           + QStringLiteral("\" gespeichert. Fügen Sie in Ihre E-Mail diese Datei als Anhang ein.")
           + QStringLiteral("\r\r") + QStringLiteral("Fehler: ") + error;
}

QString ArchiveFileName(const TClientFolder& folder, const QDateTime& now)
{
    return ReportOutput::StampedFileName(folder.SendFolder(), now, QStringLiteral("zip"));
}

// An empty procsFolder means that only the report is packed. Errors are not handled here but reach
// the caller.
void WriteArchive(const QString& archive, const QString& reportFile, const QString& procsFolder)
{
    TZip zip;
    zip.ZipFileName = archive;
    zip.ZipFileMode = TZipMode::zmWrite;
    zip.ZipCompression = TZipCompression::zcDeflate;
    // Open() rather than ZipOpen(): its exception also carries libzip's own words for the report.
    zip.ZipFile()->Open(archive, TZipMode::zmWrite);
    zip.ZipAddFile(reportFile, QStringLiteral("REPORTS"));
    // A client without activities has no such folder; the report goes alone then.
    if (!procsFolder.isEmpty())
        zip.ZipFile()->AddDirectory(procsFolder, QStringLiteral("PROCS"), true, TZipCompression::zcDeflate,
                                    QStringLiteral(".ini"), false);
    zip.ZipClose();
}

TSendResult SendReportAsMail(const TReportMail& mail)
{
    TSendResult result;
    if (isPdf(mail.ReportFile)) {
        result.Attachment = mail.ReportFile;
    } else {
        result.Attachment = ArchiveFileName(mail.Client, Clock::Now());
        try {
            const QString folder = QFileInfo(result.Attachment).absolutePath();
            if (!QDir().mkpath(folder))
                throw EFileError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden!")
                                     .arg(QDir::toNativeSeparators(folder)),
                                 folder);
            requireReport(mail.ReportFile);
            WriteArchive(result.Attachment, mail.ReportFile,
                         mail.WithActivities ? mail.Client.ProcsFolder() : QString());
            settle();
            requireReport(mail.ReportFile);
        } catch (const EVelloxError& e) {
            result.Error = e.Message();
            return result;
        } catch (const std::exception& e) {
            result.Error = QString::fromLocal8Bit(e.what());
            return result;
        }
    }
    MailClient::TMail handed;
    handed.RecipientName = mail.RecipientName;
    handed.RecipientAddress = mail.RecipientAddress;
    handed.Subject = mail.Subject;
    handed.Body = mail.Message.join(QLatin1Char('\n'));
    handed.Attachment = result.Attachment;
    const MailClient::TResult sent = MailClient::Send(handed);
    result.Ok = sent.Ok;
    result.Error = sent.Error;
    if (result.Ok && isPdf(mail.ReportFile))
        keepSentPdf(mail);
    return result;
}

} // namespace ReportMail
