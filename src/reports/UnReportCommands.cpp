/*
 * Adds the print and send commands to the main window and turns each click into a request for the
 * report dialog. One command object, owned by the window, installs the entries of the File menu,
 * the toolbar, the print pop-up and both activity pages. Their handlers end in open(), which
 * refuses to work without a client, builds the request with MakeRequest, in send mode lets a
 * registered check veto it, and then calls the opener. The toolbar's print button may show the
 * pop-up instead. The send check is state shared by the whole program, set through SetSendCheck.
 */
#include "reports/UnReportCommands.h"

#include "platform/VersionInfo.h"
#include "reports/PrintCommands.h"
#include "reports/UnPrint.h"
#include "session/ActivityList.h"
#include "session/Session.h"
#include "storage/ClientFiles.h"
#include "ui/CommandHost.h"
#include "ui/Guard.h"
#include "ui/MainViews.h"
#include "ui/OpenUrl.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPointer>

namespace {

using TMenu = ICommandHost::TMenu;
using TState = ICommandHost::TState;

// The trailing blank belongs to the caption: with activity 3 selected, nameSelectedActivity()
// makes "Verarbeitungstätigkeit 3" by simply appending the number.
const QString SheduleCaption = QStringLiteral("Verarbeitungstätigkeit ");

// The page's address field "Name und Anschrift ...", as the page shows it.
QString senderBlock(const TClientFolder& client, TSheduleType side)
{
    // Any side other than shtPC, shtNone included, takes the text of the responsible party.
    const TClientData data = ClientFiles::ReadClient(client);
    QString text = side == shtPC ? data.PcData : data.RespData;
    // The pairs have to go first: "a\r\nb" becomes "a\nb", while replacing the single \r first
    // would give "a\n\nb".
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

ICommandHost::TPage pageOf(TActivitySide side)
{
    return side == sideProcessor ? ICommandHost::TPage::Processor : ICommandHost::TPage::Resp;
}

// "Verarbeitungstätigkeit " names the selected activity when there is one.
void nameSelectedActivity(QAction* item, ICommandHost& host, std::optional<TActivitySide> side)
{
    // Without a side the views are not asked and the number is 0, which stands for no selection
    // and leaves the bare caption.
    const int number = side ? host.Views().SelectedActivity(*side) : 0;
    item->setText(number > 0 ? SheduleCaption + QString::number(number) : SheduleCaption);
}

// Owned by the main window, whose commands use it.
class TReportCommands final : public QObject
{
public:
    // The window becomes the QObject parent and so deletes this object. Host and session are kept
    // as references and must stay valid as long as a command can still be triggered.
    TReportCommands(ICommandHost& host, TSession& session, TPrintOpener opener)
        : QObject(host.Window())
        , FHost(host)
        , FSession(session)
        , FOpener(std::move(opener))
    {
        // An empty opener is replaced here, so open() can call FOpener without testing it. The
        // default dialog lives on the stack and exec() blocks, so the command returns only after
        // the dialog has closed.
        if (!FOpener) {
            FOpener = [](QWidget* parent, const TPrintRequest& request) {
                TfrmPrint dialog(parent, request);
                dialog.exec();
            };
        }
    }

    void Install();

private:
    void open(TPrintMode mode, TPrintExec exec = pexPrint);
    void printButton();
    void installPrintMenu();
    void installPageCommands(TActivitySide side);
    QAction* popupItem(const QString& name, const QString& text, TPrintMode mode, TState state, TState visible);
    void separator(const QString& name, TState visible);

    ICommandHost& FHost;
    TSession& FSession;
    TPrintOpener FOpener;
    // Set by Install(), since printButton() needs the action to tell the host which button the
    // pop-up belongs to.
    QAction* FToolBarPrint = nullptr;
};

// The QPointer turns null when the owner is destroyed. open() tests it first, so a check that
// refers to its owner is no longer called after that, and nobody has to unregister it.
struct TSendCheckHolder {
    QPointer<QObject> Owner;
    ReportCommands::TSendCheck Check;
};

// Being a local static, the holder is created on first use, so a check can be registered before or
// after the commands are installed.
TSendCheckHolder& sendCheck()
{
    static TSendCheckHolder holder;
    return holder;
}

void TReportCommands::open(TPrintMode mode, TPrintExec exec)
{
    // This test must come before MakeRequest, which throws when there is no client. The user hears
    // a beep and no dialog opens.
    if (!FSession.HasClient()) {
        QApplication::beep();
        return;
    }
    // Built before the check is asked, because the check receives the same request that the dialog
    // will get.
    const TPrintRequest request = ReportCommands::MakeRequest(FHost, FSession, mode, exec);
    const TSendCheckHolder& check = sendCheck();
    // The check applies to sending only. With no living owner or an empty function it is skipped
    // and the dialog opens; only an answer of false ends the command.
    if (exec == pexSend && check.Owner && check.Check && !check.Check(FHost.Window(), request))
        return;
    FOpener(FHost.Window(), request);
}

void TReportCommands::printButton()
{
    // The two toolbar settings and the side of the current page decide together whether the pop-up
    // appears or a report opens at once. print.Mode is used only in the second case.
    const TCommonSettings& settings = FSession.Settings();
    const PrintCommands::TToolBarPrint print = PrintCommands::ToolBarPrint(
        settings.FixItToolBarNoDropDown, settings.FixItToolBarNoPopup,
        PrintCommands::SideOf(FHost.Views().CurrentSide()));
    if (print.ShowPopup)
        FHost.PopupMenu(TMenu::Print, FToolBarPrint);
    else
        open(print.Mode);
}

QAction* TReportCommands::popupItem(const QString& name, const QString& text, TPrintMode mode, TState state,
                                    TState visible)
{
    // The mode is captured by value for each entry. open() is called without an exec argument, so
    // the entries of this menu print and never send.
    return ui::AddCommand(
        FHost, TMenu::Print, name, text, QString(), [this, mode] { open(mode); }, state, visible);
}

// The window owns the line. A separator is passed as TState::Always, so only the second state
// differs from line to line.
void TReportCommands::separator(const QString& name, TState visible)
{
    auto* line = new QAction(FHost.Window());
    line->setObjectName(name);
    line->setSeparator(true);
    FHost.AddMenuCommand(TMenu::Print, line, TState::Always, visible);
}

// The entries are added in the order listed. A separator's visibility state has to suit its
// neighbours: popPrintSep1 and popPrintSep4 are tied to the activity pages like the entries next
// to them, while popPrintSep2 and popPrintSep3 stay, as do "TOM Anlagen", "Abteilungsverzeichnis"
// and "Subunternehmer".
void TReportCommands::installPrintMenu()
{
    const TState always = TState::Always;
    const TState activityPage = TState::ActivityPage;
    popupItem(QStringLiteral("popPrintComplete"), QStringLiteral("Verarbeitungsverzeichnis"), prComplete, always,
              activityPage);
    separator(QStringLiteral("popPrintSep1"), activityPage);
    popupItem(QStringLiteral("popPrintGeneralForm"), QStringLiteral("Vorblatt"), prGeneralForm, always, activityPage);
    popupItem(QStringLiteral("popPrintShedules"), QStringLiteral("Verarbeitungstätigkeiten"), prShedules, always,
              activityPage);
    popupItem(QStringLiteral("popPrintToms"), QStringLiteral("TOM Anlagen"), prTOMs, always, always);
    separator(QStringLiteral("popPrintSep2"), always);
    popupItem(QStringLiteral("popPrintOverview"), QStringLiteral("Verzeichnisübersicht"), prOverview, TState::DataRows,
              activityPage);
    popupItem(QStringLiteral("popPrintEvaluation"), QStringLiteral("Evaluierungsverzeichnis"), prEvaluation,
              TState::DataRows, activityPage);
    popupItem(QStringLiteral("popPrintProfiling"), QStringLiteral("Profilingverzeichnis"), prProfiling,
              TState::DataRows, TState::RespPage);
    popupItem(QStringLiteral("popPrintScoring"), QStringLiteral("Scoringverzeichnis"), prScoring, TState::DataRows,
              TState::RespPage);
    popupItem(QStringLiteral("popPrintRisks"), QStringLiteral("Risikoverzeichnis"), prRisks, TState::DataRows,
              TState::RespPage);
    popupItem(QStringLiteral("popPrintSoftware"), QStringLiteral("Softwareverzeichnis"), prSoftware, TState::DataRows,
              activityPage);
    separator(QStringLiteral("popPrintSep3"), always);
    popupItem(QStringLiteral("popPrintDepart"), QStringLiteral("Abteilungsverzeichnis"), prDepart, always, always);
    popupItem(QStringLiteral("popPrintSubcontractors"), QStringLiteral("Subunternehmer"), prSubcontractors, always,
              always);
    separator(QStringLiteral("popPrintSep4"), activityPage);
    QAction* shedule = popupItem(QStringLiteral("popPrintShedule"), SheduleCaption, prShedule, TState::SelectedRow,
                                 activityPage);
    // The pop-up is the host's; its caption follows the selection each time it opens.
    for (QWidget* shown : shedule->associatedWidgets()) {
        // associatedWidgets() lists the widgets the action already sits in, so this loop must run
        // after popupItem() has added it. The cast skips widgets that are not menus.
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            QObject::connect(menu, &QMenu::aboutToShow, shedule,
                             [this, shedule] { nameSelectedActivity(shedule, FHost, FHost.Views().CurrentSide()); });
        }
    }
}

void TReportCommands::installPageCommands(TActivitySide side)
{
    QWidget* window = FHost.Window();
    // The prefix goes into the object names: for sideResp they are PopupMenuRespPrint,
    // popRespPrintOverview, popRespPrintShedule and toolbtnRespPrint, and for the other side PC
    // takes the place of Resp.
    const QString prefix = side == sideResp ? QStringLiteral("Resp") : QStringLiteral("PC");
    auto* dropDown = new QMenu(window);
    dropDown->setObjectName(QStringLiteral("PopupMenu") + prefix + QStringLiteral("Print"));
    QAction* overview = dropDown->addAction(QStringLiteral("Verzeichnisübersicht"));
    overview->setObjectName(QStringLiteral("pop") + prefix + QStringLiteral("PrintOverview"));
    QAction* shedule = dropDown->addAction(SheduleCaption);
    shedule->setObjectName(QStringLiteral("pop") + prefix + QStringLiteral("PrintShedule"));
    QObject::connect(overview, &QAction::triggered, window, ui::Guarded(window, [this] { open(prOverview); }));
    QObject::connect(shedule, &QAction::triggered, window, ui::Guarded(window, [this] { open(prShedule); }));
    // State and caption are worked out anew at each opening, because client, activities and
    // selection can change in between. The side is fixed by the page, unlike in the print pop-up,
    // which asks for the current one. HasClient() stands before Activities() so that the list is
    // not asked for without a client.
    QObject::connect(dropDown, &QMenu::aboutToShow, dropDown, [this, side, overview, shedule] {
        // On the responsible party's page both need activities; the processor's page asks nothing.
        const bool enabled = side == sideProcessor || (FSession.HasClient() && FSession.Activities(side).HasListed());
        overview->setEnabled(enabled);
        shedule->setEnabled(enabled);
        nameSelectedActivity(shedule, FHost, side);
    });

    auto* print = new QAction(QIcon(QStringLiteral(":/icons/document-print-22.png")), QStringLiteral("Drucken"),
                              window);
    print->setObjectName(QStringLiteral("toolbtn") + prefix + QStringLiteral("Print"));
    FHost.AddPageCommand(pageOf(side), print, true, ICommandHost::TRole::Plain, dropDown);
    // A click on the button itself opens the same report as the second menu entry.
    QObject::connect(print, &QAction::triggered, window, ui::Guarded(window, [this] { open(prShedule); }));
}

void TReportCommands::Install()
{
    const QString sendIcon = QStringLiteral(":/icons/mail-forward-22.png");
    const QString printIcon = QStringLiteral(":/icons/document-print-22.png");
    // File menu and toolbar share these two handlers, so both places behave alike. Sending starts
    // with the complete report.
    const auto send = [this] { open(prComplete, pexSend); };
    const auto print = [this] { printButton(); };

    QAction* fileSend = ui::AddCommand(FHost, TMenu::File, QStringLiteral("mnuFileSend"), QStringLiteral("Senden"),
                                       QStringLiteral(":/icons/mail-forward-16.png"), send, TState::ActivityPage);
    // The shortcuts sit on the File menu actions only. Giving the toolbar's twin the same keys
    // would make them ambiguous in Qt, and neither action would be triggered.
    fileSend->setShortcut(
        QKeySequence(Qt::ALT | Qt::Key_S)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier
    QAction* filePrint = ui::AddCommand(FHost, TMenu::File, QStringLiteral("mnuFilePrint"), QStringLiteral("Drucken"),
                                        QStringLiteral(":/icons/document-print-16.png"), print, TState::Client);
    filePrint->setShortcut(
        QKeySequence(Qt::CTRL | Qt::Key_D)); // NOLINT(bugprone-suspicious-enum-usage): Qt 5 key + modifier

    ui::AddCommand(FHost, TMenu::ToolBar, QStringLiteral("toolbtnSend"), QStringLiteral("Senden"), sendIcon, send,
                   TState::ActivityPage);
    // The action is kept for printButton() and for SetDropDownMenu() below, so it has to be
    // created before either uses it.
    FToolBarPrint = ui::AddCommand(FHost, TMenu::ToolBar, QStringLiteral("toolbtnPrint"), QStringLiteral("Drucken"),
                                   printIcon, print, TState::Client);
    installPrintMenu();
    FHost.SetDropDownMenu(FToolBarPrint, TMenu::Print);

    installPageCommands(sideResp);
    installPageCommands(sideProcessor);
}

} // namespace

void InstallReportCommands(ICommandHost& host, TSession& session, TPrintOpener opener)
{
    (new TReportCommands(host, session, std::move(opener)))->Install();
}

namespace ReportCommands {

// Replaces whatever check was set before; there is only one. A null owner or an empty function
// switches the question off, as open() tests both.
void SetSendCheck(QObject* owner, TSendCheck check)
{
    sendCheck() = {owner, std::move(check)};
}

TPrintRequest MakeRequest(ICommandHost& host, const TSession& session, TPrintMode mode, TPrintExec exec)
{
    // Empty when no activity page shows; the request then has no selected activity.
    const std::optional<TActivitySide> shown = host.Views().CurrentSide();
    TPrintRequest request;
    request.Client = session.CurrentClient();
    request.Settings = session.Settings();
    request.Side = PrintCommands::SideOf(shown);
    request.PageCaption = PrintCommands::PageCaption(request.Side);
    // Number 0 means no selection and leaves the text empty, while 7 becomes "7".
    if (const int number = shown ? host.Views().SelectedActivity(*shown) : 0)
        request.SelectedActivity = QString::number(number);
    request.ClientName = request.Client.Name();
    // The address is read from the client's data only for sending; a print request leaves
    // SenderBlock empty.
    if (exec == pexSend)
        request.SenderBlock = senderBlock(request.Client, request.Side);
    request.Mode = mode;
    request.Exec = exec;
    // The function refers to the host, so the request and its copies must not be used after the
    // host is gone.
    request.OpenURL = [&host](const QString& url) { return ui::OpenURL(host.Window(), url); };
    request.Version = VersionInfo::FileVersion();
    return request;
}

} // namespace ReportCommands
