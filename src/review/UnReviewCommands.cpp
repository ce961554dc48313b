#include "review/UnReviewCommands.h"

#include "review/UnAssist.h"
#include "review/UnEvaluation.h"
#include "review/UnSearch.h"
#include "session/Session.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace {

using TPage = ICommandHost::TPage;

// Keeps the one search window of the main window.
class TSearchHolder final : public QObject
{
public:
    TSearchHolder(ICommandHost& host, TSession& session)
        : QObject(host.Window())
        , FHost(host)
    {
        connect(&session, &TSession::clientChanged, this, &TSearchHolder::Close);
        connect(&session, &TSession::reloadRequested, this, &TSearchHolder::Close);
        FHost.OnPageShown(this, [this] {
            if (!FHost.CurrentSide())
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
        FSearch = new TfrmSearch(FHost.Window(), FHost);
        FSearch->show();
    }

    void Close()
    {
        if (FSearch)
            FSearch->close();
    }

private:
    ICommandHost& FHost;
    QPointer<TfrmSearch> FSearch;
};

bool hasActivities(const ICommandHost& host, TActivitySide side)
{
    for (int row = 1, rows = host.ActivityRowCount(side); row <= rows; ++row) {
        if (!host.ActivityCells(side, row).value(0).isEmpty())
            return true;
    }
    return false;
}

QAction* newAction(QWidget* window, const QString& name, const QString& caption, const char* icon)
{
    auto* action = new QAction(QIcon(QStringLiteral(":/icons/%1-22.png").arg(QLatin1String(icon))), caption, window);
    action->setObjectName(name);
    return action;
}

void connectGuarded(QAction* action, QWidget* window, std::function<void()> fn)
{
    QObject::connect(action, &QAction::triggered, window, ui::Guarded(window, std::move(fn)));
}

} // namespace

void InstallReviewCommands(ICommandHost& host, TSession& session)
{
    QWidget* window = host.Window();
    auto* search = new TSearchHolder(host, session);
    const auto assist = [&host, &session] { ReviewCommands::OpenAssistant(host, session); };
    const auto evaluate = [&host, &session] { ReviewCommands::OpenEvaluation(host, session); };
    const auto find = [search] { search->Open(); };

    QAction* pageAssist = newAction(window, QStringLiteral("toolbtnRespAssist"), QStringLiteral("Assistent"),
                                    "system-software-update");
    connectGuarded(pageAssist, window, assist);
    host.AddPageCommand(TPage::Resp, pageAssist, false);
    for (const TPage page : {TPage::Resp, TPage::Processor}) {
        const QString side = page == TPage::Resp ? QStringLiteral("Resp") : QStringLiteral("PC");
        QAction* pageEvaluate = newAction(window, QStringLiteral("toolbtn%1Evaluate").arg(side),
                                          QStringLiteral("Evaluieren"), "office-calendar");
        connectGuarded(pageEvaluate, window, evaluate);
        host.AddPageCommand(page, pageEvaluate, true);
        QAction* pageSearch = newAction(window, QStringLiteral("toolbtn%1Search").arg(side), QStringLiteral("Suchen"),
                                        "edit-find");
        connectGuarded(pageSearch, window, find);
        host.AddPageCommand(page, pageSearch, true);
    }

    QAction* menuAssist = newAction(window, QStringLiteral("mnuProcessAssist"), QStringLiteral("Assistent"),
                                    "system-software-update");
    menuAssist->setShortcut(QKeySequence(Qt::Key_F11));
    connectGuarded(menuAssist, window, assist);
    host.AddMenuCommand(ICommandHost::TMenu::Activity, menuAssist, ICommandHost::TState::RespPage);
    QAction* menuEvaluate = newAction(window, QStringLiteral("mnuProcessEvaluate"), QStringLiteral("Evaluieren"),
                                      "office-calendar");
    menuEvaluate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connectGuarded(menuEvaluate, window, evaluate);
    host.AddMenuCommand(ICommandHost::TMenu::Activity, menuEvaluate, ICommandHost::TState::ActivityPage);
    QAction* menuSearch = newAction(window, QStringLiteral("mnuProcessSearch"), QStringLiteral("Suchen"), "edit-find");
    menuSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connectGuarded(menuSearch, window, find);
    host.AddMenuCommand(ICommandHost::TMenu::Activity, menuSearch, ICommandHost::TState::ActivityPage);
}

namespace ReviewCommands {

void OpenEvaluation(ICommandHost& host, TSession& session)
{
    const auto side = host.CurrentSide();
    if (!session.HasClient() || !side || !hasActivities(host, *side))
        return;
    auto* dialog = new TfrmEvaluate(host.Window(), session, host, *side);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

void OpenAssistant(ICommandHost& host, TSession& session)
{
    if (!session.HasClient())
        return;
    auto* dialog = new TfrmAssist(host.Window(), session, host);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->exec();
}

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
