#include "htmlpress/ParamData.h"
#include "htmlpress/PartWorker.h"
#include "htmlpress/UnHtmlpress.h"
#include "pdf/PdfWorkers.h"
#include "ui/Gui.h"

#include <QApplication>

// Converts the HTML file named on the command line to PDF while showing its progress. The
// caller learns the outcome from the PDF file, so the exit code is always 0.
int main(int argc, char* argv[])
{
    // The four arguments are ours as given: Qt would take "-reverse", "-style x" and the like
    // for its own options and drop them, so it sees the program name alone.
    const QStringList arguments = ProgramArguments(argc, argv);
    const bool worker = arguments.value(0) == PdfWorkers::WorkerOption;
    // A worker shows nothing and needs no display.
    if (worker)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(Htmlpress::Title);
    if (worker)
        return Htmlpress::RunPartWorker(arguments.mid(1));
    Htmlpress::InstallStopSignal();
    Gui::InstallPendingEventsHook();
    Gui::InstallGermanTranslation();

    Htmlpress::TfrmMain window(ReadParamData(arguments));
    window.show();
    app.exec();
    return 0;
}
