/*
 * Puts the two attachment commands on the main window's page and opens the windows behind them.
 * The actions go through the same functions that other editors can call: NewTom() for the wizard,
 * EditTom() for an existing file. Both give up when Team::RefusedWhileReadOnly() says so, and both
 * return at once with a window that is still open.
 */
#include "commondata/UnTomCommands.h"

#include "commondata/TomFiles.h"
#include "commondata/UnTOMsAdd.h"
#include "commondata/UnTOMsEdit.h"
#include "session/Session.h"
#include "storage/ClientFiles.h"
#include "storage/Errors.h"
#include "team/UnTeamBar.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QIcon>
#include <QTimer>

// The window owns the actions. Their handlers hold the host and the session by reference, so both
// must live as long as the actions can be triggered.
void InstallTomCommands(ICommandHost& host, TSession& session)
{
    QWidget* window = host.Window();
    auto* add = new QAction(QIcon(QStringLiteral(":/icons/document-new-16.png")), QStringLiteral("Neue Anlage"),
                            window);
    add->setObjectName(QStringLiteral("actTomAdd"));
    auto* edit = new QAction(QIcon(QStringLiteral(":/icons/accessories-text-editor-16.png")),
                             QStringLiteral("Anlage bearbeiten"), window);
    edit->setObjectName(QStringLiteral("actTomEdit"));
    host.AddPageCommand(ICommandHost::TPage::Toms, add, false);
    host.AddPageCommand(ICommandHost::TPage::Toms, edit, true, ICommandHost::TRole::Edit);
    QObject::connect(add, &QAction::triggered, window, ui::Guarded(window, [&session, window] {
                         TomCommands::NewTom(session, window, TTomOpener::toMainWindow);
                     }));
    QObject::connect(edit, &QAction::triggered, window, [&host, &session, window] {
        // Opened once the key or click is done, so that the Enter that opened it does not also
        // reach the new dialog.
        QTimer::singleShot(0, window, ui::Guarded(window, [&host, &session, window] {
                               // The selection is read when the timer fires, not when the action
                               // was triggered. An empty name means there is nothing to open.
                               const QString fileName = TomCommands::SelectedFileName(host, session);
                               if (!fileName.isEmpty())
                                   TomCommands::EditTom(session, window, fileName);
                           }));
    });
}

namespace TomCommands {

TfrmTOMsAdd* NewTom(TSession& session, QWidget* parent, TTomOpener opener)
{
    // The client test has to come first: session.Client() is dereferenced below and the wizard's
    // constructor needs a current client.
    if (!session.HasClient() || Team::RefusedWhileReadOnly(parent, session))
        return nullptr;
    TClientData client;
    try {
        client = ClientFiles::ReadClient(*session.Client());
    } catch (const EVelloxError& e) {
        // The document then shows no address; the user can still add it on the last page.
        MsgBox::Error(parent, e.Message());
    }
    auto* wizard = new TfrmTOMsAdd(parent, session, client, opener);
    // Modality must be set before show() to take effect. show() does not wait, so callers learn of
    // a save through the wizard's Saved() signal.
    wizard->setWindowModality(Qt::ApplicationModal);
    wizard->show();
    return wizard;
}

TfrmTOMsEdit* EditTom(TSession& session, QWidget* parent, const QString& fileName)
{
    if (Team::RefusedWhileReadOnly(parent, session))
        return nullptr;
    auto* editor = new TfrmTOMsEdit(parent, session);
    // Must be set before show(), whose show event loads this file.
    editor->FTOMsFileName = fileName;
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    return editor;
}

// Column 0 holds the kind and column 1 the title: a row "AV", "Muster" gives the file name for
// tkAV and "Muster". Any other text in column 0 counts as tkVA. An error is shown here and then
// looks like an empty selection to the caller.
QString SelectedFileName(const ICommandHost& host, const TSession& session)
{
    const QStringList row = host.Views().SelectedEntry(ICommandHost::TPage::Toms);
    if (row.isEmpty() || !session.HasClient())
        return QString();
    const TTomKind kind = row.value(0) == QLatin1String("AV") ? TTomKind::tkAV : TTomKind::tkVA;
    try {
        return TomFiles::FileName(session.Client()->Path(), kind, row.value(1));
    } catch (const EVelloxError& e) {
        MsgBox::Error(nullptr, e.Message());
        return QString();
    }
}

} // namespace TomCommands
