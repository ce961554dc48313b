/*
 * Turns a saved HTML report into a PDF and opens the result, asking the user whether to retry when
 * a program cannot be started or a file cannot be opened. MakePdf chooses by the settings between
 * the external htmlpress run, followed by writing the document data, and ReportPdf::Convert. Both
 * ways are reduced to one TPdfOutcome, and a stop request travels through the hooks.
 */
#include "reports/UnReportOutput.h"

#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
#include "reports/ReportPdfParts.h"
#include "storage/AtomicFile.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ReportOutputUi {

bool ConvertWithHtmlpress(QWidget* owner, const QString& program, const QString& html, const QString& pdf, int zoom,
                          THTPDFOrientation orientation, const HtmlpressStart::TWaitRules& wait,
                          const std::function<bool()>& stopRequested, bool* stopped)
{
    const QStringList arguments = HtmlpressStart::Arguments(html, pdf, zoom, orientation);
    HtmlpressStart::TProcess process;
    // Repeats until the program starts or the user gives up. The reason is declared inside the
    // loop, so an old text cannot show up in a later message.
    for (;;) {
        QString reason;
        if (process.Start(program, arguments, &reason))
            break;
        if (MsgBox::Show(owner, MsgBox::AppTitle, PrintMessages::HtmlpressNotFound(program, reason),
                         MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
    // Events are processed during the wait, so clicks in the window take effect meanwhile,
    // including one that makes stopRequested return true.
    const HtmlpressStart::TWaitResult waited = HtmlpressStart::Wait([&process] { return process.IsRunning(); }, pdf,
                                                                    wait, [] { QCoreApplication::processEvents(); },
                                                                    stopRequested);
    if (waited == HtmlpressStart::TWaitResult::Stopped) {
        // The process is ended before the files are deleted, so that it does not go on writing
        // them.
        process.Terminate();
        QFile::remove(pdf);
        const QFileInfo info(pdf);
        // The pattern is only a first filter. For Report.pdf it also finds Report.pdf.old, which
        // is deleted only if IsTemporaryName accepts it and names Report.pdf as its target.
        for (const QString& name : QDir(info.path()).entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files)) {
            QString target;
            if (AtomicFile::IsTemporaryName(name, &target) && target == info.fileName())
                QFile::remove(info.dir().filePath(name));
        }
        // The flag is only ever set, never cleared, so the caller must start it with false, as
        // MakePdf does.
        if (stopped)
            *stopped = true;
        return false;
    }
    // Unlike a stop, a timeout deletes nothing and leaves the flag alone, so MakePdf reports
    // HtmlOnly.
    if (waited == HtmlpressStart::TWaitResult::TimedOut) {
        MsgBox::Warning(owner, PrintMessages::HtmlpressTooLong(pdf));
        return false;
    }
    // htmlpress ends also when it could not convert (it says why itself): only a PDF is success.
    return QFileInfo(pdf).isFile();
}

TPdfOutcome MakePdf(QWidget* owner, THtmlToPDF& component, const TCommonSettings& settings, const QString& html,
                    const QString& pdf, const PdfFinish::TDocumentData& data, const TWriteGuard& guard,
                    const HtmlpressStart::TWaitRules& wait, const PdfWorkers::THooks& hooks)
{
    if (settings.FixItHtmlpress) {
        bool stopped = false;
        if (!ConvertWithHtmlpress(owner, settings.FixItHtmlpressPath, html, pdf, component.pdfZoomFactor,
                                  component.docOrientation, wait, hooks.StopRequested, &stopped))
            return stopped ? TPdfOutcome::Stopped : TPdfOutcome::HtmlOnly;
        // htmlpress has numbered the pages; author and creator are this program's. A large PDF
        // takes a moment to copy: not in the window's thread.
        bool updated = false;
        // The work captures local variables by reference and sets updated, so it relies on
        // RunAside not returning before the work has ended.
        if (!PdfWorkers::RunAside(
                [&](const std::atomic<bool>& stop) {
                    updated = PdfFinish::UpdateDocumentData(pdf, data, guard, &stop);
                },
                hooks)) {
            // htmlpress had already finished this PDF, but it goes because Stopped promises that
            // nothing of it is left.
            QFile::remove(pdf);
            return TPdfOutcome::Stopped;
        }
        return updated ? TPdfOutcome::Converted : TPdfOutcome::Stopped;
    }
    ReportPdf::TConversion conversion;
    // The configured path is passed on only when the settings say that the program exists;
    // otherwise Worker keeps its default.
    if (settings.FixItHtmlpressExists)
        conversion.Worker = settings.FixItHtmlpressPath;
    conversion.Data = data;
    conversion.PageNumbers = PdfFinish::PageNumbersWanted();
    conversion.Guard = guard;
    // Here every result but Done counts as Stopped; HtmlOnly comes only from the external way.
    return ReportPdf::Convert(html, pdf, component, conversion, hooks) == ReportPdf::TConverted::Done
               ? TPdfOutcome::Converted
               : TPdfOutcome::Stopped;
}

bool OpenWithRetry(QWidget* owner, const QString& file)
{
    for (;;) {
        const Desktop::OpenResult opened = Desktop::Open(file);
        // An empty reason is the sign of success, so a failure code without a text of its own
        // would also end the loop with true.
        const QString reason = opened.Ok() ? QString() : PrintMessages::OpenFailureReason(opened.Code);
        if (reason.isEmpty())
            return true;
        if (MsgBox::Show(owner, MsgBox::AppTitle, PrintMessages::OpenRetry(file, reason), MsgBox::Icon::Warning,
                         MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
}

} // namespace ReportOutputUi
