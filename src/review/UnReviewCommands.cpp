/*
 * Registers the review commands with the main window and opens the dialogs behind them. Toolbar
 * buttons and menu entries share the same three handlers, which look up the page and client only
 * when triggered. The assistant and the evaluation run modally and are created anew for each call,
 * while the search window is modeless and kept by one holder object that lives as long as the main
 * window.
 */
#include "review/UnReviewCommands.h"

#include "review/UnAssist.h"
#include "review/UnEvaluation.h"
#include "review/UnSearch.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "team/UnTeamBar.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

namespace {

using TPage = ICommandHost::TPage;

// Keeps the one search window of the main window.
class TSearchHolder final : public QObject
{
public:
    // The main window is the QObject parent and deletes the holder, so InstallReviewCommands can
    // leave it as a plain pointer.
    TSearchHolder(ICommandHost& host, TSession& session)
        : QObject(host.Window())
        , FHost(host)
        , FSession(session)
    {
        connect(&session, &TSession::clientChanged, this, &TSearchHolder::Close);
        connect(&session, &TSession::reloadRequested, this, &TSearchHolder::Close);
        // Changing from one activity page to the other leaves the window open, since CurrentSide
        // still has a value and the search reads the side anew at each step.
        FHost.Views().OnPageShown(this, [this] {
            if (!FHost.Views().CurrentSide())
                Close();
        });
    }

    // Opens the window, or brings the open one to the front and flashes it.
    void Open()
    {
        if (FSearch) {
            FSearch->raise();
            FSearch->activateWindow();
            QApplication::alert(FSearch);
            return;
        }
        FSearch = new TfrmSearch(FHost.Window(), FHost, FSession);
        FSearch->show();
    }

    void Close()
    {
        if (FSearch)
            FSearch->close();
    }

private:
    ICommandHost& FHost;
    TSession& FSession;
    // The window deletes itself when closed. QPointer then turns null, which tells Open to create
    // a new one and keeps Close from touching a dead window.
    QPointer<TfrmSearch> FSearch;
};

} // namespace

void InstallReviewCommands(ICommandHost& host, TSession& session)
{
    auto* search = new TSearchHolder(host, session);
    // The handlers hold host and session by reference, so both must outlive the commands
    // registered below.
    const auto assist = [&host, &session] { ReviewCommands::OpenAssistant(host, session); };
    const auto evaluate = [&host, &session] { ReviewCommands::OpenEvaluation(host, session); };
    const auto find = [search] { search->Open(); };

    const QString pageIcon = QStringLiteral(":/icons/%1-22.png");
    ui::AddPageCommand(host, TPage::Resp, QStringLiteral("toolbtnRespAssist"), QStringLiteral("Assistent"),
                       pageIcon.arg(QLatin1String("system-software-update")), assist, false);
    for (const TPage page : {TPage::Resp, TPage::Processor}) {
        // The side becomes part of the object name: the Processor page gets "toolbtnPCEvaluate"
        // and "toolbtnPCSearch", the other one "toolbtnRespEvaluate" and "toolbtnRespSearch". Both
        // pages can share a handler because it asks for the current side itself.
        const QString side = page == TPage::Resp ? QStringLiteral("Resp") : QStringLiteral("PC");
        ui::AddPageCommand(host, page, QStringLiteral("toolbtn%1Evaluate").arg(side), QStringLiteral("Evaluieren"),
                           pageIcon.arg(QLatin1String("office-calendar")), evaluate, true);
        ui::AddPageCommand(host, page, QStringLiteral("toolbtn%1Search").arg(side), QStringLiteral("Suchen"),
                           pageIcon.arg(QLatin1String("edit-find")), find, true);
    }

    using TMenu = ICommandHost::TMenu;
    using TState = ICommandHost::TState;
    // Same icon names as in the toolbars, in the 16 size: "edit-find" gives
    // ":/icons/edit-find-16.png". Shortcuts are set on the menu actions alone; the same key on a
    // second active action would be ambiguous to Qt and trigger neither.
    const QString icon = QStringLiteral(":/icons/%1-16.png");
    ui::AddCommand(host, TMenu::Activity, QStringLiteral("mnuProcessAssist"), QStringLiteral("Assistent"),
                   icon.arg(QLatin1String("system-software-update")), assist, TState::RespPage)
        ->setShortcut(QKeySequence(Qt::Key_F11));
    ui::AddCommand(host, TMenu::Activity, QStringLiteral("mnuProcessEvaluate"), QStringLiteral("Evaluieren"),
                   icon.arg(QLatin1String("office-calendar")), evaluate, TState::ActivityPage)
        ->setShortcut(
            QKeySequence(Qt::CTRL | Qt::Key_E)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
    ui::AddCommand(host, TMenu::Activity, QStringLiteral("mnuProcessSearch"), QStringLiteral("Suchen"),
                   icon.arg(QLatin1String("edit-find")), find, TState::ActivityPage)
        ->setShortcut(
            QKeySequence(Qt::CTRL | Qt::Key_F)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
}

namespace ReviewCommands {

void OpenEvaluation(ICommandHost& host, TSession& session)
{
    const auto side = host.Views().CurrentSide();
    // The order matters: side may be empty and is dereferenced only after the test for it.
    if (!session.HasClient() || !side || !session.Activities(*side).HasListed())
        return;
    auto* dialog = new TfrmEvaluate(host.Window(), session, host, *side);
    // exec deletes the dialog on its way out because of this attribute, so the pointer must not be
    // used after exec returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

// Does not depend on the page that shows, unlike OpenEvaluation. The read-only check runs only
// when there is a client, and a refusal ends the call before a dialog is created.
void OpenAssistant(ICommandHost& host, TSession& session)
{
    if (!session.HasClient() || Team::RefusedWhileReadOnly(host.Window(), session))
        return;
    auto* dialog = new TfrmAssist(host.Window(), session, host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

// The returned function keeps references to host and session and must not outlive them. A value
// other than Assistant or Evaluation opens nothing, and the checks in the two Open functions still
// apply, so a request can also end without a dialog.
std::function<void(ShellRules::TStartupDialog)> ClientDialogs(ICommandHost& host, TSession& session)
{
    return [&host, &session](ShellRules::TStartupDialog dialog) {
        ui::RunGuarded(host.Window(), [&] {
            if (dialog == ShellRules::TStartupDialog::Assistant)
                OpenAssistant(host, session);
            else if (dialog == ShellRules::TStartupDialog::Evaluation)
                OpenEvaluation(host, session);
        });
    };
}

} // namespace ReviewCommands
