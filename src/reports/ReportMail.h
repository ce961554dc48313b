#pragma once

#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Mailing the record: the attachment and its hand-over to the user's mail program.
namespace ReportMail {

// The question after the report was opened in send mode.
extern const QString SendQuestion;
// The error text of a hand-over that failed without saying why.
extern const QString UserCancelled;
// The retry box: the attachment was stored at `attachment`; `error` says what went wrong.
QString RetryText(const QString& attachment, const QString& error);

struct TReportMail {
    TClientFolder Client;
    // The result of the run: the HTML file, or the PDF when one was made.
    QString ReportFile;
    // An activity section was printed: the risk pictures in "PROCS" travel with an HTML report.
    bool WithActivities = false;
    QString RecipientName;
    QString RecipientAddress;
    QString Subject;
    QStringList Message;
};

struct TSendResult {
    bool Ok = false;
    // The file attached (the archive of an HTML report, or the PDF itself).
    QString Attachment;
    QString Error;
};

// "SEND/yyyy-mm-dd_hh-nn-ss_report.zip" in the client folder.
QString ArchiveFileName(const TClientFolder& folder, const QDateTime& now);
// "SEND/yyyy-mm-dd_hh-nn-ss_report.pdf": the copy of a PDF record handed to the mail program.
QString SentPdfFileName(const TClientFolder& folder, const QDateTime& now);

// The archive of an HTML report, without password: the report under "REPORTS" and, when
// `procsFolder` is given, that folder with its subfolders under "PROCS", leaving out every file
// and folder whose name contains ".ini" (the activity files stay at home; the pictures the
// sheets show go along). Written atomically; throws EVelloxError, and no archive is left then.
void WriteArchive(const QString& archive, const QString& reportFile, const QString& procsFolder);

// Attaches the report (a PDF as it is, an HTML report as a new archive in "SEND" with a time stamp
// of now) and hands the mail to the mail program; a PDF handed over is copied into "SEND". An
// error of the archive fails the step with its message and starts no mail.
TSendResult SendReportAsMail(const TReportMail& mail);

} // namespace ReportMail
