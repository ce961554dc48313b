/*
 * Drives the report dialog in send mode through its real controls and checks what reaches the
 * user, the disk and the mail program. Each test builds the dialog over a freshly made client
 * folder, and most then queue answers for the message boxes, press the send button and read the
 * results: files in the report and send folders, opened documents, recorded boxes and recorded
 * mails. The clock is set by hand, because file names carry the time and are compared literally.
 * Answers must be queued before the button is pressed, since the whole run, boxes included,
 * happens inside that call.
 */
#include "reports_support.h"
#include "send_support.h"

#include "pdf/HtmlToPDF.h"
#include "platform/Desktop.h"
#include "reports/PrintMessages.h"
#include "reports/ReportMail.h"
#include "reports/SupervisoryAuthorities.h"
#include "reports/UnPrint.h"
#include "support/FakeMailProgram.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace ReportsSupport;
using namespace SendSupport;

namespace {

// Finds a control by type and object name. A missing one ends the whole run through qFatal, so
// callers can use the pointer without a null check.
template <typename T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Typing characters that have no key of their own on a test keyboard (umlauts).
void typeText(QWidget* field, const QString& text)
{
    // Each character becomes a press and a release with an unknown key code, so only the event's
    // text says what was typed. sendEvent delivers at once and does not take the event over, which
    // is why the events can live on the stack and the field is up to date on return.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

const QString SenderBlock = QStringLiteral("Muster GmbH\nHauptstraße 1\n12345 Musterstadt");
// The name of an HTML report built while the clock stands at Moment; a test that moves the clock
// gets another name, as in questionDeclined().
const QString HtmlName = QStringLiteral("2026-03-05_14-07-09_report.html");

} // namespace

// The report dialog in send mode: the group "Senden", its checks, and the record handed to the
// mail program (a recording stand-in for xdg-email).
class TestSendDialog : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<FakeMailProgram> FMail;
    QStringList FOpened;

    // Opens the dialog for a complete report that is to be sent, with encryption off in the
    // settings and activity 1 selected. The caller owns the form and must keep it alive while it
    // uses pointers from child().
    std::unique_ptr<TfrmPrint> dialog(TSheduleType side = shtResp)
    {
        TPrintRequest r;
        r.Client = Client(*FFolder);
        r.Settings.EncryptFiles = false;
        r.PageCaption = side == shtResp ? QStringLiteral("Verantwortlicher") : QStringLiteral("Auftragsverarbeitung");
        r.Side = side;
        r.SelectedActivity = QStringLiteral("1");
        r.ClientName = ClientName;
        r.SenderBlock = SenderBlock;
        r.Mode = prComplete;
        r.Exec = pexSend;
        r.Version = Version;
        auto form = std::make_unique<TfrmPrint>(nullptr, r);
        form->show();
        // Key events and focus depend on an active window, so a check of focusWidget() would mean
        // nothing before this point.
        if (!QTest::qWaitForWindowActive(form.get()))
            qFatal("the dialog does not become active");
        return form;
    }

    QString sendFolder() const { return Client(*FFolder).SendFolder(); }
    QStringList archives() const { return QDir(sendFolder()).entryList(QDir::Files, QDir::Name); }
    QStringList reports() const { return QDir(Client(*FFolder).ReportsFolder()).entryList(QDir::Files, QDir::Name); }

    static void chooseAuthority(TfrmPrint* form, const QString& name)
    {
        QComboBox* names = child<QComboBox>(form, "cbSendName");
        // findText returns -1 for a name that is not in the list, and setCurrentIndex(-1) would
        // clear the choice instead of making one.
        const int index = names->findText(name);
        QVERIFY(index >= 0);
        names->setCurrentIndex(index);
    }

    // click() toggles the box and emits the signals of a real click, so the state is tested first:
    // a box already off would otherwise be switched on.
    static void untick(TfrmPrint* form, TReportBox box)
    {
        QCheckBox* check = form->findChild<QCheckBox*>(ReportSections::ObjectName(box));
        if (check->isChecked())
            check->click();
    }

