#pragma once

#include "cli/Cli.h"
#include "cli/CliSession.h"
#include "reports/ReportDocument.h"
#include "storage/ClientFolder.h"

#include <QByteArray>
#include <QString>

// Where "drucken" writes its documents: always through the checked atomic writer, so that a full
// disk or a read-only folder leaves no half file and an existing file as it was.
namespace PrintOutput {

// The absolute path of --ausgabe; throws Cli::EExit when its folder does not exist or the path
// is a folder.
QString Target(const QString& given);

// The HTML document. Outside the client's "REPORTS" folder its pictures, which the document
// addresses from there, are addressed by their full path.
void WriteHtml(const TReportDocument& doc, const QString& target, const TClientFolder& client);

// The document as PDF, the way the report dialog makes it: the HTML saved in the client's
// "REPORTS" folder (from where it finds its pictures), converted in parts by the htmlpress
// workers (in this process without htmlpress), joined, numbered and stamped with title, author
// and program. The HTML goes again afterwards; what a killed run left is removed by the next.
// A stop signal ends the workers and the command, and nothing is written.
void WritePdf(const TReportDocument& doc, const QString& title, const QString& target, const Cli::TSession& session,
              const TClientFolder& client, const Cli::TContext& context, const Cli::TConsole& console);

void WriteBytes(const QByteArray& bytes, const QString& target, const TClientFolder& client);

// Ends the command (EExit) when a stop signal came (Cli::StopRequested): nothing is written then.
void StopIfRequested();

} // namespace PrintOutput
