/*
 * Puts four actions on the main window's pages and runs the modal department and subcontractor
 * dialogs behind them. InstallCommonDataCommands creates the actions through addCommand and
 * connects them to the functions of CommonDataCommands, which can also be called directly. Those
 * functions pass two gates, run a dialog and turn its result code into a bool. On the edit path
 * the row selected in the host's views becomes a section name, which tells the dialog what to load
 * and later what to overwrite.
 */
#include "commondata/UnCommonDataCommands.h"

#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "commondata/UnDepartmentEdit.h"
#include "commondata/UnSubcontractorEdit.h"
#include "session/Session.h"
#include "team/UnTeamBar.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"

#include <QAction>
#include <QIcon>

using CommonDataLists::TRow;

namespace CommonDataCommands {

bool NewDepartment(TSession& session, QWidget* parent)
{
    // With no client the || stops here, so the read-only check runs just for a session that has
    // one.
    if (!session.HasClient() || Team::RefusedWhileReadOnly(parent, session))
        return false;
    TfrmDepartmentAdd dialog(parent, session);
    // exec() blocks in its own event loop until the dialog closes, which is why the dialog can
    // live on the stack.
    return dialog.exec() == QDialog::Accepted;
}

bool EditDepartment(TSession& session, QWidget* parent, const TRow& row)
{
    if (!session.HasClient() || Team::RefusedWhileReadOnly(parent, session))
        return false;
    TfrmDepartmentEdit dialog(parent, session);
    // Has to come before exec(): the record is loaded on the first show, and LoadRecord() looks it
    // up by this section.
    dialog.SetCurrSection(DepartmentFiles::SectionOfRow(row));
    return dialog.exec() == QDialog::Accepted;
}

bool NewSubcontractor(TSession& session, QWidget* parent)
{
    if (!session.HasClient() || Team::RefusedWhileReadOnly(parent, session))
        return false;
    TfrmSubcontractorAdd dialog(parent, session);
    return dialog.exec() == QDialog::Accepted;
}

bool EditSubcontractor(TSession& session, QWidget* parent, const TRow& row)
{
    if (!session.HasClient() || Team::RefusedWhileReadOnly(parent, session))
        return false;
    TfrmSubcontractorEdit dialog(parent, session);
    // The section comes from the row as listed, so it still names the stored record after the user
    // types a new name.
    dialog.SetCurrSection(SubcontractorFiles::SectionOfRow(row));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace CommonDataCommands

namespace {

QAction* addCommand(ICommandHost& host, ICommandHost::TPage page, const QString& objectName, const QString& text,
                    const QString& icon, const QString& hint, bool needsSelection)
{
    auto* action = new QAction(QIcon(icon), text, host.Window());
    action->setObjectName(objectName);
    action->setToolTip(hint);
    // One flag decides two things: "Neu" passes false and gets the Plain role, "Bearbeiten" passes
    // true and gets Edit.
    host.AddPageCommand(page, action, needsSelection,
                        needsSelection ? ICommandHost::TRole::Edit : ICommandHost::TRole::Plain);
    return action;
}

} // namespace

// The handlers keep references to `host` and `session`, so both must outlive the connections. Each
// call adds another four actions.
void InstallCommonDataCommands(ICommandHost& host, TSession& session)
{
    using TPage = ICommandHost::TPage;
    QWidget* window = host.Window();
    const QString newIcon = QStringLiteral(":/icons/document-new-16.png");
    const QString editIcon = QStringLiteral(":/icons/document-properties-16.png");

    QAction* newDepartment = addCommand(host, TPage::Departments, QStringLiteral("toolbtnCoreDepartAdd"),
                                        QStringLiteral("Neu"), newIcon, QStringLiteral("Fachabteilung anlegen"), false);
    QAction* editDepartment = addCommand(host, TPage::Departments, QStringLiteral("toolbtnCoreDepartEdit"),
                                         QStringLiteral("Bearbeiten"), editIcon,
                                         QStringLiteral("Fachabteilung bearbeiten"), true);
    QAction* newSubcontractor = addCommand(host, TPage::Subcontractors, QStringLiteral("toolbtnCoreSubcontractorAdd"),
                                           QStringLiteral("Neu"), newIcon, QStringLiteral("Subunternehmer anlegen"),
                                           false);
    QAction* editSubcontractor = addCommand(host, TPage::Subcontractors, QStringLiteral("toolbtnCoreSubcontractorEdit"),
                                            QStringLiteral("Bearbeiten"), editIcon,
                                            QStringLiteral("Subunternehmer bearbeiten"), true);

    // `window` is also the context object, so Qt drops the connection when the window is
    // destroyed.
    QObject::connect(newDepartment, &QAction::triggered, window,
                     ui::Guarded(window, [&session, window] { CommonDataCommands::NewDepartment(session, window); }));
    // "Bearbeiten", a double click and Enter edit the selected entry.
    QObject::connect(editDepartment, &QAction::triggered, window, ui::Guarded(window, [&host, &session, window] {
                         // Read when the action fires, not at installation, so the current
                         // selection counts; an empty row ends the command without a dialog.
                         const TRow row = host.Views().SelectedEntry(TPage::Departments);
                         if (!row.isEmpty())
                             CommonDataCommands::EditDepartment(session, window, row);
                     }));
    QObject::connect(newSubcontractor, &QAction::triggered, window, ui::Guarded(window, [&session, window] {
                         CommonDataCommands::NewSubcontractor(session, window);
                     }));
    QObject::connect(editSubcontractor, &QAction::triggered, window, ui::Guarded(window, [&host, &session, window] {
                         const TRow row = host.Views().SelectedEntry(TPage::Subcontractors);
                         if (!row.isEmpty())
                             CommonDataCommands::EditSubcontractor(session, window, row);
                     }));
}
