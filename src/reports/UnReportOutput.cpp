#include "reports/UnReportOutput.h"

#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ReportOutputUi {

bool ConvertWithHtmlpress(QWidget* owner, const QString& program, const QString& html, const QString& pdf, int zoom,
                          THTPDFOrientation orientation, const HtmlpressStart::TWaitRules& wait)
{
    const QStringList arguments = HtmlpressStart::Arguments(html, pdf, zoom, orientation);
    HtmlpressStart::TProcess process;
    for (;;) {
        QString reason;
        if (process.Start(program, arguments, &reason))
            break;
        if (MsgBox::Show(owner, MsgBox::AppTitle, PrintMessages::HtmlpressNotFound(program, reason),
                         MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
    const HtmlpressStart::TWaitResult waited = HtmlpressStart::Wait(
        [&process] { return process.IsRunning(); }, pdf, wait, [] { QCoreApplication::processEvents(); });
    if (waited == HtmlpressStart::TWaitResult::TimedOut) {
        MsgBox::Warning(owner, PrintMessages::HtmlpressTooLong(pdf));
        return false;
    }
    // htmlpress ends also when it could not convert (it says why itself): only a PDF is success.
    return QFileInfo(pdf).isFile();
}

bool OpenWithRetry(QWidget* owner, const QString& file)
{
    for (;;) {
        const Desktop::OpenResult opened = Desktop::Open(file);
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
