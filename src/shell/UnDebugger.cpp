/*
 * Shows error reports in a modal dialog and lets the user mail them. Reports come from an
 * unhandled error, from a tracked throw or from the crash file, and all three ways meet in
 * ShowReport with finished lines. The dialog shows those lines and mails the same ones.
 * ShowCrashReport has to run before InstallCrashHandler, because both work with the same crash
 * file.
 */
#include "shell/UnDebugger.h"

#include "platform/CallStackText.h"
#include "platform/CrashHandler.h"
#include "platform/ExceptionTracking.h"
#include "platform/MailClient.h"
#include "platform/SystemInfo.h"
#include "shell/Addresses.h"
#include "shell/ErrorReport.h"
#include "storage/Errors.h"
#include "ui/MsgBox.h"
#include "ui/OpenUrl.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

// Kept with CRLF line ends; the dialog converts a copy for its label, so anyone else reading the
// constant gets it as it stands here.
const QString TfrmDebugger::FixedText = QStringLiteral(
    "Es ist ein Problem aufgetreten. Die aktuelle Aktion wird abgebrochen. Es wird versucht den aktuellen "
    "Prozess zu Ende zu führen. Dieses Problem kann durch einen Programm- und Systemfehler oder Ihren "
    "Virenscanner verursacht werden.\r\n\r\nWenn Sie diese Meldung zum ersten Mal erhalten versuchen Sie es "
    "erneut. Wenn das Problem anhält, senden Sie den anhängenden Fehlerbericht an den Hersteller. Der "
    "Fehlerbericht hilft dem Hersteller das Problem zu analysieren und ggf. zu beheben. Es werden nur die "
    "Daten gesendet, die Sie hier sehen:");

