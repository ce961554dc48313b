/*
 * Turns a finished report document or ready bytes into the file the user named. Target settles the
 * path; WriteHtml and WriteBytes then write through AtomicFile, while WritePdf first saves a
 * temporary HTML beside the client's reports and has ReportPdf::Convert make the target from it.
 * The client store's Guard goes along on each of these ways. Failures and stops leave through
 * Cli::Fail, whose exception unwinds the locals, and with them the temporary HTML.
 */
#include "cli/PrintOutput.h"

#include "pdf/HtmlToPDF.h"
#include "reports/PrintMessages.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "reports/ReportRun.h"
#include "reports/ReportSections.h"
#include "storage/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>

#include <signal.h>

namespace PrintOutput {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// How the report documents address the risk pictures: from the client's "REPORTS" folder.
const QString PictureSource = QStringLiteral("src=\"../PROCS/IMG/");

// The HTML of a PDF run: ".vellox-cli-<process id>-XXXXXX.html" in "REPORTS".
const QString RunPrefix = QStringLiteral(".vellox-cli-");

// What runs that were killed left: the HTML of processes that no longer run.
void removeStaleRuns(const QString& reports)
{
    // The names begin with a dot, so without QDir::Hidden the listing would not show them.
    const QFileInfoList entries = QDir(reports).entryInfoList({RunPrefix + QStringLiteral("*.html")},
                                                              QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        bool ok = false;
        // ".vellox-cli-4711-AbC123.html" gives "4711-AbC123.html" after the prefix and "4711"
        // before the next hyphen. A name without a number there clears ok, and the file stays.
        const qint64 pid = entry.fileName().mid(RunPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone proves
        // it gone; EPERM means it runs under another user, whose HTML must stay. The test for pid
        // > 0 matters because kill takes zero and negative numbers as process groups.
        if (ok && pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(entry.absoluteFilePath());
    }
}

[[noreturn]] void stopped()
{
    Cli::Fail(QStringLiteral("Abgebrochen: es wurde nichts geschrieben."));
}

} // namespace

QString Target(const QString& given)
{
    // A relative path is resolved against the current directory. The file itself may be missing,
    // but its folder must exist, as it is not created here.
    const QFileInfo info(given);
    if (info.isDir())
        Cli::Fail(QStringLiteral("\"%1\" ist ein Ordner; --ausgabe nennt die Datei, die geschrieben wird.")
                      .arg(native(given)));
    if (!QFileInfo(info.absolutePath()).isDir())
        Cli::Fail(QStringLiteral("Der Ordner \"%1\" existiert nicht!").arg(native(info.absolutePath())));
    return info.absoluteFilePath();
}

void WriteHtml(const TReportDocument& doc, const QString& target, const TClientFolder& client)
{
    // Compares the paths as text without resolving links. A reports folder reached through a link
    // counts as outside and gets full addresses, which work there too.
    const bool inReports = QFileInfo(target).absolutePath() == QFileInfo(client.ReportsFolder()).absoluteFilePath();
    const QString pictures = QStringLiteral("src=\"")
                             + QUrl::fromLocalFile(QFileInfo(client.Path()).absoluteFilePath()
                                                   + QStringLiteral("/PROCS/IMG/"))
                                   .toString(QUrl::FullyEncoded)
                                   .toHtmlEscaped();
    AtomicFile::TWriter file(target, client.Store().Guard);
    const QByteArray nl = TReportDocument::NL.toUtf8();
    for (const QString& block : doc.Blocks()) {
        // The replacement works on a copy, as the document's blocks are const, and block by block,
        // so an address has to stand whole within one block.
        file.Append(
            (inReports || !block.contains(PictureSource) ? block : QString(block).replace(PictureSource, pictures))
                .toUtf8());
        file.Append(nl);
    }
    file.Commit();
}

void WritePdf(const TReportDocument& doc, const QString& title, const QString& target, const Cli::TSession& session,
              const TClientFolder& client, const Cli::TContext& context, const Cli::TConsole& console)
{
    // Checked before anything is created, so that a missing library leaves the reports folder
    // untouched.
    if (!THtmlToPDF::IsInstalled())
        Cli::Fail(PrintMessages::PdfNotInstalled
                  + QStringLiteral(" Die Bibliothek wkhtmltox (libwkhtmltox.so.0) fehlt; HTML und die anderen Formate "
                                   "gehen ohne sie."));
    if (!QDir().mkpath(client.ReportsFolder()))
        Cli::Fail(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(native(client.ReportsFolder())));
    removeStaleRuns(client.ReportsFolder());
    // The process id in the name lets removeStaleRuns of another run see that this file is in use.
    // QTemporaryFile deletes the file in its destructor, so html has to live until Convert has
    // returned.
    QTemporaryFile html(client.ReportsFolder() + QLatin1Char('/') + RunPrefix
                        + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX.html"));
    if (!html.open())
        Cli::Fail(QStringLiteral("Im Ordner \"%1\" kann das Dokument nicht angelegt werden: %2")
                      .arg(native(client.ReportsFolder()), html.errorString()));
    // Closing gives up the handle but keeps the file and its name, under which Save writes the
    // document.
    html.close();
    ReportOutput::Save(doc, html.fileName(), client.Store().Guard);

    THtmlToPDF component;
    component.pdfZoomFactor = ZoomRule::Default;
    ReportPdf::Prepare(component);
    // Both handlers only report and do not end the conversion. They hold console by reference,
    // which outlives the local component.
    component.OnError = [&console](IWkConverter*, const QString& message) {
        console.Err(QStringLiteral("Fehler bei der Umwandlung in PDF: ") + message);
    };
    component.OnWarning = [&console](IWkConverter*, const QString& message) {
        console.Err(QStringLiteral("Warnung bei der Umwandlung in PDF: ") + message);
    };
    ReportPdf::TConversion conversion;
    if (session.Settings.FixItHtmlpressExists)
        conversion.Worker = session.Settings.FixItHtmlpressPath;
    conversion.Data = ReportPdf::DocumentData(title, client.Store().Author(), context.Application, context.Version);
    conversion.PageNumbers = PdfFinish::PageNumbersWanted();
    conversion.Guard = client.Store().Guard;
    PdfWorkers::THooks hooks;
    hooks.StopRequested = [] { return Cli::StopRequested(); };
    // Only Stopped is turned into the command's end here; html is removed while the exception
    // unwinds.
    if (ReportPdf::Convert(html.fileName(), target, component, conversion, hooks) == ReportPdf::TConverted::Stopped)
        stopped();
}

void StopIfRequested()
{
    // Has to be called before the target is written, since the message says that nothing was.
    if (Cli::StopRequested())
        stopped();
}

void WriteBytes(const QByteArray& bytes, const QString& target, const TClientFolder& client)
{
    AtomicFile::Write(target, bytes, client.Store().Guard);
}

} // namespace PrintOutput
