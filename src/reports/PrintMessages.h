#pragma once

#include <QString>
#include <QStringList>

// The texts of the report dialog and its run.
namespace PrintMessages {

extern const QString Processing;
extern const QString Cancelling;
// While the converted parts are joined into the PDF.
extern const QString Joining;
extern const QString PdfNotInstalled;

// The consent questions of the contact options.
extern const QString ConsentDepartments;
extern const QString ConsentSubcontractors;

extern const QString PdfInfo;
extern const QString InstallQuestion;
extern const QString InstallDone;

extern const QString CloseQuestion;
extern const QString HtmlOnly;
extern const QString PrintedAsHtml;
extern const QString PrintedAsPdf;

// "Das Verzeichnis wurde erstellt, konnte jedoch nicht unter ... gespeichert werden!" with the
// drive and folder of `file`.
QString SaveFailure(const QString& file, const QString& error);

// The retry box after the system could not open the result.
QString OpenRetry(const QString& file, const QString& reason);
// The reason of a failed "open" by its shell-style code; empty when the code counts as opened.
QString OpenFailureReason(int code);

// htmlpress could not be started, by failure kind.
QString HtmlpressNotFound(const QString& program, const QString& reason);
QString HtmlpressTooLong(const QString& pdf);

// The send checks.
extern const QString SendNoName;
extern const QString SendNoAddress;
extern const QString SendNoSubject;
extern const QString SendNoMessage;
extern const QString DefaultAuthority;
QString SendSubject(const QString& client);
// The letter's lines for the message field, without the sender block.
QStringList SendLetter(const QString& client);

} // namespace PrintMessages