// The lines are stored in FReport besides being shown, so the mail is built from the report itself
// and not read back from the text field.
TfrmDebugger::TfrmDebugger(QWidget* parent, const QStringList& report)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , FReport(report)
{
    setObjectName(QStringLiteral("frmDebugger"));
    setWindowTitle(QStringLiteral("Laufzeitdebugger"));
    resize(780, 600);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    imgIcon->setAlignment(Qt::AlignTop);
    lblText = new QLabel(QString(FixedText).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    top->addWidget(imgIcon);
    top->addWidget(lblText, 1);
    layout->addLayout(top);

    MemoReport = new QPlainTextEdit(this);
    MemoReport->setObjectName(QStringLiteral("MemoReport"));
    MemoReport->setReadOnly(true);
    // Without wrapping each report line stays one line, and together with the fixed-width font
    // text aligned by spaces keeps its columns.
    MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    MemoReport->setFont(fixed);
    // Filled in one go: the field repaints once, after the last line.
    MemoReport->setUpdatesEnabled(false);
    MemoReport->setPlainText(report.join(QLatin1Char('\n')));
    MemoReport->setUpdatesEnabled(true);
    layout->addWidget(MemoReport, 1);

    auto* buttons = new QHBoxLayout;
    btnPrivacy = new QPushButton(QStringLiteral("Datenschutz"), this);
    btnPrivacy->setObjectName(QStringLiteral("btnPrivacy"));
    // Push buttons in a QDialog are auto-default, and a focused one would then answer to Enter.
    // Turning that off here and for the send button leaves Enter with "Schließen", so no report
    // goes out by a stray key press.
    btnPrivacy->setAutoDefault(false);
    btnSend = new QPushButton(QStringLiteral("Fehlerbericht senden"), this);
    btnSend->setObjectName(QStringLiteral("btnSend"));
    btnSend->setAutoDefault(false);
    btnClose = new QPushButton(QStringLiteral("Schließen"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    buttons->addWidget(btnPrivacy);
    buttons->addStretch(1);
    buttons->addWidget(btnSend);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(btnPrivacy, &QPushButton::clicked, this, [this] { ui::OpenURL(this, Addresses::PrivacyPage()); });
    connect(btnSend, &QPushButton::clicked, this, &TfrmDebugger::sendReport);
    // Escape closes through reject(), as "Schließen" does.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    btnClose->setFocus();
}

void TfrmDebugger::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on its screen, or on the primary one if it has none; without any screen
    // it stays where it is. On a free area of 1920 x 1040 at the origin, the 780 x 600 dialog
    // moves to 959 - 389 = 570 and 519 - 299 = 220.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    btnClose->setFocus();
    QApplication::beep();
}

QString TfrmDebugger::SendFailedText(const QString& mailbox, const QString& error)
{
    return QStringLiteral("Der Fehlerbericht konnte nicht an Ihr E-Mail-Programm übergeben werden!\r\rSie können den "
                          "Bericht auch markieren, kopieren und selbst an \"")
           + mailbox + QStringLiteral("\" senden.\r\rFehler: ") + error;
}

void TfrmDebugger::sendReport()
{
    MailClient::TMail mail;
    mail.RecipientAddress = Addresses::SupportMail();
    mail.Subject = ErrorReport::MailSubject(MsgBox::AppTitle);
    // The body is joined from the lines the dialog displays, which keeps the promise in FixedText
    // that only the visible data is sent.
    mail.Body = FReport.join(QLatin1Char('\n'));
    // No second mail while the mail program is still being asked.
    btnSend->setEnabled(false);
    const MailClient::TResult sent = MailClient::Send(mail);
    // Enabled again before the result is looked at, so the user can retry after a failure.
    btnSend->setEnabled(true);
    // The report exists only here: when the mail program cannot take it, it stays on screen.
    if (sent.Ok)
        accept();
    else
        MsgBox::Error(this, SendFailedText(mail.RecipientAddress, sent.Error));
}

namespace Debugger {
namespace {

// Collected on the first call and reused for the rest of the run, so later reports do not have to
// query the system again while an error is being handled. Changes after that first call do not
// appear.
QStringList systemLines()
{
    static const QStringList lines = ErrorReport::SystemLines(SystemInfo::Current());
    return lines;
}

// An error without a stack yields no lines, and its report is still built.
QStringList stackLines(const ErrorReport::TErrorInfo& error)
{
    return error.Stack ? CallStackText::Lines(*error.Stack) : QStringList();
}

// Reports of single throws come one at a time; while one shows, its own errors are not reported.
bool gShowingNotice = false;

// The open dialog runs an event loop in which further throws can occur. Notices arriving meanwhile
// are dropped, not queued; otherwise dialogs could pile up on each other.
void showNotice(const ExceptionTracking::TNotice& notice)
{
    if (gShowingNotice)
        return;
    gShowingNotice = true;
    // An error while building or showing the report ends here, so it does not escape into the
    // tracking code that called this function.
    try {
        const ErrorReport::TErrorInfo error = ErrorReport::FromNotice(notice);
        ShowReport(QApplication::activeWindow(), ErrorReport::HookReport(error, systemLines(), stackLines(error)));
    } catch (...) {
    }
    // Reached after success and after a caught error alike. If the flag stayed set, all later
    // notices would be dropped.
    gShowingNotice = false;
}

} // namespace

void ShowErrorReport(QWidget* parent, const QString& message, const std::exception_ptr& error)
{
    const ErrorReport::TErrorInfo info = ErrorReport::FromException(error, message);
    ShowReport(parent, ErrorReport::UnhandledReport(info, systemLines(), stackLines(info)));
}

void ShowReport(QWidget* parent, const QStringList& report)
{
    // The dialog lives on the stack and exec returns once it is closed. Its result is not needed,
    // since sending happens inside the dialog.
    TfrmDebugger dialog(parent, report);
    dialog.exec();
}

bool EnableHookDebugger()
{
    return ExceptionTracking::EnableHookDebugger(showNotice);
}

bool DisableHoookDebugger()
{
    return ExceptionTracking::DisableHoookDebugger();
}

// The state is asked for each time and not copied here, so it cannot drift from what the tracking
// code holds.
bool HookDebuggerEnabled()
{
    return ExceptionTracking::HookDebuggerEnabled();
}

void ShowCrashReport(QWidget* parent)
{
    const QStringList report = CrashHandler::TakeReport(CrashHandler::CrashFileName());
    // An empty report means there is nothing to tell, and no dialog opens.
    if (!report.isEmpty())
        ShowReport(parent, report);
}

bool InstallCrashHandler()
{
    // The system lines are gathered now, before the handler is installed, so that a crashing
    // process does not have to collect them.
    return CrashHandler::Install(CrashHandler::CrashFileName(), ErrorReport::CrashReportTail(systemLines()));
}

} // namespace Debugger
