/*
 * Puts commands for the three audit kinds into two menus, hooks a question in front of sending,
 * and keeps the markers of incomplete activities current in both grids. A command gathers a
 * TAuditRequest from the session and the visible side and hands it to the opener. Markers are
 * updated in two ways: a save or delete checks one activity, while the other connected session
 * signals start a timer that checks both sides. Both ways write FMarkers, which the callbacks
 * attached to the grids read when asked.
 */
#include "audit/UnAuditCommands.h"

#include "audit/ChangeReport.h"
#include "audit/Completeness.h"
#include "audit/UnActivityMarker.h"
#include "audit/UnAuditReport.h"
#include "platform/VersionInfo.h"
#include "reports/UnPrint.h"
#include "reports/UnReportCommands.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "ui/CommandHost.h"
#include "ui/MainViews.h"
#include "ui/MsgBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace {

using TMenu = ICommandHost::TMenu;
using TState = ICommandHost::TState;

// Owned by the main window, whose commands use it.
class TAuditCommands final : public QObject
{
public:
    TAuditCommands(ICommandHost& host, TSession& session, TAuditOpener opener)
        : QObject(host.Window())
        , FHost(host)
        , FSession(session)
        , FOpener(std::move(opener))
    {
        // The default window blocks in exec(), so it can live on the stack and `request` outlasts
        // it.
        if (!FOpener) {
            FOpener = [](QWidget* parent, const TAuditRequest& request) {
                TfrmAuditReport dialog(parent, request);
                dialog.exec();
            };
        }
        // With an interval of 0 the check runs once control is back in the event loop. Signals
        // sent in one go restart the same timer: clientChanged followed at once by settingsChanged
        // costs one check, not two.
        FRefresh.setSingleShot(true);
        FRefresh.setInterval(0);
        connect(&FRefresh, &QTimer::timeout, this, [this] { refreshMarkers(); });
    }

    void Install();

private:
    void open(TAuditKind kind);
    bool confirmSend(QWidget* parent, const TPrintRequest& request);
    void refreshMarkers();
    void refreshMarker(TActivitySide side, int number);
    QAbstractItemView* grid(TActivitySide side) const;
    void command(TMenu menu, const QString& name, TAuditKind kind, TState visible);

    ICommandHost& FHost;
    TSession& FSession;
    TAuditOpener FOpener;
    QTimer FRefresh;
    // Indexed by TActivitySide, so the two sides must have the values 0 and 1. The key is the
    // activity number; a number that is not in the table yields an empty text, which means no
    // marker.
    QHash<int, QString> FMarkers[2];
};

void TAuditCommands::open(TAuditKind kind)
{
    // The side is read when the command runs, so one menu entry serves both grids. Without a
    // client or a side there is nothing to report on.
    const std::optional<TActivitySide> side = FHost.Views().CurrentSide();
    if (!FSession.HasClient() || !side) {
        QApplication::beep();
        return;
    }
    TAuditRequest request;
    request.Kind = kind;
    request.Client = FSession.CurrentClient();
    request.Side = *side;
    request.Settings = FSession.Settings();
    request.Version = VersionInfo::FileVersion();
    // Only the change report has a period to preset; for the other kinds both moments stay
    // invalid.
    if (kind == TAuditKind::Changes) {
        request.LastSubmission = ChangeReport::LastSubmission(request.Client);
        request.ClientCreated = ChangeReport::ClientCreated(request.Client);
    }
    FOpener(FHost.Window(), request);
}

bool TAuditCommands::confirmSend(QWidget* parent, const TPrintRequest& request)
{
    const TActivitySide side = request.Side == shtPC ? sideProcessor : sideResp;
    // An empty question means that there is nothing to ask, and the sending goes on without a box.
    const QString question = Completeness::SendQuestion(Completeness::Check(request.Client, side));
    if (question.isEmpty())
        return true;
    return MsgBox::Show(parent, MsgBox::AppTitle, question, MsgBox::Icon::Question, MsgBox::Yes | MsgBox::No,
                        MsgBox::No)
           == MsgBox::Yes;
}

void TAuditCommands::refreshMarkers()
{
    // Each table is emptied before the check, so that closing a client or a failed check leaves no
    // marker of the client before.
    for (TActivitySide side : {sideResp, sideProcessor}) {
        QHash<int, QString>& markers = FMarkers[side];
        markers.clear();
        if (FSession.HasClient()) {
            try {
                markers = Completeness::MarkerTexts(Completeness::Check(FSession.CurrentClient(), side));
            } catch (const std::exception&) {
                // A file that cannot be read shows no marker; the commands that read it say why.
                markers.clear();
            }
        }
        // The callback looks into FMarkers each time it is asked and holds no copy. That is why
        // refreshMarker() can change one entry and merely call Refresh().
        ActivityMarker::Attach(grid(side), [this, side](int number) { return FMarkers[side].value(number); });
    }
}

