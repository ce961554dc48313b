/*
 * Adds the exchange commands to the File menu and carries them out: a client to and from JSON, and
 * activities from a table. Each command asks for a file, works under a wait cursor and turns the
 * exceptions it catches into a message box; cancelling a file dialog ends it without effect. The
 * session supplies the client, the store and the data folder. Only the import of a client asks for
 * a reload at the end, while activities are handed on to their own dialog.
 */
#include "exchange/UnExchangeCommands.h"

#include "exchange/ClientExchange.h"
#include "exchange/ClientImport.h"
#include "exchange/ExchangeStaging.h"
#include "exchange/UnActivityImport.h"
#include "session/Session.h"
#include "storage/DataFolder.h"
#include "ui/CommandHost.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Declared inside the try blocks, it is destroyed before a catch handler runs, so error messages
// appear with the normal cursor.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

// The actions keep references to host and session, so both must outlive them. The window is asked
// for when a command runs, not when it is installed.
void InstallExchangeCommands(ICommandHost& host, TSession& session)
{
    using TMenu = ICommandHost::TMenu;
    using TState = ICommandHost::TState;
    auto* line = new QAction(host.Window());
    line->setObjectName(QStringLiteral("mnuFileSepExchange"));
    line->setSeparator(true);
    host.AddMenuCommand(TMenu::File, line);
    ui::AddCommand(
        host, TMenu::File, QStringLiteral("mnuFileExportClient"), QStringLiteral("Mandant exportieren (JSON)"),
        QString(), [&host, &session] { ExchangeCommands::ExportClient(host.Window(), session); }, TState::Client);
    // Given no TState, unlike its neighbours: importing a client does not need one to be open.
    ui::AddCommand(host, TMenu::File, QStringLiteral("mnuFileImportClient"),
                   QStringLiteral("Mandant importieren (JSON)"), QString(),
                   [&host, &session] { ExchangeCommands::ImportClient(host.Window(), session); });
    ui::AddCommand(
        host, TMenu::File, QStringLiteral("mnuFileImportActivities"),
        QStringLiteral("Tätigkeiten importieren (CSV, XLSX)"), QString(),
        [&host, &session] { ExchangeCommands::ImportActivities(host.Window(), host, session); }, TState::Client);
}

namespace ExchangeCommands {

void ExportClient(QWidget* parent, TSession& session)
{
    // Tested here too, not only through the state of the menu command, because CurrentClient() is
    // used right below.
    if (!session.HasClient()) {
        QApplication::beep();
        return;
    }
    const TClientFolder& client = session.CurrentClient();
    QString fileName = MsgBox::SaveFileName(parent, QStringLiteral("Mandant exportieren"),
                                            QDir(documents()).filePath(client.Name() + QStringLiteral(".json")),
                                            QStringLiteral("JSON-Dateien (*.json)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".json");
    try {
        TWaitCursor wait;
        ClientExchange::WriteFile(client, fileName, session.Store().Author());
    } catch (const EVelloxError& e) {
        MsgBox::Error(parent, ClientExchange::FailedMessage(e.Message()));
        return;
    }
    MsgBox::Information(parent, ClientExchange::DoneMessage(fileName));
}

void ImportClient(QWidget* parent, TSession& session)
{
    const QString fileName = MsgBox::OpenFileName(parent, QStringLiteral("Mandant importieren"), documents(),
                                                  QStringLiteral("JSON-Dateien (*.json)"));
    if (fileName.isEmpty())
        return;
    // Declared outside the try block because the name, the writing and the final message all draw
    // on it. Reading and writing are separate steps, so the name can be settled in between.
    ClientImport::TPlan plan;
    try {
        TWaitCursor wait;
        plan = ClientImport::Read(fileName);
    } catch (const ExchangeFields::EExchangeError& e) {
        MsgBox::Warning(parent, ClientImport::RefusalMessage(fileName, e));
        return;
    }
    // A name that exists (or that no client can have) asks for another.
    QString name = plan.Name;
    // An empty problem text means the name can be used, so a good name from the file is taken
    // without asking. Otherwise the reason is shown with the question, and each answer is trimmed
    // and tested again: " Kunde 2 " is tested as "Kunde 2". Cancelling leaves before Write() is
    // reached.
    for (QString problem = ClientImport::NameProblem(session.DataFolder(), name); !problem.isEmpty();
         problem = ClientImport::NameProblem(session.DataFolder(), name)) {
        if (!MsgBox::InputQuery(parent, QStringLiteral("Mandant importieren"),
                                problem + QStringLiteral("\r\rUnter welchem Namen soll der Mandant angelegt werden?"),
                                name))
            return;
        name = name.trimmed();
    }
    try {
        TWaitCursor wait;
        // The file mode follows this session's EncryptFiles setting, and the author comes from its
        // store; neither is taken from the plan.
        ClientImport::Write(plan, session.DataFolder(), name, session.Store().Mode(session.Settings().EncryptFiles),
                            session.Store().Author());
    } catch (const EVelloxError& e) {
        MsgBox::Error(parent, ClientImport::WriteFailedMessage(e.Message()));
        return;
    }
    // Said before the reload, which may open the new client's own dialogs.
    MsgBox::Information(parent, ClientImport::DoneMessage(name, plan));
    // Reached only after a successful write; the failure path above returns first.
    session.RequestReload();
}

void ImportActivities(QWidget* parent, ICommandHost& host, TSession& session)
{
    if (!session.HasClient()) {
        QApplication::beep();
        return;
    }
    const QString fileName = MsgBox::OpenFileName(parent, QStringLiteral("Tätigkeiten importieren"), documents(),
                                                  QStringLiteral("Tabellen (*.xlsx *.csv)"));
    if (fileName.isEmpty())
        return;
    QVector<TSheet> sheets;
    try {
        // The whole table is read before the dialog exists, so an unreadable file is reported
        // without opening it.
        TWaitCursor wait;
        sheets = SheetReader::Read(fileName);
    } catch (const EVelloxError& e) {
        MsgBox::Error(parent, e.Message());
        return;
    }
    // The side of the current view is preselected; if there is none, the dialog guesses it from
    // the table. The dialog saves through the session itself, so the result of exec() is not
    // needed.
    TfrmActivityImport dialog(parent, session, fileName, sheets, host.Views().CurrentSide());
    dialog.exec();
}

void RemoveInterruptedImports(const QString& dataFolder)
{
    // An empty argument stands for the folder that DataFolder::Location() names.
    ExchangeStaging::RemoveLeftovers(dataFolder.isEmpty() ? DataFolder::Location() : dataFolder);
}

} // namespace ExchangeCommands
