#pragma once

#include <QDialog>
#include <QStringList>

#include <exception>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Laufzeitdebugger": shows an error report and lets the user mail it to the maker's support.
// Created per error, modal; it reports and does not end the program.
class TfrmDebugger final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmDebugger)

public:
    static const QString FixedText;
    // The error box when the mail program did not take the report.
    static QString SendFailedText(const QString& mailbox, const QString& error);

    TfrmDebugger(QWidget* parent, const QStringList& report);

    QStringList Report() const { return FReport; }

    QLabel* imgIcon = nullptr;
    QLabel* lblText = nullptr;
    QPlainTextEdit* MemoReport = nullptr;
    QPushButton* btnPrivacy = nullptr;
    QPushButton* btnSend = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sendReport();

    QStringList FReport;
};

// How errors reach the report dialog.
namespace Debugger {

// The report of an error that no code handled (left-hand layout); `error` gives type and stack.
// Call it inside the handler or with a kept exception_ptr.
void ShowErrorReport(QWidget* parent, const QString& message, const std::exception_ptr& error);

// Shows a finished report modally.
void ShowReport(QWidget* parent, const QStringList& report);

// "Alle Fehler debuggen" for this run: every throw, caught or not, shows its report (right-hand
// layout) once the throw is over. True on success.
bool EnableHookDebugger();
bool DisableHoookDebugger();
bool HookDebuggerEnabled();

// At program start: the report a crash of the last run left is shown once, then the crash
// handler is installed for this run.
void ShowCrashReport(QWidget* parent);
bool InstallCrashHandler();

} // namespace Debugger