QAbstractItemView* TAuditCommands::grid(TActivitySide side) const
{
    // The grids are looked up by object name on every call; renaming one in the main window breaks
    // the link to its markers.
    return FHost.Window()->findChild<QAbstractItemView*>(side == sideResp ? QStringLiteral("StringGridResp")
                                                                          : QStringLiteral("StringGridPC"));
}

// After a save or a delete only that activity is looked at again: the whole check reads every
// activity file, which takes seconds in a large client.
void TAuditCommands::refreshMarker(TActivitySide side, int number)
{
    if (FRefresh.isActive())
        return; // the whole check that is due covers it
    // A deleted activity is no longer found, so its text stays empty and its marker goes. This
    // needs the session's list to be up to date when the signal arrives.
    const TActivityList::TEntry* entry = FSession.HasClient() ? FSession.Activities(side).Find(number) : nullptr;
    QString text;
    if (entry && entry->CountsAsActive()) {
        try {
            text = Completeness::MarkerText(FSession.CurrentClient(), side, number);
        } catch (const std::exception&) {
            // A file that cannot be read shows no marker; the commands that read it say why.
            text.clear();
        }
    }
    if (text.isEmpty())
        FMarkers[side].remove(number);
    else
        FMarkers[side].insert(number, text);
    ActivityMarker::Refresh(grid(side));
}

void TAuditCommands::command(TMenu menu, const QString& name, TAuditKind kind, TState visible)
{
    ui::AddCommand(
        FHost, menu, name, TfrmAuditReport::Caption(kind), QString(), [this, kind] { open(kind); },
        TState::ActivityPage, visible);
}

void TAuditCommands::Install()
{
    // The prefix makes the object names unique per menu: "popPrint" gives "popPrintSepAudit" and
    // "popPrintChanges", "mnuFile" gives "mnuFileSepAudit" and "mnuFileChanges".
    for (const auto& [menu, prefix, visible] :
         {std::tuple{TMenu::Print, QStringLiteral("popPrint"), TState::ActivityPage},
          std::tuple{TMenu::File, QStringLiteral("mnuFile"), TState::Always}}) {
        auto* line = new QAction(FHost.Window());
        line->setObjectName(prefix + QStringLiteral("SepAudit"));
        line->setSeparator(true);
        FHost.AddMenuCommand(menu, line, TState::Always, visible);
        command(menu, prefix + QStringLiteral("Changes"), TAuditKind::Changes, visible);
        command(menu, prefix + QStringLiteral("AsOf"), TAuditKind::AsOf, visible);
        command(menu, prefix + QStringLiteral("Check"), TAuditKind::Check, visible);
    }
    // Sets the audit commands apart from the exit command. That action must exist before Install()
    // runs, or the line is left out.
    if (FHost.Window()->findChild<QAction*>(QStringLiteral("mnuFileExit"))) {
        auto* line = new QAction(FHost.Window());
        line->setObjectName(QStringLiteral("mnuFileSepExit"));
        line->setSeparator(true);
        FHost.AddMenuCommand(TMenu::File, line);
    }
    ReportCommands::SetSendCheck(this, [this](QWidget* parent, const TPrintRequest& request) {
        return confirmSend(parent, request);
    });
    const auto later = [this] { FRefresh.start(); };
    connect(&FSession, &TSession::clientChanged, this, later);
    connect(&FSession, &TSession::reloadRequested, this, later);
    connect(&FSession, &TSession::settingsChanged, this, later);
    connect(&FSession, &TSession::activitySaved, this,
            [this](TActivitySide side, int number, TSaveKind) { refreshMarker(side, number); });
    connect(&FSession, &TSession::activityDeleted, this,
            [this](TActivitySide side, int number) { refreshMarker(side, number); });
    connect(&FSession, &TSession::tomsChanged, this, later);
    // The first check also waits for the event loop, so the grids need not exist until then.
    FRefresh.start();
}

} // namespace

void InstallAuditCommands(ICommandHost& host, TSession& session, TAuditOpener opener)
{
    (new TAuditCommands(host, session, std::move(opener)))->Install();
}
