/*
 * Adds the export command to the File menu and to the print menu, both with the same handler. A
 * click gathers the state of the main window into a TExportRequest at that moment and passes it to
 * the opener, which by default shows TfrmExport modally.
 */
#include "export/UnExportCommands.h"

#include "export/UnExport.h"
#include "reports/PrintCommands.h"
#include "session/Session.h"
#include "storage/DataFolder.h"
#include "ui/CommandHost.h"
#include "ui/MainViews.h"

#include <QAction>
#include <QApplication>

void InstallExportCommands(ICommandHost& host, TSession& session, TExportOpener opener)
{
    if (!opener) {
        opener = [](QWidget* parent, const TExportRequest& request) {
            TfrmExport dialog(parent, request);
            dialog.exec();
        };
    }
    // Holds host and session by reference, so both must outlive the menu actions; the opener is
    // copied.
    const auto run = [&host, &session, opener] {
        // Checked again on the click itself: without a client there is only a beep, and
        // MakeRequest() is not called.
        if (!session.HasClient()) {
            QApplication::beep();
            return;
        }
        opener(host.Window(), ExportCommands::MakeRequest(host, session));
    };
    using TMenu = ICommandHost::TMenu;
    using TState = ICommandHost::TState;
    ui::AddCommand(host, TMenu::File, QStringLiteral("mnuFileExport"), QStringLiteral("Exportieren"),
                   QStringLiteral(":/icons/document-save-16.png"), run, TState::Client);
    auto* line = new QAction(host.Window());
    line->setObjectName(QStringLiteral("popPrintSep5"));
    line->setSeparator(true);
    host.AddMenuCommand(TMenu::Print, line);
    ui::AddCommand(host, TMenu::Print, QStringLiteral("popPrintExport"), QStringLiteral("Exportieren"), QString(), run,
                   TState::Client);
}

namespace ExportCommands {

TExportRequest MakeRequest(ICommandHost& host, const TSession& session)
{
    TExportRequest request;
    request.Client = session.CurrentClient();
    // Set before the caption, which is derived from it.
    request.Side = PrintCommands::SideOf(host.Views().CurrentSide());
    request.PageCaption = PrintCommands::PageCaption(request.Side);
    request.Author = session.Store().Author();
    return request;
}

} // namespace ExportCommands
