#include "htmlpress/ParamData.h"
#include "htmlpress/UnHtmlpress.h"
#include "ui/Gui.h"

#include <QApplication>

// Converts the HTML file named on the command line to PDF while showing its progress. The
// caller learns the outcome from the PDF file, so the exit code is always 0.
int main(int argc, char* argv[])
{
    // The four arguments are ours as given: Qt would take "-reverse", "-style x" and the like
    // for its own options and drop them, so it sees the program name alone.
    const QStringList arguments = ProgramArguments(argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(Htmlpress::Title);
    Gui::InstallPendingEventsHook();
    Gui::InstallGermanTranslation();

    Htmlpress::TfrmMain window(ReadParamData(arguments));
    window.show();
    app.exec();
    return 0;
}
