#include "cli/Cli.h"
#include "cli/CliArguments.h"
#include "cli/Commands.h"
#include "platform/VersionInfo.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QApplication>

#include <cstdio>

#include <exception>

namespace {

// Qt's own notes ("XDG_RUNTIME_DIR not set" and the like) are no output of this program; what
// goes wrong reaches the user as the command's message.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

// vellox-cli: the record, its exports, a check of the data folder and backups from the command
// line, on the same core as Vellox, without a window.
int main(int argc, char* argv[])
{
    // No window, no display: the PDF conversion still needs a widget application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // The arguments are ours: Qt would take "-style x" and the like for its own and drop them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setOrganizationName(QStringLiteral("Norvane"));
    QApplication::setApplicationName(QStringLiteral("Vellox"));
    QApplication::setApplicationVersion(VersionInfo::FileVersion());
    Gui::InstallGermanTranslation();

    const Cli::TConsole console;
    const Cli::TContext context{MsgBox::AppTitle, VersionInfo::FileVersion()};
    try {
        const Cli::TArguments a = Cli::ParseArguments(arguments);
        if (a.Request == Cli::TArguments::TRequest::Help) {
            console.Out(Cli::HelpText().trimmed());
            return Cli::exOk;
        }
        if (a.Request == Cli::TArguments::TRequest::Version) {
            console.Out(QStringLiteral("vellox-cli ") + VersionInfo::FileVersion());
            return Cli::exOk;
        }
        if (a.Command == QLatin1String("mandanten"))
            return Cli::RunClients(a, context, console);
        if (a.Command == QLatin1String("drucken"))
            return Cli::RunPrint(a, context, console);
        if (a.Command == QLatin1String("pruefen"))
            return Cli::RunCheck(a, context, console);
        if (a.Command == QLatin1String("sichern"))
            return Cli::RunBackup(a, context, console);
        return Cli::RunRestore(a, context, console);
    } catch (const Cli::EExit& e) {
        console.Err(e.Message());
        return e.Status();
    } catch (const EVelloxError& e) {
        console.Err(QStringLiteral("Fehler: ") + e.Message());
    } catch (const std::exception& e) {
        console.Err(QStringLiteral("Fehler: ") + QString::fromLocal8Bit(e.what()));
    }
    return Cli::exError;
}
