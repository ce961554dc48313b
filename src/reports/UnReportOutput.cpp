#include "reports/UnReportOutput.h"

#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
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
    for (;;) {
        QString reason;
        if (process.Start(program, arguments, &reason))
            break;
        if (MsgBox::Show(owner, MsgBox::AppTitle, PrintMessages::HtmlpressNotFound(program, reason),
                         MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
    const HtmlpressStart::TWaitResult waited =
        HtmlpressStart::Wait([&process] { return process.IsRunning(); }, pdf, wait,
                             [] { QCoreApplication::processEvents(); }, stopRequested);
    if (waited == HtmlpressStart::TWaitResult::Stopped) {
        process.Terminate();
        QFile::remove(pdf);
        const QFileInfo info(pdf);
        for (const QString& name : QDir(info.path()).entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files)) {
            QString target;
            if (AtomicFile::IsTemporaryName(name, &target) && target == info.fileName())
                QFile::remove(info.dir().filePath(name));
        }
        if (stopped)
            *stopped = true;
        return false;
    }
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
