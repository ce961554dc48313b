/*
 * Tests the way of an error from the throw to the user: the stack recorded for an exception, the
 * report built from it, the dialog that shows it and the mail that sends it. Small functions raise
 * known errors, and helpers turn them into report data or catch the modal dialog while it is open.
 * A second group covers crashes: a helper process dies from a signal, and this process then plays
 * the next program start and shows the report left behind. The hook, the handler for opening links
 * and the message box queue are global state, which is why cleanup resets them after every test.
 */
#include "platform/CallStackText.h"
#include "platform/CrashHandler.h"
#include "platform/Desktop.h"
#include "platform/ExceptionTracking.h"
#include "platform/SystemInfo.h"
#include "shell/ErrorReport.h"
#include "shell/UnDebugger.h"
#include "storage/Errors.h"
#include "support/FakeMailProgram.h"
#include "ui/Guard.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>
#include <vector>

// The functions that raise the errors of the tests; their names must show in the stack lines.
__attribute__((noinline)) void raiseKnownError()
{
    // The functions here are marked noinline, since an inlined function has no frame of its own
    // and its name would be missing from the stack. They also stand outside the anonymous
    // namespace and so have external linkage.
    throw EFileError(QStringLiteral("Die Datei \"kunden.ini\" kann nicht gelesen werden: Zugriff verweigert"),
                     QStringLiteral("kunden.ini"));
}

__attribute__((noinline)) int raiseLibraryError()
{
    // The library throws std::out_of_range from inside libstdc++.
    const std::vector<int> none;
    return none.at(3);
}

__attribute__((noinline)) void raiseRuntimeError()
{
    throw std::runtime_error("Laufzeitfehler");
}

__attribute__((noinline)) void raiseInteger()
{
    // No class and no message: reporting must also cope with a thrown value that does not derive
    // from std::exception.
    throw 42;
}

namespace {

// Fixed values in place of those of the running machine, so that the formatted lines can be
// compared in full everywhere.
TSystemInfo knownSystem()
{
    TSystemInfo s;
    s.ProductName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    s.MajorVersion = QStringLiteral("12");
    s.MinorVersion = QStringLiteral("-");
    s.Edition = QStringLiteral("-");
    s.CodeName = QStringLiteral("bookworm");
    s.Build = QStringLiteral("6.1.0-18-amd64");
    s.BuildLab = QStringLiteral("linux");
    s.BuildRevision = QStringLiteral("#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1");
    s.ServicePack = QStringLiteral("-");
    s.Beta = QStringLiteral("-");
    s.Architecture = QStringLiteral("x86_64 (ABI: x86_64-little_endian-lp64)");
    return s;
}

// The seven lines that SystemLines makes of knownSystem. The second one is the edition, which is
// "-" here, and the fourth joins build, lab and revision. The tests with fixed positions rely on
// there being seven.
const QStringList KnownSystemLines{
    "Debian GNU/Linux 12 (bookworm) (major: 12, minor: -)",
    "-",
    "Codename: bookworm",
    "Build: 6.1.0-18-amd64 (lab: linux, revison: #1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1)",
    "Service Pack: - (major: -, minor: -)",
    "Beta: -",
    "Processor Architecture: x86_64 (ABI: x86_64-little_endian-lp64)",
};

// Raises an error and turns it into report data the way the program's own handlers do. When
// nothing is thrown, the result is an empty TErrorInfo, and the checks of the caller fail on it.
ErrorReport::TErrorInfo caught(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (...) {
        // This has to happen inside the handler: the exception is the current one only until the
        // catch block ends.
        const ui::TReportedError error = ui::CurrentError();
        return ErrorReport::FromException(error.Error, error.Message);
    }
    return {};
}

// Runs `act` and returns the report of the report dialog it showed (closing it); empty when none.
QStringList reportShownBy(const std::function<void()>& act, int* dialogs = nullptr)
{
    // With several dialogs in a row, this keeps the report of the last one, while the count tells
    // how many there were.
    QStringList report;
    int count = 0;
    QTimer closer;
    // The dialog blocks `act` in its own event loop. A timer still fires there, so it looks every
    // 5 ms for the dialog that is active at that moment.
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The cast gives null for any other modal window and for none at all, so just the report
        // dialog is read and closed.
        if (auto* dialog = qobject_cast<TfrmDebugger*>(QApplication::activeModalWidget())) {
            report = dialog->Report();
            // The text on screen must be the report itself, line by line, because the user is to
            // see what would be sent.
            QCOMPARE(dialog->MemoReport->toPlainText(), report.join(QLatin1Char('\n')));
            ++count;
            // Ends the dialog's event loop; without it `act` would not return.
            dialog->reject();
        }
    });
    closer.start();
    act();
    closer.stop();
    if (dialogs)
        *dialogs = count;
    return report;
}

