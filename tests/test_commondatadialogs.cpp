#include "activities/UnActivityEditor.h"
#include "commondata/UnCommonDataCommands.h"
#include "commondata/UnDepartmentAdd.h"
#include "commondata/UnSubcontractorAdd.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/TestStore.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using CommonDataLists::TRow;

namespace {

// Stands in for an open activity editor and records what reaches its lists.
class TFakeEditor final : public QObject, public IActivityEditorLists
{
public:
    // Rows are kept unchanged and in order of arrival. Comparing a whole list therefore also
    // catches a row that was sent twice.
    void AddDepartment(const QStringList& row) override { AddedDepartments << row; }
    void AddSubcontractor(const QStringList& row) override { AddedSubcontractors << row; }
    // Not recorded, as no test here looks at it.
    void AddTom(const QString&) override {}
    void UpdateDepartment(const QStringList& row) override { UpdatedDepartments << row; }
    void UpdateSubcontractor(const QStringList& row) override { UpdatedSubcontractors << row; }

    // One list for each kind of row and each kind of news, so that an addition reported as a
    // change is noticed.
    QList<QStringList> AddedDepartments;
    QList<QStringList> AddedSubcontractors;
    QList<QStringList> UpdatedDepartments;
    QList<QStringList> UpdatedSubcontractors;
};

// Lets the data rows name a dialog; makeDialog() turns the value into the form.
enum class Dialog { Department, Subcontractor };
// The two ways are kept apart because a field may filter them differently: "D-1ä2ß3" in the
// postcode becomes "D123" typed but "D1ä2ß3" pasted.
enum class Input { Typed, Pasted };

// The client all tests work on, and the first part of the paths to its files.
const QString Client = QStringLiteral("Muster GmbH");

// Types each character as a key of its own.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        // Only the event's text carries the character, so umlauts and separators need no key code.
        // Sent straight to the field, it works on a form that was never shown and has no focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Takes the user's way through clipboard and shortcut, so that the field's own handling of a paste
// runs. It overwrites what the clipboard held.
void paste(QWidget* field, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Only tells the field that it lost the focus; the real focus does not move, so the form need not
// be visible.
void leave(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The field must be one of the three kinds asked for here; the last cast is used without a check.
QString textOf(QWidget* field)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(field)->toPlainText();
}

// Replaces the text in one go, without key events. A drop-down gets free text, which need not be
// one of its entries.
void setTextOf(QWidget* field, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->setEditText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else
        qobject_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

// Looks through the children at all depths and gives null when no widget has that name.
QWidget* field(QWidget* dialog, const QString& name)
{
    return dialog->findChild<QWidget*>(name);
}

// Goes through the button and not through accept(), so that the dialog's checks run as they do for
// a user.
void clickOK(QWidget* dialog)
{
    dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
}

// Runs `act` on the modal dialog the next command opens. A dialog still open afterwards is
// cancelled, so that a failed check cannot leave the test waiting.
void whenShown(const std::function<void(QDialog*)>& act, bool* ran)
{
    *ran = false;
    // A timer of zero fires as soon as an event loop runs, and the next one is that of the modal
    // dialog. So call this before the command, never after it. `act` is copied into the timer, but
    // `ran` is only a pointer and must live until the timer has fired.
    QTimer::singleShot(0, [act, ran] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a modal dialog the flag stays false, and the test's QVERIFY(ran) reports it.
        if (!dialog)
            return;
        *ran = true;
        // A QCOMPARE that fails in here only returns from `act`. Control comes back and the dialog
        // is closed all the same.
        act(dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The texts of all columns in order, the last one being the entry's id in the rows checked here. A
// null item gives an empty row, so a missing entry fails a comparison instead of crashing.
TRow rowOf(const QTreeWidgetItem* item)
{
    TRow row;
    for (int i = 0; item && i < item->columnCount(); ++i)
        row << item->text(i);
    return row;
}

// First column in the order shown, which lets a test check the sorting too.
QStringList captions(const QTreeWidget* tree)
{
    QStringList list;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        list << tree->topLevelItem(i)->text(0);
    return list;
}

// Whole captions only: "Hosting AG" must not find "Hosting AG Berlin". Null when there is none.
QTreeWidgetItem* itemWithCaption(QTreeWidget* tree, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// Each list has a toolbar of its own, so the list has to be named too. Null when the toolbar has
// no such action.
QAction* toolAction(TCommonDataPage* page, TCommonDataPage::TList list, const QString& objectName)
{
    for (QAction* action : page->ToolBar(list)->actions()) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

} // namespace

// The enums travel through the test table as QVariant, which needs them declared as metatypes. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Dialog)
Q_DECLARE_METATYPE(Input)

class TestCommonDataDialogs : public QObject
{
    Q_OBJECT

private:
    // In order of dependence for the first three; cleanup() sets the order in which they really
    // go.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    std::unique_ptr<TFakeEditor> FResp;
    std::unique_ptr<TFakeEditor> FPc;

    QString client() const { return FFolder->FilePath(Client); }

    // Made without a parent, so the returned pointer is the dialog's only owner.
    std::unique_ptr<QDialog> makeDialog(Dialog kind)
    {
        if (kind == Dialog::Department)
            return std::make_unique<TfrmDepartmentAdd>(nullptr, *FSession);
        return std::make_unique<TfrmSubcontractorAdd>(nullptr, *FSession);
    }

    // The commands are installed only after Initialize() has succeeded; otherwise the result is
    // null and the test stops at its QVERIFY. The session already has the client open from init().
    TfrmMain* openMain()
    {
        FMain = std::make_unique<TfrmMain>(*FSession);
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        if (!FMain->Initialize())
            return nullptr;
        InstallCommonDataCommands(*FMain, *FSession);
        return FMain.get();
    }

    QString iniValue(const QString& relative, const QString& section, const QString& key) const
    {
        TConfigFile ini(FFolder->FilePath(relative), TestStore::Mode(false));
        // This object is only there to read, so it must not save.
        ini.SetAutoSave(false);
        return ini.ReadString(section, key, QStringLiteral("<none>"));
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
    }
    void init()
    {
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("commondata"));
        FSession = std::make_unique<TSession>();
        // Tests that build a dialog without a main window need an open client as well.
        FFolder->OpenSession(*FSession, Client);
        // Stand-ins for an open editor of each side, connected as the editors connect.
        FResp = std::make_unique<TFakeEditor>();
        FPc = std::make_unique<TFakeEditor>();
        ConnectEditorLists(*FSession, sideResp, FResp.get(), FResp.get());
        ConnectEditorLists(*FSession, sideProcessor, FPc.get(), FPc.get());
    }
    void cleanup()
    {
        FMain.reset();
        FResp.reset();
        FPc.reset();
        FSession.reset();
        FFolder.reset();
        // A queued answer left over means that an expected warning did not appear.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // Each row names a dialog, a field, the way of input, the text put in and what the field must
    // hold afterwards.
    void inputFilters_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Input>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The department's name becomes part of a section name in the ini file, as in
        // "IT-Ida-Tech", and square brackets are what encloses such a name.
        QTest::newRow("department: square brackets typed")
            << Dialog::Department << QStringLiteral("edtDepartment") << Input::Typed
            << QStringLiteral("[Vertrieb] & Co.") << QStringLiteral("Vertrieb & Co.");
        QTest::newRow("title drop-down: square brackets typed")
            << Dialog::Department << QStringLiteral("cbTitle") << Input::Typed << QStringLiteral("[Xy]")
            << QStringLiteral("Xy");
        // The semicolon and the exclamation mark drop out, while the letters on both sides close
        // up.
        QTest::newRow("salutation drop-down: paste cleaned")
            << Dialog::Department << QStringLiteral("cbSalutation") << Input::Pasted << QStringLiteral("Fr;au!")
            << QStringLiteral("Frau");
        // Letters, dot, colon and slash go, but the blank after the colon stays, so the result
        // starts with a blank. The filter does not trim; that happens on leaving the field.
        QTest::newRow("phone: colon, slash and letters pasted")
            << Dialog::Department << QStringLiteral("edtPhone") << Input::Pasted
            << QStringLiteral("Tel.: +49 (0)30/1234-5") << QStringLiteral(" +49 (0)301234-5");
        QTest::newRow("fax: letters typed") << Dialog::Department << QStringLiteral("edtFax") << Input::Typed
                                            << QStringLiteral("030 x12") << QStringLiteral("030 12");
        QTest::newRow("mail: blank and comma typed") << Dialog::Department << QStringLiteral("edtMail") << Input::Typed
                                                     << QStringLiteral("a b,c@d.de") << QStringLiteral("abc@d.de");
        QTest::newRow("postcode: typed without umlauts")
            << Dialog::Subcontractor << QStringLiteral("edtZip") << Input::Typed << QStringLiteral("D-1ä2ß3")
            << QStringLiteral("D123");
        QTest::newRow("postcode: umlauts survive a paste")
            << Dialog::Subcontractor << QStringLiteral("edtZip") << Input::Pasted << QStringLiteral("D-1ä2ß3")
            << QStringLiteral("D1ä2ß3");
        // Semicolon, bar and percent sign go and the blank stays: "Druck; Versand|100%" becomes
        // "Druck Versand100".
        QTest::newRow("services: separators typed")
            << Dialog::Subcontractor << QStringLiteral("memService") << Input::Typed
            << QStringLiteral("Druck; Versand|100%") << QStringLiteral("Druck Versand100");
        // The break is dropped, not replaced by a blank, so the two words run together.
        QTest::newRow("services: pasted line breaks")
            << Dialog::Subcontractor << QStringLiteral("memService") << Input::Pasted
            << QStringLiteral("Druck\nVersand") << QStringLiteral("DruckVersand");
    }
    void inputFilters()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, field);
        QFETCH(Input, input);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto form = makeDialog(dialog);
        // The fetched string `field` hides the helper of the same name, hence the "::".
        QWidget* edit = ::field(form.get(), field);
        QVERIFY(edit);
        if (input == Input::Typed)
            typeText(edit, text);
        else
            paste(edit, text);
        // Compared before the field is left, so the result shows the filter alone, without any
        // trimming.
        QCOMPARE(textOf(edit), expected);
    }

    void enterInServicesAddsNoLineBreak()
    {
        TfrmSubcontractorAdd form(nullptr, *FSession);
        // Shown, because the check further down asks whether Enter has closed the form.
        form.show();
        QWidget* services = field(&form, QStringLiteral("memService"));
        typeText(services, QStringLiteral("Druck"));
        // Return and the keypad's Enter are two different keys, and both must be swallowed.
        QTest::keyClick(services, Qt::Key_Return);
        QTest::keyClick(services, Qt::Key_Enter);
        typeText(services, QStringLiteral("en"));
        QCOMPARE(textOf(services), QStringLiteral("Drucken"));
        QVERIFY(form.isVisible());
        // The name is empty, so an OK set off by Enter would have brought up a warning.
        QCOMPARE(MsgBox::ShownBoxes().size(), 0);
    }

    // Samples of the kinds of field: plain lines, an editable drop-down and the multi-line
    // services.
    void trimmedOnLeaving_data()
    {
        QTest::addColumn<Dialog>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("department") << Dialog::Department << QStringLiteral("edtDepartment");
        QTest::newRow("salutation drop-down") << Dialog::Department << QStringLiteral("cbSalutation");
        QTest::newRow("town") << Dialog::Subcontractor << QStringLiteral("edtTown");
        QTest::newRow("services") << Dialog::Subcontractor << QStringLiteral("memService");
    }
    void trimmedOnLeaving()
    {
        QFETCH(Dialog, dialog);
        QFETCH(QString, field);
        const auto form = makeDialog(dialog);
        QWidget* edit = ::field(form.get(), field);
        typeText(edit, QStringLiteral("  Mitte "));
        // Blanks must stay while the user is typing, or a second word could never be started. Only
        // leaving the field takes them off, at both ends.
        QCOMPARE(textOf(edit), QStringLiteral("  Mitte "));
        leave(edit);
        QCOMPARE(textOf(edit), QStringLiteral("Mitte"));
    }

    void limitsAndLists()
    {
        TfrmDepartmentAdd department(nullptr, *FSession);
        QCOMPARE(department.windowTitle(), QStringLiteral("Fachabteilung und Ansprechpartner anlegen"));
        auto* title = department.findChild<QComboBox*>(QStringLiteral("cbTitle"));
        QCOMPARE(title->count(), 24);
        // Index 13 is the fourteenth entry, as the list counts from 0.
        QCOMPARE(title->itemText(13), QStringLiteral("Dipl.-Ing."));
        // A new form starts without a title instead of with the first entry that would apply.
        QCOMPARE(title->currentText(), QString());
        QCOMPARE(title->lineEdit()->maxLength(), 25);
        QCOMPARE(department.findChild<QComboBox*>(QStringLiteral("cbSalutation"))->itemText(2),
                 QStringLiteral("Divers"));
        QCOMPARE(department.findChild<QLineEdit*>(QStringLiteral("edtMail"))->maxLength(), 50);

        TfrmSubcontractorAdd subcontractor(nullptr, *FSession);
        QCOMPARE(subcontractor.findChild<QLineEdit*>(QStringLiteral("edtZip"))->maxLength(), 10);
        QWidget* services = field(&subcontractor, QStringLiteral("memService"));
        // A QPlainTextEdit has no maximum length of its own, so the dialog has to keep the limit.
        // Of the 300 characters set, 250 remain, even though no key was pressed.
        setTextOf(services, QString(300, QLatin1Char('a')));
        QCOMPARE(textOf(services).size(), 250);
    }

    // An entry of "filled" reads "field=text". The rows also fix the order of the checks: with
    // nothing filled in, the department is asked for first.
    void departmentChecks_data()
    {
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList() << QStringLiteral("edtDepartment")
                                 << QStringLiteral("Geben Sie den Namen der Fachabeteilung ein!");
        // Three blanks count as empty, though the field was never left and so not trimmed that
        // way.
        QTest::newRow("blanks only") << QStringList{QStringLiteral("edtDepartment=   ")}
                                     << QStringLiteral("edtDepartment")
                                     << QStringLiteral("Geben Sie den Namen der Fachabeteilung ein!");
        QTest::newRow("last name but no first name")
            << QStringList{QStringLiteral("edtDepartment=IT"), QStringLiteral("edtLastName=Tech")}
            << QStringLiteral("edtFirstName") << QStringLiteral("Geben Sie den Vornamen des Ansprechpartners ein!");
        QTest::newRow("no last name") << QStringList{QStringLiteral("edtDepartment=IT"),
                                                     QStringLiteral("edtFirstName=Ida")}
                                      << QStringLiteral("edtLastName")
                                      << QStringLiteral("Geben Sie den Nachnamen des Ansprechpartners ein!");
    }
    void departmentChecks()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, marked);
        QFETCH(QString, message);
        // The file's bytes as they are before the attempt, to show that a refused save writes
        // nothing.
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        TfrmDepartmentAdd form(nullptr, *FSession);
        form.show();
        // Only the active window has a focus widget, and the focus is checked below.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Splits at the first "=": "edtDepartment=   " gives the field "edtDepartment" and a text
        // of three blanks.
        for (const QString& entry : filled)
            setTextOf(field(&form, entry.section(QLatin1Char('='), 0, 0)), entry.section(QLatin1Char('='), 1));
        // Has to be queued before the click, because the warning opens and is answered while the
        // click is still running.
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK(&form);

        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.caption, MsgBox::AppTitle);
        QCOMPARE(box.icon, MsgBox::Icon::Warning);
        QWidget* edit = field(&form, marked);
        QVERIFY(Marking::IsMarked(edit));
        // The field is marked and also has the focus, so the user can type the correction at once.
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(form.isVisible());
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), before);
        // The next change takes the yellow away.
        typeText(edit, QStringLiteral("x"));
        QVERIFY(!Marking::IsMarked(edit));
    }

    // A row either empties one field of a valid form or replaces the services. An empty "emptied"
    // or "service" leaves that part alone, and an empty message means that the form is accepted.
    void subcontractorChecks_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("message");
        QTest::newRow("name") << QStringLiteral("edtName") << QString() << QStringLiteral("edtName")
                              << QStringLiteral("Geben Sie den Namen des Subunternehmers ein!");
        QTest::newRow("street") << QStringLiteral("edtStreet") << QString() << QStringLiteral("edtStreet")
                                << QStringLiteral("Geben Sie eine Straße ein mit Hausnummer ein!");
        QTest::newRow("postcode") << QStringLiteral("edtZip") << QString() << QStringLiteral("edtZip")
                                  << QStringLiteral("Geben Sie eine Postleitzahl ein!");
        QTest::newRow("town") << QStringLiteral("edtTown") << QString() << QStringLiteral("edtTown")
                              << QStringLiteral("Geben Sie einen Ort ein!");
        QTest::newRow("country") << QStringLiteral("edtCountry") << QString() << QStringLiteral("edtCountry")
                                 << QStringLiteral("Geben Sie ein Land ein!");
        // The limit from both sides: "Webdesign" has 9 characters and is refused, "Webdesigns" has
        // 10 and passes.
        QTest::newRow("services of 9")
            << QString() << QStringLiteral("Webdesign") << QStringLiteral("memService")
            << QStringLiteral("Geben Sie die Verarbeitungstätigkeiten von personenbezogenen Daten an, die dieser "
                              "Subunternehmer in Ihrem Auftrag durchführt! Die Beschreibung der "
                              "Verarbeitungstätigkeiten muss mindestens 10 Zeichen lang sein!");
        QTest::newRow("services of 10") << QString() << QStringLiteral("Webdesigns") << QString() << QString();
    }
    void subcontractorChecks()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, service);
        QFETCH(QString, marked);
        QFETCH(QString, message);
        TfrmSubcontractorAdd form(nullptr, *FSession);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A complete form, so that the one field changed afterwards is the only reason for a
        // refusal. The contact is left out, and the accepted row shows that it is not required.
        const std::pair<const char*, const char*> values[] = {
            {"edtName", "Web AG"}, {"edtStreet", "Hauptstr. 1"},  {"edtZip", "10115"},
            {"edtTown", "Berlin"}, {"edtCountry", "Deutschland"}, {"memService", "Webdesign und Hosting"}};
        for (const auto& [name, text] : values)
            setTextOf(field(&form, QLatin1String(name)), QString::fromUtf8(text));
        if (!emptied.isEmpty())
            setTextOf(field(&form, emptied), QString());
        if (!service.isEmpty())
            setTextOf(field(&form, QStringLiteral("memService")), service);
        // Queued only when a warning is due; an unused answer would fail cleanup().
        if (!message.isEmpty())
            MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK(&form);

        if (message.isEmpty()) {
            QCOMPARE(form.result(), int(QDialog::Accepted));
            // The client has two subcontractors already, so the new one gets 3.
            QCOMPARE(form.Saved().Id, 3);
            QCOMPARE(MsgBox::ShownBoxes().size(), 0);
            return;
        }
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        // Exactly one warning, for the one field at fault.
        QCOMPARE(MsgBox::ShownBoxes().first().text, message);
        QWidget* edit = field(&form, marked);
        QVERIFY(Marking::IsMarked(edit));
        QCOMPARE(QApplication::focusWidget(), edit);
        QVERIFY(form.isVisible());
    }

    void newDepartmentFromTheMainWindow()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        TCommonDataPage* page = main->CommonDataPage();
        QTreeWidget* list = page->List(TCommonDataPage::lstDepartments);
        QAction* add = toolAction(page, TCommonDataPage::lstDepartments, QStringLiteral("toolbtnCoreDepartAdd"));
        QAction* edit = toolAction(page, TCommonDataPage::lstDepartments, QStringLiteral("toolbtnCoreDepartEdit"));
        QVERIFY(add && edit);
        QCOMPARE(add->text(), QStringLiteral("Neu"));
        QCOMPARE(add->toolTip(), QStringLiteral("Fachabteilung anlegen"));
        QCOMPARE(edit->toolTip(), QStringLiteral("Fachabteilung bearbeiten"));
        // Without a selected row there is nothing to edit, so the command must be off.
        list->clearSelection();
        QVERIFY(!edit->isEnabled());

        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Fachabteilung und Ansprechpartner anlegen"));
                QCOMPARE(dialog->focusWidget(), field(dialog, QStringLiteral("edtDepartment")));
                // The salutation stays empty, which the dialog accepts; it is the empty second
                // column in the row below.
                setTextOf(field(dialog, QStringLiteral("edtDepartment")), QStringLiteral("IT"));
                setTextOf(field(dialog, QStringLiteral("cbTitle")), QStringLiteral("Prof."));
                setTextOf(field(dialog, QStringLiteral("edtFirstName")), QStringLiteral("Ida"));
                setTextOf(field(dialog, QStringLiteral("edtLastName")), QStringLiteral("Tech"));
                clickOK(dialog);
            },
            &ran);
        // Does not return until the dialog is closed, so everything after it sees the finished
        // save.
        add->trigger();
        QVERIFY(ran);

        // Columns are department, salutation, title, first name, last name and id. Three
        // departments exist, so the new one is number 4.
        const TRow row{QStringLiteral("IT"),   QString(),          QStringLiteral("Prof."), QStringLiteral("Ida"),
                       QStringLiteral("Tech"), QStringLiteral("4")};
        // The new row is sorted in between "Buchhaltung" and "Personal" and not put at the end.
        QCOMPARE(captions(list), QStringList({QStringLiteral("Buchhaltung"), QStringLiteral("IT"),
                                              QStringLiteral("Personal"), QStringLiteral("Vertrieb")}));
        QCOMPARE(rowOf(list->currentItem()), row);
        QVERIFY(list->currentItem()->isSelected());
        QVERIFY(edit->isEnabled());
        QCOMPARE(FResp->AddedDepartments, QList<QStringList>{row});
        QVERIFY(FPc->AddedDepartments.isEmpty());
        // The section is named after department, first name and last name, joined by hyphens.
        QCOMPARE(iniValue(Client + QStringLiteral("/departments.ini"), QStringLiteral("IT-Ida-Tech"),
                          QStringLiteral("id")),
                 QStringLiteral("4"));
    }

    void duplicateKeepsTheDialogOpen()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        const QByteArray before = FFolder->ReadFile(Client + QStringLiteral("/departments.ini"));
        bool ran = false;
        bool stillOpen = false;
        whenShown(
            [&stillOpen](QDialog* dialog) {
                // The folder holds "Personal", "Erika", "Muster". Only the case differs here, so
                // case must not count when entries are compared.
                setTextOf(field(dialog, QStringLiteral("edtDepartment")), QStringLiteral("personal"));
                setTextOf(field(dialog, QStringLiteral("edtFirstName")), QStringLiteral("ERIKA"));
                setTextOf(field(dialog, QStringLiteral("edtLastName")), QStringLiteral("Muster"));
                MsgBox::QueueAnswer(MsgBox::Ok);
                clickOK(dialog);
                // Noted while the dialog is open, since it is closed by the time the command
                // returns.
                stillOpen = dialog->isVisible();
                dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            },
            &ran);
        // Called directly and not through the toolbar, because its return value matters: false
        // after the cancel that follows the refused save.
        QVERIFY(!CommonDataCommands::NewDepartment(*FSession, main));
        QVERIFY(ran);
        QVERIFY(stillOpen);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().text, QStringLiteral("Dieser Eintrag existiert bereits!"));
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Warning);
        // Neither the file, the list nor the editors may have taken anything from the refused
        // entry.
        QCOMPARE(FFolder->ReadFile(Client + QStringLiteral("/departments.ini")), before);
        QCOMPARE(main->CommonDataPage()->List(TCommonDataPage::lstDepartments)->topLevelItemCount(), 3);
        QVERIFY(FResp->AddedDepartments.isEmpty());
    }

    void editDepartmentByEnter()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        QTreeWidget* list = main->CommonDataPage()->List(TCommonDataPage::lstDepartments);
        list->setCurrentItem(itemWithCaption(list, QStringLiteral("Personal")));
        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Fachabteilung und Ansprechpartner bearbeiten"));
                // The dialog comes filled from the entry of the selected row.
                QCOMPARE(textOf(field(dialog, QStringLiteral("cbSalutation"))), QStringLiteral("Frau"));
                QCOMPARE(textOf(field(dialog, QStringLiteral("cbTitle"))), QStringLiteral("Dr."));
                // Phone and mail are not among the six columns of a row, so the dialog must get
                // them from the stored entry.
                QCOMPARE(textOf(field(dialog, QStringLiteral("edtPhone"))), QStringLiteral("030 1234-5"));
                QCOMPARE(textOf(field(dialog, QStringLiteral("edtMail"))), QStringLiteral("erika.muster@example.de"));
                setTextOf(field(dialog, QStringLiteral("edtDepartment")), QStringLiteral("Zentrale"));
                setTextOf(field(dialog, QStringLiteral("edtLastName")), QStringLiteral("Neumann"));
                clickOK(dialog);
            },
            &ran);
        // Return on the list opens the dialog for the current row and comes back once that is
        // closed.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(ran);

        // The id stays 1 although department and last name change; it is what identifies the
        // entry.
        const TRow row{QStringLiteral("Zentrale"), QStringLiteral("Frau"),    QStringLiteral("Dr."),
                       QStringLiteral("Erika"),    QStringLiteral("Neumann"), QStringLiteral("1")};
        // The renamed row moves from the middle to the end of the sorted list and is still the
        // current one.
        QCOMPARE(rowOf(list->currentItem()), row);
        QCOMPARE(captions(list),
                 QStringList({QStringLiteral("Buchhaltung"), QStringLiteral("Vertrieb"), QStringLiteral("Zentrale")}));
        QCOMPARE(FResp->UpdatedDepartments, QList<QStringList>{row});
        const QString file = Client + QStringLiteral("/departments.ini");
        // The section name is made from the fields, so the renamed entry needs a new section under
        // the same id, and the old one must be gone.
        QCOMPARE(iniValue(file, QStringLiteral("Zentrale-Erika-Neumann"), QStringLiteral("id")), QStringLiteral("1"));
        QCOMPARE(iniValue(file, QStringLiteral("Personal-Erika-Muster"), QStringLiteral("id")),
                 QStringLiteral("<none>"));
    }

    void editFromAnEditorUpdatesTheMatchingRow()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        QTreeWidget* list = main->CommonDataPage()->List(TCommonDataPage::lstDepartments);
        // The current row is deliberately another one than the row handed to the command.
        list->setCurrentItem(itemWithCaption(list, QStringLiteral("Buchhaltung")));
        // The texts are taken before the edit, as an editor would hold them in its own list.
        const TRow editorRow = rowOf(itemWithCaption(list, QStringLiteral("Vertrieb")));
        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                QCOMPARE(textOf(field(dialog, QStringLiteral("edtFirstName"))), QStringLiteral("Anna"));
                setTextOf(field(dialog, QStringLiteral("edtFirstName")), QStringLiteral("Anne"));
                clickOK(dialog);
            },
            &ran);
        // The row passed in, not the list's selection, decides what is edited; true means that it
        // was saved.
        QVERIFY(CommonDataCommands::EditDepartment(*FSession, main, editorRow));
        QVERIFY(ran);
        QCOMPARE(rowOf(itemWithCaption(list, QStringLiteral("Vertrieb"))),
                 TRow({QStringLiteral("Vertrieb"), QStringLiteral("Frau"), QString(), QStringLiteral("Anne"),
                       QStringLiteral("Alt"), QStringLiteral("3")}));
        // An update that followed the current row would have put "Anne" here.
        QCOMPARE(rowOf(itemWithCaption(list, QStringLiteral("Buchhaltung"))).value(3), QStringLiteral("Max"));
        // One edit gives one message to the editors, no matter where the command was started.
        QCOMPARE(FResp->UpdatedDepartments.size(), 1);
    }

    void renameSubcontractorByDoubleClick()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        TActivityGrid* grid = main->ProcessorPage()->Grid();
        QCOMPARE(grid->DataRowCount(), 2);
        QTreeWidget* list = main->CommonDataPage()->List(TCommonDataPage::lstSubcontractors);
        QTreeWidgetItem* item = itemWithCaption(list, QStringLiteral("Hosting AG"));
        // Made current as a real double click would do, since the signal alone does not select
        // anything.
        list->setCurrentItem(item);
        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Subunternehmer bearbeiten"));
                QCOMPARE(textOf(field(dialog, QStringLiteral("edtContact"))), QStringLiteral("Max Host"));
                QCOMPARE(textOf(field(dialog, QStringLiteral("memService"))),
                         QStringLiteral("Rechenzentrum und Serverbetrieb"));
                setTextOf(field(dialog, QStringLiteral("edtName")), QStringLiteral("Web GmbH"));
                clickOK(dialog);
            },
            &ran);
        // The signal is sent directly, without mouse events, and returns after the dialog has
        // closed.
        emit list->itemDoubleClicked(item, 0);
        QVERIFY(ran);

        // Columns are name, postcode, town, services and id. Only the name has changed.
        const TRow row{QStringLiteral("Web GmbH"), QStringLiteral("10115"), QStringLiteral("Berlin"),
                       QStringLiteral("Rechenzentrum und Serverbetrieb"), QStringLiteral("1")};
        QCOMPARE(rowOf(list->currentItem()), row);
        QCOMPARE(captions(list), QStringList({QStringLiteral("Hosting AG Berlin"), QStringLiteral("Web GmbH")}));
        QCOMPARE(FPc->UpdatedSubcontractors, QList<QStringList>{row});
        QVERIFY(FResp->UpdatedSubcontractors.isEmpty());
        const QString index = Client + QStringLiteral("/PROCS/avindex.ini");
        // Only the entry that equals the old name is replaced. "Hosting AG Berlin" starts with the
        // same words and has to stay.
        QCOMPARE(iniValue(index, QStringLiteral("1"), QStringLiteral("reci")),
                 QStringLiteral("Web GmbH, Hosting AG Berlin, Druckerei"));
        // The grid follows at once, without a reload. Row 2 names only "Hosting AG Berlin" and
        // keeps its text.
        QCOMPARE(grid->Cell(6, 1), QStringLiteral("Web GmbH, Hosting AG Berlin, Druckerei "));
        QCOMPARE(grid->Cell(6, 2), QStringLiteral("Hosting AG Berlin "));
    }

    void changedServicesLeaveTheIndexAlone()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        const QString index = Client + QStringLiteral("/PROCS/avindex.ini");
        // Kept as bytes, so that even a rewrite with the same meaning but another layout would be
        // noticed.
        const QByteArray before = FFolder->ReadFile(index);
        TCommonDataPage* page = main->CommonDataPage();
        QTreeWidget* list = page->List(TCommonDataPage::lstSubcontractors);
        list->setCurrentItem(itemWithCaption(list, QStringLiteral("Hosting AG")));
        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                setTextOf(field(dialog, QStringLiteral("memService")), QStringLiteral("Serverbetrieb"));
                clickOK(dialog);
            },
            &ran);
        // The third way to the dialog, besides Return and the double click: the button of the
        // list's toolbar, which needs the row selected above.
        toolAction(page, TCommonDataPage::lstSubcontractors, QStringLiteral("toolbtnCoreSubcontractorEdit"))->trigger();
        QVERIFY(ran);
        QCOMPARE(rowOf(list->currentItem()).value(3), QStringLiteral("Serverbetrieb"));
        // The index holds only names of subcontractors, so a change of services gives no reason to
        // touch it.
        QCOMPARE(FFolder->ReadFile(index), before);
        QCOMPARE(main->ProcessorPage()->Grid()->Cell(6, 1),
                 QStringLiteral("Hosting AG, Hosting AG Berlin, Druckerei "));
        // A subcontractor's section is named after name and services. New services therefore mean
        // a new section, while the id stays 1.
        QCOMPARE(iniValue(Client + QStringLiteral("/subcontractors.ini"), QStringLiteral("Hosting AG-Serverbetrieb"),
                          QStringLiteral("id")),
                 QStringLiteral("1"));
    }

    void newSubcontractorReachesTheProcessorEditor()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        bool ran = false;
        whenShown(
            [](QDialog* dialog) {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Subunternehmer anlegen"));
                // The form asks for all of these; a missing one would bring a warning and keep the
                // dialog open.
                setTextOf(field(dialog, QStringLiteral("edtName")), QStringLiteral("Druckerei"));
                setTextOf(field(dialog, QStringLiteral("edtStreet")), QStringLiteral("Papierweg 3"));
                setTextOf(field(dialog, QStringLiteral("edtZip")), QStringLiteral("20095"));
                setTextOf(field(dialog, QStringLiteral("edtTown")), QStringLiteral("Hamburg"));
                setTextOf(field(dialog, QStringLiteral("edtCountry")), QStringLiteral("Deutschland"));
                setTextOf(field(dialog, QStringLiteral("memService")), QStringLiteral("Druck und Versand"));
                clickOK(dialog);
            },
            &ran);
        // True only when the dialog was accepted and the entry saved.
        QVERIFY(CommonDataCommands::NewSubcontractor(*FSession, main));
        QVERIFY(ran);
        // Street and country were filled in but have no column. The id is 3, after the two
        // present.
        const TRow row{QStringLiteral("Druckerei"), QStringLiteral("20095"), QStringLiteral("Hamburg"),
                       QStringLiteral("Druck und Versand"), QStringLiteral("3")};
        QCOMPARE(FPc->AddedSubcontractors, QList<QStringList>{row});
        QVERIFY(FResp->AddedSubcontractors.isEmpty());
        QTreeWidget* list = main->CommonDataPage()->List(TCommonDataPage::lstSubcontractors);
        QCOMPARE(rowOf(list->currentItem()), row);
        // Sorted to the top, before the two "Hosting" entries, and made current there.
        QCOMPARE(list->indexOfTopLevelItem(list->currentItem()), 0);
    }
};

// As the class is declared in this source file, its moc output must be included after it.
QTEST_MAIN(TestCommonDataDialogs)
#include "test_commondatadialogs.moc"
