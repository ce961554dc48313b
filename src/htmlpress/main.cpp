#include "htmlpress/ParamData.h"
#include "htmlpress/UnHtmlpress.h"
#include "ui/Gui.h"

#include <QApplication>

// Converts the HTML file named on the command line to PDF while showing its progress. The
// caller learns the outcome from the PDF file, so the exit code is always 0.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(Htmlpress::Title);
    Gui::InstallPendingEventsHook();
    Gui::InstallGermanTranslation();

    Htmlpress::TfrmMain window(ReadParamData(QCoreApplication::arguments().mid(1)));
    window.show();
    app.exec();
    return 0;
}