// Looks for a part of a line, case-sensitively. An empty list gives false, so a missing stack
// fails the checks that expect a name.
bool anyLineContains(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both names become part of the path of the crash file, which the crash test below
        // compares, so they have to be set before the first test.
        QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
        QCoreApplication::setApplicationName(QStringLiteral("Vellox"));
        // In test mode message boxes take their answers from a queue and are recorded instead of
        // waiting for a user.
        MsgBox::SetTestMode(true);
    }
    // Runs after each test and each data row, also after a failed one, so that a hook or handler
    // left behind does not reach the next.
    void cleanup()
    {
        // The return value is ignored: most tests have not switched the hook on, and the call then
        // just returns false.
        ExceptionTracking::DisableHoookDebugger();
        Desktop::SetOpenHandler(nullptr);
        // An answer left over means that an expected message box did not appear. The count is
        // taken before the queue is reset.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        MsgBox::ResetTestState();
    }

    // One error, two layouts: HookReport for errors seen by the hook, UnhandledReport for those
    // nobody handled.
    void reportLayouts_data()
    {
        QTest::addColumn<bool>("hook");
        QTest::newRow("unhandled error") << false;
        QTest::newRow("every error") << true;
    }
    void reportLayouts()
    {
        QFETCH(bool, hook);
        const ErrorReport::TErrorInfo error = caught(raiseKnownError);
        QCOMPARE(error.ClassName, QStringLiteral("EFileError"));
        // The pointer is tested first, as an error without a recorded stack has none to look into.
        QVERIFY(error.Stack && !error.Stack->empty());
        const QStringList stack = CallStackText::Lines(*error.Stack);
        QVERIFY(!stack.isEmpty());
        const QStringList system = ErrorReport::SystemLines(knownSystem());
        QCOMPARE(system, KnownSystemLines);
        const QString separator(95, QLatin1Char('-'));

        QStringList expected;
        if (hook) {
            // The address of the first stack line: where the error was raised.
            const QString address = stack.first().mid(1, stack.first().indexOf(QLatin1Char(']')) - 1);
            // The address stands between the brackets at the start of the line. For "[00AB12CD]
            // ..." the "]" is at position 9, so mid(1, 8) gives "00AB12CD". The next line asks for
            // upper-case digits.
            QVERIFY(address.size() >= 8);
            QCOMPARE(address, address.toUpper());
            expected << "FEHLER: EFileError on Address " + address << "QUELLE: App Exception" << separator
                     << "OPERATING SYSTEM" << KnownSystemLines << separator << "STACKTRACE"
                     << "Fehlerzurückverfolgung. Das ist der Inhalt im Stapelspeicher (Stack):";
        } else {
            // This layout shows the message instead of class and address, and puts an empty line
            // before and after the system lines.
            expected << "FEHLER"
                     << "Die Datei \"kunden.ini\" kann nicht gelesen werden: Zugriff verweigert" << separator
                     << "OPERATING SYSTEM"
                     << "" << KnownSystemLines << "" << separator << "STACKTRACE"
                     << "Fehlerzurückverfolgung. Das ist der aktuelle Inhalt im Stapelspeicher (Stack):";
        }
        expected << stack;
        const QStringList report = hook ? ErrorReport::HookReport(error, system, stack)
                                        : ErrorReport::UnhandledReport(error, system, stack);
        // The sizes are compared first, because at() below must not go past the end. Comparing
        // line by line then names the first line that differs.
        QCOMPARE(report.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(report.at(i), expected.at(i));
    }

    void withoutStackTheReportEndsAfterTheExplanation()
    {
        // A null exception pointer stands for an error without an exception object. The given
        // message must still arrive in the report.
        const ErrorReport::TErrorInfo error = ErrorReport::FromException(nullptr, QStringLiteral("Fehlertext"));
        const QStringList report = ErrorReport::UnhandledReport(error, KnownSystemLines, {});
        // Added up in the order of the report: heading, message and separator; the system heading;
        // an empty line; seven system lines; an empty line; a separator; the stack heading and the
        // explanation. That makes 16 lines, with nothing behind the explanation.
        QCOMPARE(report.size(), 3 + 1 + 1 + 7 + 1 + 1 + 2);
        QCOMPARE(report.at(1), QStringLiteral("Fehlertext"));
        QCOMPARE(report.last(), ErrorReport::UnhandledExplanation);
    }

    void libraryWordsAreTheDetails()
    {
        // A library's reason in its own words goes under the German message.
        std::exception_ptr error;
        // Throwing and catching is the way to get an exception_ptr with the real object in it. The
        // pointer keeps the exception alive after the handler has ended.
        try {
            throw EVelloxError(QStringLiteral("Die Datei ist kein ZIP-Archiv"), QStringLiteral("Not a zip archive"));
        } catch (...) {
            error = std::current_exception();
        }
        const ErrorReport::TErrorInfo info = ErrorReport::FromException(error, QStringLiteral(
                                                                                   "Die Datei ist kein ZIP-Archiv"));
        const QStringList report = ErrorReport::UnhandledReport(info, KnownSystemLines, {});
        // The details line comes between the message and the separator. Without such words it is
        // left out, as the previous test shows by its line count.
        QCOMPARE(report.mid(0, 4),
                 (QStringList{QStringLiteral("FEHLER"), QStringLiteral("Die Datei ist kein ZIP-Archiv"),
                              QStringLiteral("DETAILS: Not a zip archive"), ErrorReport::Separator}));
    }

    // The kind is an index into the array of raising functions in the test, so rows and array must
    // be kept in the same order.
    void stackLinesNameTheRaisingFunction_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("function");
        // clang-format off
        QTest::newRow("own error, stack of its constructor") << 0 << "EFileError" << "raiseKnownError";
        // Class names are expected readable and with their namespace, not in the mangled form of
        // the C++ runtime.
        QTest::newRow("thrown inside the C++ library") << 1 << "std::out_of_range" << "raiseLibraryError";
        QTest::newRow("other standard exception") << 2 << "std::runtime_error" << "raiseRuntimeError";
        // The type name must be found even for a plain value, where there is no object to ask.
        QTest::newRow("no exception class at all") << 3 << "int" << "raiseInteger";
        // clang-format on
    }
    void stackLinesNameTheRaisingFunction()
    {
        QFETCH(int, kind);
        QFETCH(QString, className);
        QFETCH(QString, function);
        const std::function<void()> raisers[] = {raiseKnownError, [] { raiseLibraryError(); }, raiseRuntimeError,
                                                 raiseInteger};
        const ErrorReport::TErrorInfo error = caught(raisers[kind]);
        QCOMPARE(error.ClassName, className);
        QVERIFY(error.Stack);
        const QStringList lines = CallStackText::Lines(*error.Stack);
        // On failure the whole stack is printed, since the missing name alone would not tell what
        // was recorded.
        QVERIFY2(anyLineContains(lines, function), qPrintable(lines.join(QLatin1Char('\n'))));
        // Each line names the module: this test program, for the test's own functions.
        QVERIFY(anyLineContains(lines, QStringLiteral("] test_errorreport: ")));
        // The caller must show up as well: the stack goes on beyond the function that threw.
        QVERIFY(anyLineContains(lines, QStringLiteral("stackLinesNameTheRaisingFunction")));
        // The recording itself is no part of the stack.
        QVERIFY(!anyLineContains(lines, QStringLiteral("ExceptionTracking::")));
        QVERIFY(!anyLineContains(lines, QStringLiteral("__cxa_throw")));
    }

    void notifierOnlyWhileSwitchedOn()
    {
        QList<ExceptionTracking::TNotice> notices;
        // The callback writes into a local list by reference, so the hook must be off again before
        // this function returns.
        QVERIFY(
            ExceptionTracking::EnableHookDebugger([&notices](const ExceptionTracking::TNotice& n) { notices << n; }));
        QVERIFY(ExceptionTracking::HookDebuggerEnabled());
        try {
            raiseKnownError();
        } catch (const EVelloxError&) {
            // handled by the program itself
        }
        // Never inside the throw: the notice comes with the event loop.
        QVERIFY(notices.isEmpty());
        // Lets the queued notice through. By now the exception has long been handled, so the
        // notice has to carry its own copy of class name and stack.
        QCoreApplication::processEvents();
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.first().ClassName, QStringLiteral("EFileError"));
        QVERIFY(anyLineContains(CallStackText::Lines(*notices.first().Stack), QStringLiteral("raiseKnownError")));

        // The first call switches the hook off and returns true; the second finds it off already
        // and returns false.
        QVERIFY(ExceptionTracking::DisableHoookDebugger());
        QVERIFY(!ExceptionTracking::DisableHoookDebugger());
        try {
            raiseKnownError();
        } catch (const EVelloxError&) {
        }
        QCoreApplication::processEvents();
        // Still the one notice from before: the second throw went unrecorded by the callback
        // although the events were processed again.
        QCOMPARE(notices.size(), 1);
    }

    // The same behaviour one level higher: Debugger connects the hook with the dialog, so even an
    // error the program has caught itself is shown.
    void notifierShowsTheReportOfACaughtError()
    {
        QVERIFY(Debugger::EnableHookDebugger());
        int dialogs = 0;
        const QStringList report = reportShownBy(
            [] {
                try {
                    raiseRuntimeError();
                } catch (const std::exception&) {
                }
                // The dialog opens in here, when the notice is delivered, and not at the throw.
                QCoreApplication::processEvents();
            },
            &dialogs);
        QCOMPARE(dialogs, 1);
        // The positions follow the hook layout: 0 to 3 are the error, its source, a separator and
        // the system heading, 4 to 10 the system lines, then a separator and the stack heading, 13
        // the explanation and 14 the first stack line. value() gives an empty text for a missing
        // line, so a short report fails the comparison instead of stopping the program.
        QVERIFY(report.value(0).startsWith(QStringLiteral("FEHLER: std::runtime_error on Address ")));
        QCOMPARE(report.value(1), QStringLiteral("QUELLE: App Exception"));
        QCOMPARE(report.value(3), QStringLiteral("OPERATING SYSTEM"));
        QCOMPARE(report.value(13), ErrorReport::HookExplanation);
        QVERIFY(anyLineContains(report.mid(14), QStringLiteral("raiseRuntimeError")));
        // The first stack line is where the error was raised, and the address of the first line.
        QVERIFY(report.value(14).startsWith(QLatin1Char('[') + report.value(0).section(QLatin1Char(' '), -1)
                                            + QLatin1Char(']')));

        QVERIFY(Debugger::DisableHoookDebugger());
        const QStringList none = reportShownBy(
            [] {
                try {
                    raiseRuntimeError();
                } catch (const std::exception&) {
                }
                QCoreApplication::processEvents();
                // Waits for several ticks of the 5 ms timer, so that a dialog opened late would
                // still be counted.
                QTest::qWait(30);
            },
            &dialogs);
        QCOMPARE(dialogs, 0);
        QVERIFY(none.isEmpty());
    }

    void reportDialog()
    {
        FakeMailProgram mailProgram;
        QList<QUrl> opened;
        // Records the address and reports success, so no browser opens during the test.
        Desktop::SetOpenHandler([&opened](const QUrl& url) {
            opened << url;
            return true;
        });
        QStringList report;
        try {
            raiseKnownError();
        } catch (...) {
            const ui::TReportedError error = ui::CurrentError();
            TfrmDebugger* shown = nullptr;
            // Queued before the dialog opens, because ShowErrorReport blocks until it is closed.
            // The zero timer then fires in the dialog's own event loop.
            QTimer::singleShot(0, [&] {
                shown = qobject_cast<TfrmDebugger*>(QApplication::activeModalWidget());
                QVERIFY(shown);
                QCOMPARE(shown->windowTitle(), QStringLiteral("Laufzeitdebugger"));
                // The constant has "\r\n" as line ends while the label has "\n", so the expected
                // text is converted before the comparison.
                QCOMPARE(shown->lblText->text(), QString(TfrmDebugger::FixedText).replace("\r\n", "\n"));
                QVERIFY(shown->MemoReport->isReadOnly());
                QCOMPARE(shown->btnPrivacy->text(), QStringLiteral("Datenschutz"));
                QCOMPARE(shown->btnSend->text(), QStringLiteral("Fehlerbericht senden"));
                QCOMPARE(shown->btnClose->text(), QStringLiteral("Schließen"));
                QVERIFY(shown->btnClose->isDefault());
                // Kept in a variable outside, since the dialog is gone by the time the mail is
                // compared with it.
                report = shown->Report();
                shown->btnPrivacy->click();
                QVERIFY(shown->isVisible());
                // Nothing else here closes the dialog. That ShowErrorReport returns at all shows
                // that a successful sending closes it, unlike the click on the privacy button.
                shown->btnSend->click();
            });
            Debugger::ShowErrorReport(nullptr, error.Message, error.Error);
        }
        QCOMPARE(report.value(0), QStringLiteral("FEHLER"));
        QCOMPARE(report.value(1),
                 QStringLiteral("Die Datei \"kunden.ini\" kann nicht gelesen werden: Zugriff verweigert"));
        QVERIFY(anyLineContains(report, QStringLiteral("raiseKnownError")));

        // One address from two clicks: the privacy page is opened as a link, while the mail goes
        // to the mail program without passing through this handler.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).toString(), QStringLiteral("https://www.norvane.de/datenschutz/"));
        // The report goes to the mail program as it is shown, to the support mailbox.
        QCOMPARE(mailProgram.Mails().size(), 1);
        const FakeMailProgram::TMail seen = mailProgram.Mails().first();
        QCOMPARE(seen.Options, QStringList{"--utf8"});
        QCOMPARE(seen.To, QStringLiteral("support@norvane.de"));
        QCOMPARE(seen.Subject, QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis Fehlerbericht"));
        // The mail body joins the lines with "\r\n", while the memo on screen joins them with
        // "\n".
        QCOMPARE(seen.Body, report.join(QStringLiteral("\r\n")));
    }

    // A mail program that does not take the report: the report stays on screen, with the reason.
    void reportMailRefused()
    {
        FakeMailProgram mailProgram;
        // The fake program ends with this code when it is called, which must be taken as a refusal
        // and lead to the reason expected below.
        mailProgram.SetExitCodes({3});
        MsgBox::ResetTestState();
        // The answer for the error box. If no box appeared, it would be left in the queue and
        // cleanup would fail.
        MsgBox::QueueAnswer(MsgBox::Ok);
        // The lines are passed in directly and the dialog is opened with show(), so the click
        // returns here and the state afterwards can be examined.
        TfrmDebugger dialog(nullptr, {QStringLiteral("FEHLER"), QStringLiteral("Test")});
        dialog.show();
        dialog.btnSend->click();
        QCOMPARE(mailProgram.Calls().size(), 1);
        QVERIFY(dialog.isVisible());
        // The button must be usable again, so that the user can try once more after setting up a
        // mail program.
        QVERIFY(dialog.btnSend->isEnabled());
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Error);
        QCOMPARE(MsgBox::ShownBoxes().first().text,
                 TfrmDebugger::SendFailedText(QStringLiteral("support@norvane.de"),
                                              QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das die E-Mail "
                                                             "übernehmen kann.")));
        // The text above is compared with the result of the same function that builds it. This
        // line makes sure on its own that the address is in there for sending the report by hand.
        QVERIFY(MsgBox::ShownBoxes().first().text.contains(QStringLiteral("\"support@norvane.de\"")));
    }

    void systemLinesOfThisPlatform()
    {
        const QStringList lines = ErrorReport::SystemLines(SystemInfo::Current());
        QCOMPARE(lines.size(), 7);
        // An unknown value has to appear as "-" or similar, since a blank line would look like the
        // gap between two parts of the report.
        for (const QString& line : lines)
            QVERIFY(!line.trimmed().isEmpty());
        QVERIFY(lines.at(3).startsWith(QStringLiteral("Build: ") + QSysInfo::kernelVersion()));
        QVERIFY(
            lines.at(6).startsWith(QStringLiteral("Processor Architecture: ") + QSysInfo::currentCpuArchitecture()));
    }

    // The text has the form of an os-release file: one KEY=value per line, the value with or
    // without double quotes.
    void osRelease_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // clang-format off
        QTest::newRow("quoted") << "NAME=\"Debian\"\nVERSION_CODENAME=bookworm\n" << "NAME" << "Debian";
        QTest::newRow("plain") << "NAME=\"Debian\"\nVERSION_CODENAME=bookworm\n" << "VERSION_CODENAME" << "bookworm";
        QTest::newRow("absent") << "NAME=Debian\n" << "VARIANT" << "";
        // The key must match up to the "=", so VERSION is not found in VERSION_ID. The result is
        // empty, just as for a missing key.
        QTest::newRow("prefix of another key") << "VERSION_ID=12\n" << "VERSION" << "";
        // clang-format on
    }
    void osRelease()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QCOMPARE(SystemInfo::OsReleaseValue(text, key), value);
    }

    // The first column is the argument for the helper program, where an empty one selects the null
    // pointer. The second is the signal that the report has to name.
    void crashLeavesAReportForTheNextStart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("signal");
        // clang-format off
        QTest::newRow("null pointer") << "" << "SIGSEGV";
        QTest::newRow("abort") << "abort" << "SIGABRT";
        // clang-format on
    }
    void crashLeavesAReportForTheNextStart()
    {
        QFETCH(QString, how);
        QFETCH(QString, signal);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The helper gets a data folder of its own, so the test neither finds nor overwrites a
        // crash file of the user.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        // Under the address sanitizer the program's own handler must get the signal.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        // Options that are already set are kept in front, joined by ":". "a=1" becomes
        // "a=1:handle_segv=0:allow_user_segv_handler=1"; with none set there is no leading colon.
        env.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + QLatin1Char(':'))
                                                       + QStringLiteral("handle_segv=0:allow_user_segv_handler=1"));
        QProcess helper;
        helper.setProcessEnvironment(env);
        // The path of the helper comes from the build as a macro. An empty `how` has to become an
        // empty argument list, not one empty argument.
        helper.start(QStringLiteral(VELLOX_CRASH_HELPER), how.isEmpty() ? QStringList() : QStringList{how});
        QVERIFY(helper.waitForFinished(30000));
        // Writing the report must not turn the crash into a normal exit: the process still has to
        // end by the signal.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        const QString crashFile = home.path() + QStringLiteral("/Norvane/Vellox/crash-report.txt");
        QVERIFY(QFileInfo::exists(crashFile));

        // The next start, with the same user folders.
        const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
        // This process now looks into the helper's folder, as a new start of the program by the
        // same user would.
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        // Puts the variable back when the function is left, also when a failed check returns
        // early.
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldHome); });
        QCOMPARE(CrashHandler::CrashFileName(), crashFile);
        int dialogs = 0;
        const QStringList report = reportShownBy([] { Debugger::ShowCrashReport(nullptr); }, &dialogs);
        QCOMPARE(dialogs, 1);
        QVERIFY2(report.value(0).startsWith(QStringLiteral("FEHLER: ") + signal + QStringLiteral(" on Address ")),
                 qPrintable(report.value(0)));
        QCOMPARE(report.value(1), QStringLiteral("QUELLE: Operation System Exception"));
        QCOMPARE(report.value(2), ErrorReport::Separator);
        QCOMPARE(report.value(3), QStringLiteral("OPERATING SYSTEM"));
        // The helper wrote these lines and this process works them out anew. Both run on the same
        // system, so they have to be equal.
        QCOMPARE(report.mid(4, 7), ErrorReport::SystemLines(SystemInfo::Current()));
        QCOMPARE(report.value(11), ErrorReport::Separator);
        QCOMPARE(report.value(12), QStringLiteral("STACKTRACE"));
        QCOMPARE(report.value(13), ErrorReport::HookExplanation);
        // The stack lines of a crash give the module and an offset in it, so the test looks for
        // the helper's name and not for a function.
        QVERIFY2(anyLineContains(report.mid(14), QStringLiteral("] vellox_crash_helper +0x")),
                 qPrintable(report.join(QLatin1Char('\n'))));

        // Shown once: the file is gone and the next start shows nothing.
        QVERIFY(!QFileInfo::exists(crashFile));
        reportShownBy([] { Debugger::ShowCrashReport(nullptr); }, &dialogs);
        QCOMPARE(dialogs, 0);
    }

    void crashFileIsReadWithCare()
    {
        QTemporaryDir dir;
        const QString crashFile = dir.filePath(QStringLiteral("crash-report.txt"));
        // No file is the normal case at a start and gives an empty list, not an error.
        QVERIFY(CrashHandler::TakeReport(crashFile).isEmpty());

        // A link is not followed; its target stays.
        const QString target = dir.filePath(QStringLiteral("fremd.txt"));
        {
            // The inner block closes the file at its end, so the text is on disk before the link
            // is made and read.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("geheim\n");
        }
        QVERIFY(QFile::link(target, crashFile));
        QVERIFY(CrashHandler::TakeReport(crashFile).isEmpty());
        QVERIFY(QFileInfo::exists(target));
        // The link itself is removed, which also clears the name for the next step.
        QVERIFY(!QFileInfo(crashFile).isSymLink());

        // A huge file is read up to its first MiB only.
        {
            QFile file(crashFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // With its line feed a line has 1024 bytes, so 4096 lines make 4 MiB. The first MiB
            // holds 1,048,576 / 1024 = 1024 whole lines, the number expected below.
            const QByteArray line(1023, 'x');
            for (int i = 0; i < 4096; ++i)
                file.write(line + '\n');
        }
        const QStringList lines = CrashHandler::TakeReport(crashFile);
        QCOMPARE(lines.size(), 1024);
        // The file is deleted even though most of it was not read; otherwise it would turn up
        // again at each start.
        QVERIFY(!QFileInfo::exists(crashFile));
    }
};

// Creates a QApplication, which the dialogs need. The moc file has to be included here because the
// test class is defined in this source file.
QTEST_MAIN(TestErrorReport)
#include "test_errorreport.moc"
