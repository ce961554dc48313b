/*
 * Shows a small progress window and runs one conversion from it. Showing the window starts a
 * timer, whose handler runs the conversion on the same thread and then closes the window. The
 * conversion keeps the window alive by processing events through its hooks. SIGTERM merely raises
 * a flag, which is asked for before the conversion starts and through a hook while it runs.
 */
#include "htmlpress/UnHtmlpress.h"

#include "pdf/HtmlToPDF.h"
#include "pdf/WkHtmlToXConsts.h"
#include "platform/VersionInfo.h"
#include "reports/ReportPdf.h"
#include "reports/ReportPdfParts.h"
#include "storage/StoreContext.h"
#include "ui/MsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <csignal>

namespace Htmlpress {

namespace {
// A signal can interrupt the program between two instructions; a volatile sig_atomic_t is a type
// the C++ standard lets a handler write.
volatile sig_atomic_t gStop = 0;
void onTerminate(int)
{
    gStop = 1;
}
} // namespace

void InstallStopSignal()
{
    // Replaces the default action of SIGTERM, which would end the process at once; from here on
    // long-running code has to ask StopSignalled() itself.
    std::signal(SIGTERM, onTerminate);
}

bool StopSignalled()
{
    return gStop != 0;
}

const QString Title = QStringLiteral("Htmlpress");

namespace {
const QString FailedBoxText = QStringLiteral("PDF-Datei konnte nicht erstellt werden!\r\rFehlermeldung: \r");
} // namespace

// The widgets, the timer and the converter are children of the dialog and are deleted with it.
// Nothing is converted here.
TfrmMain::TfrmMain(const TParamData& params, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowStaysOnTopHint)
    , FParams(params)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Title);
    setFixedSize(235, 67);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 9, 48, 48);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));

    Label1 = new QLabel(QStringLiteral("PDF wird erstellt..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Label and bar end at 64 + 163 = 227, which leaves the same 8 pixels to the right edge of 235
    // as the icon has on the left.
    Label1->setGeometry(64, 12, 163, 17);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(64, 36, 163, 17);
    // Percent, as the converter's own progress handler delivers it; the progress hook in convert()
    // changes the range to pages.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    HtmlToPDF1 = new THtmlToPDF(this);
    HtmlToPDF1->setObjectName(QStringLiteral("HtmlToPDF1"));
    HtmlToPDF1->docSizePageSize = QStringLiteral("A4");
    HtmlToPDF1->docMarginTop = QStringLiteral("2cm");
    HtmlToPDF1->docMarginBottom = QStringLiteral("2cm");
    HtmlToPDF1->docMarginLeft = QStringLiteral("2cm");
    HtmlToPDF1->docMarginRight = QStringLiteral("2cm");
    HtmlToPDF1->pdfTocIndentation = QStringLiteral("2em");
    HtmlToPDF1->pdfHeaderFontName = QStringLiteral("times");
    HtmlToPDF1->pdfFooterFontName = QStringLiteral("times");
    // Comes after the assignments above, so a property that Prepare sets as well ends up with
    // Prepare's value.
    ReportPdf::Prepare(*HtmlToPDF1);
    HtmlToPDF1->OnProgressChange = [this](IWkConverter*, int progress) { ProgressBar1->setValue(progress); };
    HtmlToPDF1->OnError = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, Title, WkHtmlToXConsts::ErrorBoxText + message, MsgBox::Icon::Error, MsgBox::Ok);
    };
    HtmlToPDF1->OnWarning = [this](IWkConverter*, const QString& message) {
        MsgBox::Show(this, Title, WkHtmlToXConsts::WarningBoxText + message, MsgBox::Icon::Warning, MsgBox::Ok);
    };

    // There may be no screen, and then the window stays where the system puts it. The window's own
    // center, (117, 33) for 235 x 67, is subtracted because move() places the top left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Timer1->start();
}

void TfrmMain::Timer1Timer()
{
    // A QTimer repeats by default, and convert() processes events: left running, it would start a
    // second conversion inside the first.
    Timer1->stop();
    convert();
    // Reached after a failure too. By Qt's default, closing the last window ends the event loop.
    close();
}

void TfrmMain::convert()
{
    // A missing source is reported first, even when no output was named.
    if (!QFileInfo(FParams.pdfFileInput).isFile()) {
        MsgBox::Show(this, Title,
                     QStringLiteral("Quelle: \"") + FParams.pdfFileInput + QStringLiteral("\" nicht gefunden!"),
                     MsgBox::Icon::Error, MsgBox::Ok);
        return;
    }
    if (FParams.pdfFileOut.isEmpty()) {
        MsgBox::Show(this, Title, QStringLiteral("Keine Ausgabedatei angegeben!"), MsgBox::Icon::Error, MsgBox::Ok);
        return;
    }
    // A relative output name is resolved against the current folder.
    QDir().mkpath(QFileInfo(FParams.pdfFileOut).absolutePath());
    // Catches a SIGTERM that came before the conversion began, for instance during the timer's one
    // second of waiting.
    if (StopSignalled())
        return;

    // Set after the constructor's Prepare, so zoom and orientation from the command line win.
    HtmlToPDF1->pdfZoomFactor = FParams.pdfZoom;
    HtmlToPDF1->docOrientation = FParams.pdfOrientation;
    try {
        // The whole PDF appears only when it is finished, with its page numbers: the caller takes
        // the output for done as soon as it is there.
        ReportPdf::TConversion conversion;
        // The workers are this program, from its own folder.
        conversion.Worker = QCoreApplication::applicationDirPath() + QStringLiteral("/htmlpress");
        // htmlpress keeps no data folder: its output is wherever the caller asked for it.
        conversion.Data = ReportPdf::DocumentData(ReportPdf::HtmlTitle(FParams.pdfFileInput), TStoreContext().Author(),
                                                  Title, VersionInfo::FileVersion());
        conversion.PageNumbers = PdfFinish::PageNumbersWanted();
        PdfWorkers::THooks hooks;
        // The conversion blocks the window's own event loop, so the bar is repainted through this
        // hook.
        hooks.PendingEvents = [] { QCoreApplication::processEvents(); };
        hooks.StopRequested = [] { return StopSignalled(); };
        hooks.OnProgress = [this](const PdfWorkers::TProgress& progress) {
            // The first report switches the bar from percent to pages: 10 done of 40 expected
            // shows a quarter. A range of 0 to 0 makes QProgressBar show a busy indicator.
            ProgressBar1->setRange(0, progress.PagesExpected);
            ProgressBar1->setValue(progress.PagesDone);
        };
        ReportPdf::Convert(FParams.pdfFileInput, FParams.pdfFileOut, *HtmlToPDF1, conversion, hooks);
    } catch (const EVelloxError& e) {
        MsgBox::Show(this, Title, FailedBoxText + e.Message(), MsgBox::Icon::Error, MsgBox::Ok);
    }
}

} // namespace Htmlpress
