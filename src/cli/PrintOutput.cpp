#include "cli/PrintOutput.h"

#include "pdf/HtmlToPDF.h"
#include "reports/PrintMessages.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "reports/ReportRun.h"
#include "reports/ReportSections.h"
#include "storage/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUrl>

namespace PrintOutput {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// How the report documents address the risk pictures: from the client's "REPORTS" folder.
const QString PictureSource = QStringLiteral("src=\"../PROCS/IMG/");

} // namespace

QString Target(const QString& given)
{
    const QFileInfo info(given);
    if (info.isDir())
        Cli::Fail(QStringLiteral("\"%1\" ist ein Ordner; --ausgabe nennt die Datei, die geschrieben wird.").arg(native(given)));
    if (!QFileInfo(info.absolutePath()).isDir())
        Cli::Fail(QStringLiteral("Der Ordner \"%1\" existiert nicht!").arg(native(info.absolutePath())));
    return info.absoluteFilePath();
}

void WriteHtml(const TReportDocument& doc, const QString& target, const TClientFolder& client)
{
    const bool inReports = QFileInfo(target).absolutePath() == QFileInfo(client.ReportsFolder()).absoluteFilePath();
    const QString pictures =
        QStringLiteral("src=\"")
        + QUrl::fromLocalFile(QFileInfo(client.Path()).absoluteFilePath() + QStringLiteral("/PROCS/IMG/"))
              .toString(QUrl::FullyEncoded)
              .toHtmlEscaped();
    AtomicFile::TWriter file(target, client.Store().Guard);
    const QByteArray nl = TReportDocument::NL.toUtf8();
    for (const QString& block : doc.Blocks()) {
        file.Append((inReports || !block.contains(PictureSource) ? block : QString(block).replace(PictureSource, pictures))
                        .toUtf8());
        file.Append(nl);
    }
    file.Commit();
}

void WritePdf(const TReportDocument& doc, const QString& title, const QString& target, const Cli::TSession& session,
              const TClientFolder& client, const Cli::TContext& context, const Cli::TConsole& console)
{
    if (!THtmlToPDF::IsInstalled())
        Cli::Fail(PrintMessages::PdfNotInstalled
                  + QStringLiteral(" Die Bibliothek wkhtmltox (libwkhtmltox.so.0) fehlt; HTML und die anderen Formate "
                                   "gehen ohne sie."));
    if (!QDir().mkpath(client.ReportsFolder()))
        Cli::Fail(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(native(client.ReportsFolder())));
    QTemporaryFile html(client.ReportsFolder() + QStringLiteral("/.vellox-cli-XXXXXX.html"));
    if (!html.open())
        Cli::Fail(QStringLiteral("Im Ordner \"%1\" kann das Dokument nicht angelegt werden: %2")
                      .arg(native(client.ReportsFolder()), html.errorString()));
    html.close();
    ReportOutput::Save(doc, html.fileName(), client.Store().Guard);

    THtmlToPDF component;
    component.pdfZoomFactor = ZoomRule::Default;
    ReportPdf::Prepare(component);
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
    ReportPdf::Convert(html.fileName(), target, component, conversion, PdfWorkers::THooks());
}

void WriteBytes(const QByteArray& bytes, const QString& target, const TClientFolder& client)
{
    AtomicFile::Write(target, bytes, client.Store().Guard);
}

} // namespace PrintOutput