    static void tick(TfrmPrint* form, TReportBox box)
    {
        QCheckBox* check = form->findChild<QCheckBox*>(ReportSections::ObjectName(box));
        if (!check->isChecked())
            check->click();
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
        // The handler notes the path and reports success. It is installed once for the whole run
        // and captures this, so it writes into the same FOpened that init() empties before each
        // test.
        Desktop::SetOpenHandler([this](const QUrl& url) {
            FOpened << url.toLocalFile();
            return true;
        });
    }
    void init()
    {
        // The clock stands still from here on, so the time stamps in file names are known. Two
        // files of one kind made without moving it would get the same stamp.
        Clock::SetFixed(Moment);
        FFolder = MakeClient();
        FMail = std::make_unique<FakeMailProgram>();
        FOpened.clear();
        MsgBox::ResetTestState();
    }
    void cleanup()
    {
        // An answer left over means that a box the test counted on never appeared. This fails the
        // test even when its own comparisons passed.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        FMail.reset();
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // Filled at show: the first authority and its address, the subject, and the letter with the
    // client's name and then the address block of the page shown.
    void fields()
    {
        auto form = dialog();
        QCOMPARE(child<QComboBox>(form.get(), "cbSendName")->currentText(),
                 QStringLiteral("Bundesbeauftragter für den Datenschutz"));
        QCOMPARE(child<QLineEdit>(form.get(), "editSendMail")->text(), QStringLiteral("poststelle@bfdi.bund.de"));
        QCOMPARE(child<QLineEdit>(form.get(), "editSendSubject")->text(),
                 QStringLiteral("Verarbeitungsverzeichnis der Muster GmbH"));
        // Splitting at the line feed keeps blank lines as empty entries, so a lost or doubled
        // blank line in the letter makes the two lists differ.
        const QStringList lines = child<QPlainTextEdit>(form.get(), "memoSendMessage")->toPlainText().split('\n');
        const QStringList expected{
            "Ihr Schreiben vom <Datum einfügen>",
            "- Aktenzeichen <hier einfügen>",
            "- Verarbeitungsverzeichnis der Muster GmbH",
            "",
            "",
            "Sehr geehrte Damen und Herren,",
            "",
            "wie mit o.g. Schreiben angefordert erhalten Sie in der Anlage das Verarbeitungsverzeichnis der Muster "
            "GmbH in gängig elektronischem Format.",
            "",
            "Fragen beantworten wir gerne.",
            "",
            "Mit freundlichen Grüßen",
            "",
            "Muster GmbH",
            "Hauptstraße 1",
            "12345 Musterstadt",
        };
        QCOMPARE(lines, expected);
        QComboBox* names = child<QComboBox>(form.get(), "cbSendName");
        QCOMPARE(names->count(), 18);
        for (int i = 0; i < names->count(); ++i)
            QCOMPARE(names->itemText(i), SupervisoryAuthorities::All().at(i).Name);
        QCOMPARE(names->lineEdit()->maxLength(), 250);
        QCOMPARE(child<QLineEdit>(form.get(), "editSendMail")->maxLength(), 250);
        QCOMPARE(child<QLineEdit>(form.get(), "editSendSubject")->maxLength(), 250);
    }

    // The group "Senden" stands right of the usual column in a dialog widened to 838 pixels, with
    // "Senden" and "Schließen" at the right edge.
    void layout()
    {
        auto form = dialog();
        QVERIFY(form->width() >= 838);
        QWidget* group = child<QGroupBox>(form.get(), "gbSend");
        QVERIFY(group->isVisible());
        // geometry() is relative to the parent widget, so comparing the two boxes has a meaning
        // only while they share one.
        QVERIFY(group->geometry().left() > child<QGroupBox>(form.get(), "gbOutput")->geometry().right());
        QPushButton* send = child<QPushButton>(form.get(), "btnPrint");
        QPushButton* close = child<QPushButton>(form.get(), "btnClose");
        QVERIFY(send->geometry().right() < close->geometry().left());
        // In a dialog 838 wide the button's right edge has to be at 809 or more: 838 - 809 = 29
        // passes, 838 - 808 = 30 does not.
        QVERIFY(form->width() - close->geometry().right() < 30);
    }

    // The recipient's name sets the address when it is one of the list's, in any case.
    void nameSetsAddress_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address");
        // clang-format off
        QTest::newRow("Saarland chosen") << "Landesbeauftragter Saarland" << ""
                                         << "poststelle@datenschutz.saarland.de";
        QTest::newRow("Bayern, private sector, chosen") << "Landesbeauftragter Bayern (privater Bereich)" << ""
                                                        << "poststelle@lda.bayern.de";
        QTest::newRow("Berlin typed in lower case") << "" << "landesbeauftragter berlin"
                                                    << "mailbox@datenschutz-berlin.de";
        // No entry matches this name, so the address set when the dialog opened stays.
        QTest::newRow("unknown name typed") << "" << "Datenschutzamt Bremerhaven" << "poststelle@bfdi.bund.de";
        // clang-format on
    }
    void nameSetsAddress()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, address);
        auto form = dialog();
        QComboBox* names = child<QComboBox>(form.get(), "cbSendName");
        if (!chosen.isEmpty()) {
            chooseAuthority(form.get(), chosen);
        } else {
            // The preset name is selected and deleted first, because keyClicks inserts at the
            // caret and would otherwise extend it.
            names->setFocus();
            names->lineEdit()->selectAll();
            QTest::keyClick(names, Qt::Key_Delete);
            QTest::keyClicks(names, typed);
            // Compared without regard to case, since an editable combo box completes
            // case-insensitively and may show the list's own spelling instead of the typed one.
            QCOMPARE(names->currentText().toLower(), typed.toLower());
        }
        QCOMPARE(child<QLineEdit>(form.get(), "editSendMail")->text(), address);
    }

    // Only the characters of an address can be typed or pasted; a paste keeps them in order and
    // puts the caret at the end.
    void addressFilter()
    {
        auto form = dialog();
        QLineEdit* mail = child<QLineEdit>(form.get(), "editSendMail");
        mail->setFocus();
        mail->clear();
        // Blanks, angle brackets, comma and semicolon are dropped; of the accented letters ä
        // passes and é does not. That leaves four of the ten characters.
        typeText(mail, QStringLiteral("a b<c>,ä;é"));
        QCOMPARE(mail->text(), QStringLiteral("abcä"));
        mail->clear();
        QApplication::clipboard()->setText(
            QStringLiteral(" Berlin: <mailbox@datenschutz-berlin.de>, Tel. 030 / 138890 Ü"));
        QTest::keyClick(mail, Qt::Key_V, Qt::ControlModifier);
        // The filter works by character and does not look for an address in the text: letters,
        // digits, dot, hyphen and @ survive, while blanks, colon, brackets, comma and slash go, so
        // the words around the address run together with it.
        QCOMPARE(mail->text(), QStringLiteral("Berlinmailbox@datenschutz-berlin.deTel.030138890Ü"));
        QCOMPARE(mail->cursorPosition(), mail->text().size());
    }

    // Leaving a field trims it.
    void trimOnLeaving()
    {
        auto form = dialog();
        QLineEdit* subject = child<QLineEdit>(form.get(), "editSendSubject");
        subject->setFocus();
        subject->setText(QStringLiteral("   "));
        child<QLineEdit>(form.get(), "editSendMail")->setFocus();
        QCOMPARE(subject->text(), QString());
    }

    // The send checks in their order: the first empty field is named, marked and focused, and
    // nothing is built.
    void checks_data()
    {
        // The first column names the controls to empty, the last one the control to be marked. The
        // entry "blank subject" is no control name but a code word that checks() turns into three
        // blanks. The rows with several fields fix the order: name before address, address before
        // message.
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("name") << QStringList{"cbSendName"} << PrintMessages::SendNoName << "cbSendName";
        QTest::newRow("address") << QStringList{"editSendMail"} << PrintMessages::SendNoAddress << "editSendMail";
        QTest::newRow("subject") << QStringList{"editSendSubject"} << PrintMessages::SendNoSubject << "editSendSubject";
        QTest::newRow("subject of three blanks")
            << QStringList{"blank subject"} << PrintMessages::SendNoSubject << "editSendSubject";
        QTest::newRow("message") << QStringList{"memoSendMessage"} << PrintMessages::SendNoMessage << "memoSendMessage";
        QTest::newRow("address before message")
            << QStringList{"memoSendMessage", "editSendMail"} << PrintMessages::SendNoAddress << "editSendMail";
        QTest::newRow("name first of all") << QStringList{"editSendSubject", "cbSendName", "editSendMail"}
                                           << PrintMessages::SendNoName << "cbSendName";
    }
    void checks()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        QFETCH(QString, field);
        auto form = dialog();
        // An entry without a branch of its own is taken as the name of a line edit. The message
        // gets blanks and a line break instead of nothing, so the check has to ignore white space
        // to count it as empty.
        for (const QString& name : emptied) {
            if (name == QLatin1String("cbSendName"))
                child<QComboBox>(form.get(), "cbSendName")->setEditText(QString());
            else if (name == QLatin1String("memoSendMessage"))
                child<QPlainTextEdit>(form.get(), "memoSendMessage")->setPlainText(QStringLiteral(" \n "));
            else if (name == QLatin1String("blank subject"))
                child<QLineEdit>(form.get(), "editSendSubject")->setText(QStringLiteral("   "));
            else
                form->findChild<QLineEdit*>(name)->clear();
        }
        // The button is pressed by Enter: no field is left before the checks.
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Return in a dialog presses its default button, so the checks and the warning box have
        // run when this call comes back.
        QTest::keyClick(form.get(), Qt::Key_Return);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown shown = MsgBox::ShownBoxes().first();
        QCOMPARE(shown.text, message);
        QCOMPARE(shown.icon, MsgBox::Icon::Warning);
        QCOMPARE(shown.caption, MsgBox::AppTitle);
        QWidget* marked = form->findChild<QWidget*>(field);
        QVERIFY(Marking::IsMarked(marked));
        // An editable combo box contains a line edit that may hold the focus, so a focus widget
        // whose parent is the marked control counts too.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused == marked || focused->parentWidget() == marked);
        QVERIFY(reports().isEmpty());
        QVERIFY(FMail->Calls().isEmpty());
        QVERIFY(form->isVisible());
        // The next change takes the colour away.
        QTest::keyClicks(focused, QStringLiteral("x"));
        QVERIFY(!Marking::IsMarked(marked));
    }

    // An HTML record goes as an archive: the report, and the risk pictures when an activity
    // section was printed; never an ".ini" file.
    void sendHtml_data()
    {
        // The ticked boxes are TReportBox values kept as plain integers; the entries are the full
        // content expected in the archive. The picture is expected for all activities as well as
        // for the selected one alone.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("only TOM Anlagen") << QList<int>{boxTOMs} << QStringList{"REPORTS/" + HtmlName};
        QTest::newRow("with Verarbeitungstätigkeiten") << QList<int>{boxGeneralForm, boxShedules, boxTOMs}
                                                       << QStringList{"PROCS/IMG/va-risk1.jpg", "REPORTS/" + HtmlName};
        QTest::newRow("only the selected activity")
            << QList<int>{boxShedule} << QStringList{"PROCS/IMG/va-risk1.jpg", "REPORTS/" + HtmlName};
    }
    void sendHtml()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QStringList, entries);
        auto form = dialog();
        // Every section box is set one way or the other, so the result does not depend on what the
        // dialog had ticked. The cast relies on the box values running from 0 to SectionBoxCount -
        // 1.
        for (int b = 0; b < SectionBoxCount; ++b)
            ticked.contains(b) ? tick(form.get(), TReportBox(b)) : untick(form.get(), TReportBox(b));
        child<QRadioButton>(form.get(), "rbHTML")->click();
        chooseAuthority(form.get(), QStringLiteral("Landesbeauftragter Saarland"));
        const QString letter = child<QPlainTextEdit>(form.get(), "memoSendMessage")->toPlainText();

        // Answers the question that follows once the report is built. click() returns only when
        // the whole send is over, so the checks below need no waiting.
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<QPushButton>(form.get(), "btnPrint")->click();

        const QString html = Client(*FFolder).ReportsFolder() + QLatin1Char('/') + HtmlName;
        QCOMPARE(FOpened, QStringList{html});
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown question = MsgBox::ShownBoxes().first();
        QCOMPARE(question.text, ReportMail::SendQuestion);
        QCOMPARE(question.icon, MsgBox::Icon::Question);
        QCOMPARE(question.buttons, MsgBox::Buttons(MsgBox::Yes | MsgBox::No));

        const QString archive = sendFolder() + QStringLiteral("/2026-03-05_14-07-09_report.zip");
        QCOMPARE(archives(), QStringList{"2026-03-05_14-07-09_report.zip"});
        QCOMPARE(EntriesByLibzip(archive), entries);
        QCOMPARE(EntriesByUnzip(archive), entries);
        QCOMPARE(FMail->Mails().size(), 1);
        const FakeMailProgram::TMail seen = FMail->Mails().first();
        // The outer parentheses keep the commas of the braced list from being read as separate
        // macro arguments.
        QCOMPARE(seen.Options, (QStringList{"--utf8", "--attach", archive}));
        QCOMPARE(seen.To, QStringLiteral("Landesbeauftragter Saarland <poststelle@datenschutz.saarland.de>"));
        QCOMPARE(seen.Subject, QStringLiteral("Verarbeitungsverzeichnis der Muster GmbH"));
        // The mail body ends its lines with CR LF where the text field has a bare LF. replace()
        // changes its string in place and letter is const, hence the copy.
        QCOMPARE(seen.Body, QString(letter).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
        // Handed over: the dialog has done its work.
        QVERIFY(form->Sent());
        QVERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
    }

    void sendPdf()
    {
        if (!THtmlToPDF::IsInstalled())
            QSKIP("the conversion library is not installed");
        auto form = dialog();
        QVERIFY(child<QRadioButton>(form.get(), "rbPDF")->isChecked());
        untick(form.get(), boxGeneralForm);
        untick(form.get(), boxShedules);
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<QPushButton>(form.get(), "btnPrint")->click();
        const QString pdf = Client(*FFolder).ReportsFolder() + QStringLiteral("/2026-03-05_14-07-09_report.pdf");
        QCOMPARE(FOpened, QStringList{pdf});
        // No archive: the PDF goes as it is, and its copy in "SEND" dates the submission.
        QCOMPARE(QDir(sendFolder()).entryList(QDir::Files), QStringList{"2026-03-05_14-07-09_report.pdf"});
        QCOMPARE(FMail->Mails().size(), 1);
        const FakeMailProgram::TMail seen = FMail->Mails().first();
        QCOMPARE(seen.Attachment, pdf);
        QCOMPARE(seen.To, QStringLiteral("Bundesbeauftragter für den Datenschutz <poststelle@bfdi.bund.de>"));
        QVERIFY(!form->isVisible());
    }

    // "Nein": nothing is sent, the dialog stays as it was, and a new run makes a new file.
    void questionDeclined()
    {
        auto form = dialog();
        child<QRadioButton>(form.get(), "rbHTML")->click();
        MsgBox::QueueAnswer(MsgBox::No);
        child<QPushButton>(form.get(), "btnPrint")->click();
        // The question comes after the report is written, so declining it keeps the report, while
        // the send folder is not even created.
        QCOMPARE(reports(), QStringList{HtmlName});
        QVERIFY(FMail->Calls().isEmpty());
        QVERIFY(!QFileInfo::exists(sendFolder()));
        QVERIFY(form->isVisible());
        QVERIFY(!form->Sent());
        QVERIFY(child<QGroupBox>(form.get(), "gbSend")->isEnabled());
        QVERIFY(child<QPushButton>(form.get(), "btnPrint")->isEnabled());

        // Five seconds later the stamp 14-07-09 becomes 14-07-14, which is how the second report
        // is told from the first.
        Clock::SetFixed(Moment.addSecs(5));
        MsgBox::QueueAnswer(MsgBox::No);
        child<QPushButton>(form.get(), "btnPrint")->click();
        QCOMPARE(reports(), (QStringList{HtmlName, "2026-03-05_14-07-14_report.html"}));
    }

    // A refused hand-over offers a retry; every retry packs a new archive, and success closes.
    void retryWritesNewArchive()
    {
        // The codes are used up one per call: the first hand-over ends with 3 and fails, the
        // second ends with 0 and succeeds.
        FMail->SetExitCodes({3, 0});
        // The line break at the end of this output must not reach the message box: the text
        // expected below has it in parentheses without the break.
        FMail->SetErrorOutput("xdg-email: no method available for opening 'mailto:...'\n");
        auto form = dialog();
        child<QRadioButton>(form.get(), "rbHTML")->click();
        // From here the clock moves on by itself, so the two archives get different stamps and
        // with them different names.
        Clock::SetStepping(Moment, 1000);
        // The answers are taken in the order they were queued: Yes for the question whether to
        // send, Retry for the error box.
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Retry);
        child<QPushButton>(form.get(), "btnPrint")->click();

        const QList<FakeMailProgram::TMail> mails = FMail->Mails();
        QCOMPARE(mails.size(), 2);
        const QString first = mails.at(0).Attachment;
        const QString second = mails.at(1).Attachment;
        QVERIFY(first != second);
        // archives() sorts by name, and the stamp runs from the year down to the second, so the
        // older archive comes first.
        QCOMPARE(archives(), (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()}));
        for (const QString& archive : {first, second})
            QCOMPARE(EntriesByLibzip(archive).value(0), QStringLiteral("PROCS/IMG/va-risk1.jpg"));

        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        const MsgBox::Shown retry = MsgBox::ShownBoxes().at(1);
        QCOMPARE(retry.icon, MsgBox::Icon::Error);
        QCOMPARE(retry.buttons, MsgBox::Buttons(MsgBox::Retry | MsgBox::Cancel));
        // The box names the archive of the failed attempt, not the one written for the retry.
        QCOMPARE(retry.text,
                 ReportMail::RetryText(first, QStringLiteral("Es ist kein E-Mail-Programm eingerichtet, das die "
                                                             "E-Mail übernehmen kann. (xdg-email: no method "
                                                             "available for opening 'mailto:...')")));
        QVERIFY(form->Sent());
        QVERIFY(!form->isVisible());
    }

    // Cancel in the retry box: the dialog stays open with its fields, the archive stays in "SEND".
    void retryCancelled_data()
    {
        QTest::addColumn<bool>("programMissing");
        QTest::addColumn<QString>("error");
        QTest::newRow("mail program refuses") << false << "Das E-Mail-Programm hat die E-Mail nicht übernommen.";
        QTest::newRow("xdg-email missing") << true
                                           << "Das Programm \"xdg-email\" wurde nicht gefunden. Installieren Sie das "
                                              "Paket \"xdg-utils\", das die E-Mail an Ihr E-Mail-Programm übergibt.";
    }
    void retryCancelled()
    {
        QFETCH(bool, programMissing);
        QFETCH(QString, error);
        // The exit code matters only for the first row; once the program is removed there is
        // nothing left to return it.
        FMail->SetExitCodes({4});
        if (programMissing)
            FMail->Remove();
        auto form = dialog();
        child<QRadioButton>(form.get(), "rbHTML")->click();
        chooseAuthority(form.get(), QStringLiteral("Landesbeauftragter Hessen"));
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Cancel);
        child<QPushButton>(form.get(), "btnPrint")->click();
        const QString archive = sendFolder() + QStringLiteral("/2026-03-05_14-07-09_report.zip");
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QCOMPARE(MsgBox::ShownBoxes().at(1).text, ReportMail::RetryText(archive, error));
        // The archive was written before the hand-over was tried, so it remains on disk and the
        // dialog still knows its path.
        QCOMPARE(form->LastAttachment(), archive);
        QVERIFY(QFileInfo(archive).isFile());
        QVERIFY(form->isVisible());
        QVERIFY(!form->Sent());
        QVERIFY(child<QGroupBox>(form.get(), "gbSend")->isEnabled());
        QCOMPARE(child<QComboBox>(form.get(), "cbSendName")->currentText(),
                 QStringLiteral("Landesbeauftragter Hessen"));
        QCOMPARE(child<QLineEdit>(form.get(), "editSendMail")->text(),
                 QStringLiteral("poststelle@datenschutz.hessen.de"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc output follows because the
// class is declared in this source file, not in a header.
QTEST_MAIN(TestSendDialog)
#include "test_senddialog.moc"
