/*
 * Drives the dialog for a new processor activity through its widgets and compares message boxes,
 * the INI files of the client and the main window's grid with expected values. init() builds a new
 * data folder, session, failing disk and fixed clock for each run; open() shows the editor,
 * fillValid() gives it contents that pass the checks, and a test then alters what it is about
 * before clickOK(). Answers for message boxes must be queued before the action that shows them.
 * cleanup() tears the objects down in dependency order and fails a test that left queued answers
 * unused.
 */
#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnListSection.h"
#include "commondata/UnSubcontractorAdd.h"
#include "editor_support.h"
#include "platform/Clock.h"
#include "processor/UnPCProcAdd.h"
#include "processor/UnPCProcEdit.h"
#include "processor/UnProcessorCommands.h"
#include "session/Session.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"
#include "storage/ClientFiles.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "ui/Gui.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTimeEdit>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace EditorTest;
using EditorRules::TCheck;

// addColumn() and QFETCH carry TCheck through Qt's meta-type system, which this registration
// serves. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(EditorRules::TCheck)

namespace {
// The name is also the client's folder below the fixture's data folder, so client(), procs() and
// categories() build their paths from it.
const QString Client = QStringLiteral("Muster GmbH");
// init() fixes the clock to this moment, which makes dates predictable: the start field shows it,
// and a saved activity holds it as "02.03.2026 09:15:00".
const QDateTime Now(QDate(2026, 3, 2), QTime(9, 15, 0));
// fillValid() ticks this caption and the NoDeadline case unticks it again; one constant keeps both
// on the same row.
const QString Deadline = QStringLiteral("nach Beendigung des Auftrags");

// Every file below `folder` with a hash of its contents.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // Keyed by path, so comparing two maps reveals added and removed files as well as changed
    // contents. A file that cannot be opened gets no entry, and a new empty folder goes unnoticed
    // because only files are listed.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(path, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

} // namespace

class TestPCProcAdd : public QObject
{
    Q_OBJECT

private:
    // The session works on files in this folder, so the folder has to outlive it. cleanup() resets
    // it last for that reason.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::shared_ptr<TFullDisk> FDisk;
    std::unique_ptr<TfrmMain> FMain;
    // A QPointer turns null when the dialog is destroyed. A test may therefore delete the editor
    // itself, and the delete in cleanup() then acts on null, which does nothing.
    QPointer<TfrmPCProcAdd> FEditor;

    QString client() const { return FFolder->FilePath(Client); }
    QString procs(const QString& name) const { return FFolder->FilePath(Client + QStringLiteral("/PROCS/") + name); }
    QString categories() const { return FFolder->FilePath(Client + QStringLiteral("/categories.ini")); }

    TfrmMain* openMain()
    {
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Set before Initialize(), so that a dialog requested during startup ends in this empty
        // handler instead of waiting for input.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        return FMain->Initialize() ? FMain.get() : nullptr;
    }

    // With a main window, that window shows the saved rows.
    TfrmPCProcAdd* open(TfrmMain* = nullptr)
    {
        FEditor = new TfrmPCProcAdd(nullptr, *FSession);
        FEditor->show();
        // An active window is needed before focus can be tested: checks() reads
        // QApplication::focusWidget(), which is null while no window of the application is active.
        // On a timeout the result is null and the caller's QVERIFY stops the test.
        return QTest::qWaitForWindowActive(FEditor) ? FEditor.data() : nullptr;
    }

    // Every check passes; the focus rests on "Abbrechen" so that no field's clean-up interferes.
    void fillValid(const QString& name = QStringLiteral("Lohnbuchhaltung"))
    {
        child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(name);
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->setFocus();
        // One ticked row satisfies each required list. The client text keeps its preset, the
        // transfer box stays off, and software and subcontractors stay empty, which the editor
        // accepts. The captions have to exist as rows in the fixture or in the initial lists.
        tick(list(FEditor, QStringLiteral("Computing")), QStringLiteral("Lohn-, Gehalts- und Bezügeabrechnung"));
        tick(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Mitarbeiter"));
        tick(list(FEditor, QStringLiteral("CatNormal")), QStringLiteral("Bankverbindungen"));
        tick(list(FEditor, QStringLiteral("Deadline")), Deadline);
        tick(list(FEditor, QStringLiteral("TOM")), QStringLiteral("AV KUNDEN"));
    }

    // click() calls the connected slots directly, so the save attempt and its message boxes are
    // over when this returns. Tests can read files and results on the next line.
    void clickOK() { child<QPushButton>(FEditor, QStringLiteral("btnOK"))->click(); }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
    }
    // QtTest calls this before each test function and again before each data row, so rows of
    // checks() or acceptedNames() cannot see each other's saved files. Resetting the message boxes
    // first lets ShownBoxes() count from zero.
    void init()
    {
        MsgBox::ResetTestState();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("processor"));
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, Client);
        FDisk = TFullDisk::In(*FSession);
        Clock::SetFixed(Now);
    }
    void cleanup()
    {
        // The editor and the main window were both built on a reference to the session, so they go
        // first. The session goes before the disk and the folder it was working with.
        delete FEditor;
        FMain.reset();
        FSession.reset();
        Clock::SetFixed(QDateTime());
        FDisk.reset();
        FFolder.reset();
        // Catches a box that was expected but never shown: its queued answer would still be
        // pending here, even if the test itself noticed nothing.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // Pins down the untouched state of a new editor: defaults, list contents and their order, and
    // which controls are disabled. The other tests build on these values, for example the number 5
    // and the preset client text.
    void opening()
    {
        QVERIFY(open());
        QCOMPARE(FEditor->windowTitle(), QStringLiteral("Neue Auftragsverarbeitung"));
        QVERIFY(PageFillsEditor(FEditor));
        QCOMPARE(child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->text(), QStringLiteral("Vertrag"));
        // The fixture's index has its "ids" at 4, as failedSaves() reads it, and the next activity
        // gets the number after that.
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QStringLiteral("5"));
        QCOMPARE(child<QDateTimeEdit>(FEditor, QStringLiteral("dtpStart"))->dateTime(), Now);
        QVERIFY(!child<QDateTimeEdit>(FEditor, QStringLiteral("dtpChanged"))->isEnabled());
        auto* clientText = child<QPlainTextEdit>(FEditor, QStringLiteral("memResponsible"));
        QCOMPARE(clientText->toPlainText().split(QLatin1Char('\n')),
                 (QStringList{"Name", "Straße", "Postleitzahl Ort", "Telefon", "", "E-Mail-Adresse",
                              "Internet-Adresse"}));

        // "computing" is missing from categories.ini: the initial list, sorted.
        const QStringList computing = list(FEditor, QStringLiteral("Computing"))->Captions();
        QCOMPARE(computing.first(), QStringLiteral("Aktenvernichtung"));
        QVERIFY(computing.contains(QStringLiteral("Webhosting")));
        QCOMPARE(list(FEditor, QStringLiteral("Victims"))->Captions(),
                 (QStringList{"Kunden", "Mitarbeiter", "Patienten"}));
        QCOMPARE(list(FEditor, QStringLiteral("TransferLaw"))->Captions(),
                 (QStringList{"Angemessenheitsbeschluss der Europäischen Kommission", "Standardvertragsklauseln"}));
        TCheckListView* software = list(FEditor, QStringLiteral("Software"));
        // Columns() leaves out the caption in column 0. Its first three values are read, change
        // and delete, the fifth is the standard provision and the sixth the cloud one, so a fresh
        // row has the three rights and standard.
        QCOMPARE(software->Captions(), (QStringList{"DATEV", "Microsoft Office"}));
        QCOMPARE(software->Columns(software->topLevelItem(0)), (QStringList{"x", "x", "x", "", "x", ""}));
        TCheckListView* subcontractors = list(FEditor, QStringLiteral("Subcontractor"));
        QCOMPARE(subcontractors->Captions(), (QStringList{"Hosting AG", "Hosting AG Berlin"}));
        // The last column holds the subcontractor's id. The activity file stores this id and not
        // the name, so renaming a subcontractor does not break the reference.
        QCOMPARE(subcontractors->Columns(subcontractors->topLevelItem(1)),
                 (QStringList{"10117", "Berlin", "Datensicherung im Rechenzentrum", "2"}));
        QCOMPARE(list(FEditor, QStringLiteral("TOM"))->Captions(), QStringList{"AV KUNDEN"});
        // Suggestions only offer rows: a new activity starts with none of them ticked, in
        // whichever list of the editor they stand.
        for (TCheckListView* view : FEditor->findChildren<TCheckListView*>()) {
            for (const TListEntry& entry : view->List().Items)
                QVERIFY2(!entry.Checked, qPrintable(entry.Caption));
        }
        QVERIFY(!child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->isChecked());
        QVERIFY(!child<QWidget>(FEditor, QStringLiteral("memTransferDesc"))->isEnabled());
        QVERIFY(!list(FEditor, QStringLiteral("TransferLaw"))->isEnabled());
        // News about attachments carries a kind. This editor has to react to tkAV and ignore tkVA,
        // otherwise attachments of the other side would appear in its TOM list.
        QVERIFY(takesTomNews(*FSession, FEditor, TTomKind::tkAV));
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkVA));
    }

    // The first processor activity of a client creates the index and the activity file.
    void firstActivity()
    {
        // Removing the index along with the activity files makes the client look as if it had no
        // processor activity yet. A failed removal stops the test, since leftovers would change
        // the number given out below.
        for (const char* name : {"avindex.ini", "av2.ini", "av4.ini"})
            QVERIFY(QFile::remove(procs(QLatin1String(name))));
        FSession->SetClient(Client); // the session reads the client as it now is
        QVERIFY(open());
        QCOMPARE(child<QLabel>(FEditor, QStringLiteral("lblProcId"))->text(), QStringLiteral("1"));
        fillValid();
        child<QPlainTextEdit>(FEditor, QStringLiteral("memResponsible"))
            ->setPlainText(QStringLiteral("Kunde AG\nKundenweg 1"));
        clickOK();
        QCOMPARE(MsgBox::ShownBoxes().size(), 0);
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));

        const QString file = procs(QStringLiteral("av1.ini"));
        QCOMPARE(value(file, "FILE", "version"), QStringLiteral("1"));
        QCOMPARE(keysOf(file, QStringLiteral("VERSION1")).last(), QStringLiteral("toms"));
        QCOMPARE(value(file, "VERSION1", "process_name"), QStringLiteral("Lohnbuchhaltung"));
        QCOMPARE(value(file, "VERSION1", "process_start"), QStringLiteral("02.03.2026 09:15:00"));
        // The memo separates lines with "\n", while the file value holds "\r\n". The comparison
        // has to use the stored form.
        QCOMPARE(value(file, "VERSION1", "responsible"), QStringLiteral("Kunde AG\r\nKundenweg 1"));
        // Each ticked caption is closed with "|", the last one included, so one entry gives one
        // trailing separator. A list without ticks gives an empty value, as cat_special shows.
        QCOMPARE(value(file, "VERSION1", "purpose"), QStringLiteral("Lohn-, Gehalts- und Bezügeabrechnung|"));
        QCOMPARE(value(file, "VERSION1", "cat_special"), QString());
        QCOMPARE(value(file, "VERSION1", "subcontractors"), QString());
        QCOMPARE(value(file, "VERSION1", "toms"), QStringLiteral("AV KUNDEN|"));
        QCOMPARE(value(file, "VERSION1", "risk_total"), QStringLiteral("<none>"));

        const QString index = procs(QStringLiteral("avindex.ini"));
        QCOMPARE(value(index, "FILE", "ids"), QStringLiteral("1"));
        QCOMPARE(value(index, "1", "state"), QStringLiteral("active"));
        QCOMPARE(value(index, "1", "agent"), QStringLiteral("Kunde AG\r\nKundenweg 1"));
        // The index holds text for display: entries are joined with ", " and have no closing
        // separator, unlike the "|" form in the activity file.
        QCOMPARE(value(index, "1", "cat"), QStringLiteral("Bankverbindungen"));
        QCOMPARE(value(index, "1", "reci"), QString());
        QCOMPARE(value(index, "1", "risk_total"), QStringLiteral("<none>"));

        // The seven lists with all their rows; the missing "computing" was backed up as its
        // initial list.
        QCOMPARE(value(categories(), "CATEGORIES-BACKUP", "computing"), ClientFiles::InitialCategory("computing"));
        QVERIFY(value(categories(), "CATEGORIES", "computing")
                    .startsWith(QStringLiteral("Aktenvernichtung|Amtsärztliche")));
        // The backup section receives the list as it was before the save, here in its unsorted
        // order, while CATEGORIES receives the rows as the editor showed them.
        QCOMPARE(value(categories(), "CATEGORIES-BACKUP", "software_av"), QStringLiteral("Microsoft Office|DATEV|"));
        QCOMPARE(value(categories(), "CATEGORIES", "software_av"), QStringLiteral("DATEV|Microsoft Office|"));
        QCOMPARE(value(categories(), "CATEGORIES", "victim_people_av"),
                 QStringLiteral("Kunden|Mitarbeiter|Patienten|"));
        // The key without "_av" is a separate list. It keeps its unsorted order, which shows that
        // this save wrote only to the "_av" key beside it.
        QCOMPARE(value(categories(), "CATEGORIES", "victim_people"), QStringLiteral("Mitarbeiter|Kunden|"));
        // One completed save raises the version of categories.ini from 1 to 2. failedSaves() uses
        // the same number to show that this file was not reached.
        QCOMPARE(value(categories(), "FILE", "version"), QStringLiteral("2"));
    }

    // Specials follow the normal categories in "cat"; ticked subcontractors give ids and names.
    void catAndSubcontractors()
    {
        QVERIFY(open());
        fillValid();
        // The rows are ticked against their order in the list, both here and for the
        // subcontractors. The expected values follow the list order, so the order of clicking must
        // not matter.
        tick(list(FEditor, QStringLiteral("CatSpecial")), QStringLiteral("Gesundheitsdaten"));
        tick(list(FEditor, QStringLiteral("CatSpecial")), QStringLiteral("Genetische Daten"));
        tick(list(FEditor, QStringLiteral("Subcontractor")), QStringLiteral("Hosting AG Berlin"));
        tick(list(FEditor, QStringLiteral("Subcontractor")), QStringLiteral("Hosting AG"));
        clickOK();
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));
        const QString index = procs(QStringLiteral("avindex.ini"));
        QCOMPARE(value(index, "FILE", "ids"), QStringLiteral("5"));
        QCOMPARE(value(index, "5", "cat"), QStringLiteral("Bankverbindungen, Genetische Daten, Gesundheitsdaten"));
        QCOMPARE(value(index, "5", "reci"), QStringLiteral("Hosting AG, Hosting AG Berlin"));
        // Both subcontractors are stored by id, each closed with "|": ids 1 and 2 give "1|2|",
        // while "reci" in the index spells out the names.
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "VERSION1", "subcontractors"), QStringLiteral("1|2|"));
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "VERSION1", "cat_special"),
                 QStringLiteral("Genetische Daten|Gesundheitsdaten|"));
    }

    void checks_data()
    {
        QTest::addColumn<TCheck>("check");
        // Object name of the control that has to be marked and focused. Lists are named by their
        // view, "ListView" plus the suffix that list() takes.
        QTest::addColumn<QString>("marked");
        QTest::newRow("name empty") << TCheck::NameEmpty << QStringLiteral("edtProcess");
        QTest::newRow("name taken") << TCheck::NameTaken << QStringLiteral("edtProcess");
        QTest::newRow("client text") << TCheck::NoClient << QStringLiteral("memResponsible");
        QTest::newRow("computing") << TCheck::NoComputing << QStringLiteral("ListViewComputing");
        QTest::newRow("victims") << TCheck::NoVictims << QStringLiteral("ListViewVictims");
        QTest::newRow("personal data") << TCheck::NoCatNormal << QStringLiteral("ListViewCatNormal");
        QTest::newRow("transfer description") << TCheck::NoTransferDesc << QStringLiteral("memTransferDesc");
        QTest::newRow("transfer recipients") << TCheck::NoTransferReci << QStringLiteral("memTransferReci");
        QTest::newRow("transfer law") << TCheck::NoTransferLaw << QStringLiteral("ListViewTransferLaw");
        QTest::newRow("safeguards") << TCheck::NoWaranties << QStringLiteral("memTransferWaranties");
        QTest::newRow("deadline") << TCheck::NoDeadline << QStringLiteral("ListViewDeadline");
        QTest::newRow("TOM") << TCheck::NoTom << QStringLiteral("ListViewTOM");
    }
    // Each check failing alone: its message, its marked and focused control, nothing written.
    void checks()
    {
        QFETCH(TCheck, check);
        QFETCH(QString, marked);
        QVERIFY(open());
        fillValid();
        // Switches the transfer block on and fills only the requested texts, so that a case can
        // leave out exactly one. With both texts given, the missing legal basis is the next thing
        // to fail.
        const auto transferOn = [this](bool desc, bool reci) {
            child<QCheckBox>(FEditor, QStringLiteral("chbTransfer"))->setChecked(true);
            if (desc)
                child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferDesc"))
                    ->setPlainText(QStringLiteral("Cloud"));
            if (reci)
                child<QPlainTextEdit>(FEditor, QStringLiteral("memTransferReci"))->setPlainText(QStringLiteral("USA"));
        };
        // Kept equal to the name in the form, because CheckMessage() below gets it to build the
        // expected text; the message for a taken name quotes it.
        QString name = QStringLiteral("Lohnbuchhaltung");
        switch (check) {
        case TCheck::NameEmpty:
            name.clear();
            child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->clear();
            break;
        case TCheck::NameTaken:
            name = QStringLiteral("Webhosting");
            child<QLineEdit>(FEditor, QStringLiteral("edtProcess"))->setText(name);
            break;
        case TCheck::NoClient:
            child<QPlainTextEdit>(FEditor, QStringLiteral("memResponsible"))->clear();
            break;
        case TCheck::NoComputing:
            tick(list(FEditor, QStringLiteral("Computing")), QStringLiteral("Lohn-, Gehalts- und Bezügeabrechnung"),
                 false);
            break;
        case TCheck::NoVictims:
            tick(list(FEditor, QStringLiteral("Victims")), QStringLiteral("Mitarbeiter"), false);
            break;
        case TCheck::NoCatNormal:
            // The normal category is unticked before a special one is ticked, so the form is not
            // empty of categories altogether and the check still has to fail.
            tick(list(FEditor, QStringLiteral("CatNormal")), QStringLiteral("Bankverbindungen"), false);
            // Special categories do not stand in for the normal ones.
            tick(list(FEditor, QStringLiteral("CatSpecial")), QStringLiteral("Gesundheitsdaten"));
            break;
        case TCheck::NoTransferDesc:
            transferOn(false, true);
            break;
        case TCheck::NoTransferReci:
            transferOn(true, false);
            break;
        case TCheck::NoTransferLaw:
            transferOn(true, true);
            break;
        case TCheck::NoWaranties:
            // Same state as for NoTransferLaw, with no law ticked. Ticking chbArt4912 moves the
            // expected complaint from the missing law to the missing safeguards text.
            transferOn(true, true);
            child<QCheckBox>(FEditor, QStringLiteral("chbArt4912"))->setChecked(true);
            break;
        case TCheck::NoDeadline:
            tick(list(FEditor, QStringLiteral("Deadline")), Deadline, false);
            break;
        case TCheck::NoTom:
            tick(list(FEditor, QStringLiteral("TOM")), QStringLiteral("AV KUNDEN"), false);
            break;
        default:
            // QFAIL leaves the function, so a data row without a case of its own fails here
            // instead of testing a valid form.
            QFAIL("not a check of this editor");
        }
        // Taken after the form is filled and directly before the click, so a difference later on
        // can only stem from the refused save.
        const auto before = snapshot(client());
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown& box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.text, EditorRules::CheckMessage(check, name, sideProcessor));
        QCOMPARE(box.icon, MsgBox::Icon::Warning);
        QCOMPARE(box.caption, MsgBox::AppTitle);
        QWidget* control = child<QWidget>(FEditor, marked);
        QVERIFY(Marking::IsMarked(control));
        // Marking and focus have to point at the same control, so that the user can correct the
        // input without searching for it.
        QCOMPARE(QApplication::focusWidget(), control);
        // The marking stays while the user has not answered in the control.
        comeBackAfterMessage(control);
        QVERIFY(Marking::IsMarked(control));
        QVERIFY(FEditor->isVisible());
        QCOMPARE(snapshot(client()), before);
    }

    // The wheel over a caption scrolls the page a quarter of its delta, once; over a list the
    // list scrolls, and the page stays.
    void wheelStep()
    {
        QVERIFY(open());
        EditorTest::checkWheelStep(FEditor, QStringLiteral("Computing"));
    }

    // Names of inactive activities and names differing in case are free; software, the
    // subcontractors and a preset client text are optional.
    void acceptedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("deleted activity") << QStringLiteral("Altvertrag");
        QTest::newRow("paused activity") << QStringLiteral("Backup");
        QTest::newRow("other letter case") << QStringLiteral("webhosting");
    }
    void acceptedNames()
    {
        QFETCH(QString, name);
        QVERIFY(open());
        fillValid(name);
        clickOK();
        QCOMPARE(MsgBox::ShownBoxes().size(), 0);
        // The name is stored exactly as typed. "webhosting" passes beside the active "Webhosting",
        // so the comparison with existing names respects letter case.
        QCOMPARE(value(procs(QStringLiteral("avindex.ini")), "5", "process"), name);
        // fillValid() leaves the client text alone, so the preset itself is saved. The constant is
        // copied first because replace() changes the string it is called on.
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "VERSION1", "responsible"),
                 QString(TfrmPCProcAdd::ClientPreset).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    }

    // New entries may have up to 250 characters here; the warning names that limit.
    void entryLimit()
    {
        QVERIFY(open());
        auto* section = child<TListSection>(FEditor, QStringLiteral("pnlComputing"));
        // Texts and answers are queued in the order in which AddEntry() asks: 251 characters and a
        // warning, a duplicate and a warning, then an acceptable entry. After each warning the
        // input is asked for again.
        MsgBox::QueueText(QString(251, QLatin1Char('a')));
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueText(QStringLiteral(" Webhosting "));
        MsgBox::QueueAnswer(MsgBox::Ok);
        // Typed are 252 characters, yet 250 remain once "%" and "|" are dropped. The limit
        // therefore applies to the cleaned text. A "|" inside a caption would split the entry in
        // the stored lists.
        MsgBox::QueueText(QStringLiteral("%") + QString(250, QLatin1Char('b')) + QStringLiteral("|"));
        section->AddEntry();
        const QList<MsgBox::Shown> boxes = MsgBox::ShownBoxes();
        // Three input boxes and two warnings: inputs at 0, 2 and 4, warnings at 1 and 3.
        QCOMPARE(boxes.size(), 5);
        QCOMPARE(boxes.at(0).caption, QStringLiteral("Neue Kategorie"));
        QCOMPARE(boxes.at(1).text,
                 QStringLiteral("Der Kategoriename ist zu lang! Es sind maximal 250 Zeichen möglich!"));
        // The blanks around the typed text are gone in the message, so trimming comes before the
        // search for duplicates.
        QCOMPARE(boxes.at(3).text, QStringLiteral("Kategorie \"Webhosting\" existiert bereits!"));
        TCheckListView* view = list(FEditor, QStringLiteral("Computing"));
        QTreeWidgetItem* added = view->SelectedItem();
        QVERIFY(added);
        QCOMPARE(added->text(0), QString(250, QLatin1Char('b')));
        // A new entry is selected and ticked at once, without a further click.
        QCOMPARE(added->checkState(0), Qt::Checked);
    }

    // The processor's delete question promises nothing about the future.
    void deleteQuestion()
    {
        QVERIFY(open());
        TCheckListView* victims = list(FEditor, QStringLiteral("Victims"));
        select(victims, QStringLiteral("Patienten"));
        MsgBox::QueueAnswer(MsgBox::Yes);
        child<TListSection>(FEditor, QStringLiteral("pnlVictims"))->DeleteSelected();
        const QString text = MsgBox::ShownBoxes().first().text;
        QCOMPARE(text, EditorRules::DeleteQuestion(1, QStringLiteral("Patienten"), sideProcessor));
        QVERIFY(text.contains(QStringLiteral("sondern steht auch bei der Anlage")));
        QCOMPARE(victims->Captions(), (QStringList{"Kunden", "Mitarbeiter"}));
    }

    // A row stored read-only as a cloud service shows exactly that after reopening.
    void softwareFlagsSurviveReopening()
    {
        QVERIFY(open());
        fillValid();
        auto* software = child<TListSection>(FEditor, QStringLiteral("pnlSoftware"));
        TCheckListView* view = software->List();
        tick(view, QStringLiteral("DATEV"));
        // Ticking decides whether the row is saved with the activity; selecting decides which row
        // the toggles below act on. Both are needed.
        select(view, QStringLiteral("DATEV"));
        // A fresh row already has change and delete, so one toggle each takes them away and leaves
        // read only.
        software->ToggleRight(EditorRules::TRight::Change);
        software->ToggleRight(EditorRules::TRight::Delete);
        QVERIFY(child<QToolButton>(FEditor, QStringLiteral("toolbtnSoftwareRead"))->isEnabled());
        // Choosing cloud also clears standard: the fifth column is set on a fresh row and empty in
        // the saved one.
        software->ToggleProvision(EditorRules::TProvision::Cloud);
        clickOK();
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));
        // The caption and six columns each end with ";", and "|" closes the row. After the first
        // "x;" come four empty columns and then the "x" for cloud.
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "VERSION1", "software"), QStringLiteral("DATEV;x;;;;;x;|"));
        delete FEditor;

        // The revision editor can be held here because it derives from the editor for new
        // activities. It is not shown, as its lists are already filled after construction.
        FEditor = new TfrmPCProcEdit(nullptr, *FSession, 5);
        TCheckListView* reopened = list(FEditor, QStringLiteral("Software"));
        QTreeWidgetItem* datev = row(reopened, QStringLiteral("DATEV"));
        QCOMPARE(datev->checkState(0), Qt::Checked);
        QCOMPARE(reopened->Columns(datev), (QStringList{"x", "", "", "", "", "x"}));
        // This row was not ticked and so not saved with the activity; it comes back with the
        // rights of a fresh row.
        QCOMPARE(reopened->Columns(row(reopened, QStringLiteral("Microsoft Office"))),
                 (QStringList{"x", "x", "x", "", "x", ""}));
    }

    // Categories added and deleted in the dialog reach categories.ini only through "OK".
    void cancelWritesNothing()
    {
        QVERIFY(open());
        // Taken before the first input, so the comparison at the end covers the filled fields and
        // the added category alike.
        const auto before = snapshot(client());
        fillValid();
        MsgBox::QueueText(QStringLiteral("Neue Art"));
        child<TListSection>(FEditor, QStringLiteral("pnlComputing"))->AddEntry();
        // "No" has to keep the dialog open with its contents. The second attempt uses Escape,
        // which must pass through the same question as the button.
        MsgBox::QueueAnswer(MsgBox::No);
        child<QPushButton>(FEditor, QStringLiteral("btnCancel"))->click();
        QVERIFY(FEditor->isVisible());
        MsgBox::QueueAnswer(MsgBox::Yes);
        QTest::keyClick(FEditor, Qt::Key_Escape);
        QVERIFY(!FEditor->isVisible());
        QCOMPARE(FEditor->result(), int(QDialog::Rejected));
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Bearbeitung wirklich abbrechen?"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Question);
        QCOMPARE(snapshot(client()), before);
        // The editor object still exists at this point; leaving the dialog alone ends its interest
        // in attachment news.
        QVERIFY(!takesTomNews(*FSession, FEditor, TTomKind::tkAV));
    }

    // A failed activity file writes nothing more; a failed index keeps the written version.
    // Either way the dialog stays open without a message.
    void failedSaves()
    {
        QVERIFY(open());
        fillValid();
        const auto before = snapshot(client());
        // Makes the first save of the click fail. The activity file is written before the index
        // and the categories, so nothing at all may change.
        FDisk->FailSave(10);
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        FDisk->Off();
        // Each failure is shown with the file that could not be written; the editor stays open.
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QVERIFY(MsgBox::ShownBoxes().last().text.contains(QStringLiteral("av5.ini")));
        QVERIFY(FEditor->isVisible());
        QCOMPARE(snapshot(client()), before);

        // The activity file is written, the index is not.
        FDisk->FailSave(10, 1);
        MsgBox::QueueAnswer(MsgBox::Ok);
        clickOK();
        FDisk->Off();
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);
        QVERIFY(MsgBox::ShownBoxes().last().text.contains(QStringLiteral("avindex.ini")));
        QVERIFY(FEditor->isVisible());
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "FILE", "version"), QStringLiteral("1"));
        // The index still ends at 4 although av5.ini exists, so the next attempt uses number 5
        // again. The categories come after the index and keep version 1.
        QCOMPARE(value(procs(QStringLiteral("avindex.ini")), "FILE", "ids"), QStringLiteral("4"));
        QCOMPARE(value(categories(), "FILE", "version"), QStringLiteral("1"));

        // The next attempt appends a second version under the same number.
        clickOK();
        QCOMPARE(FEditor->result(), int(QDialog::Accepted));
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "FILE", "version"), QStringLiteral("2"));
        QCOMPARE(value(procs(QStringLiteral("avindex.ini")), "FILE", "ids"), QStringLiteral("5"));
    }

    // A subcontractor created from the editor is shown ticked at once, a new "AV" attachment too.
    void subcontractorFromTheEditor()
    {
        TfrmMain* main = openMain();
        QVERIFY(main);
        QVERIFY(open(main));
        // The click below opens a modal dialog and does not return until it closes. The timer is
        // set up beforehand and fires inside the dialog's own event loop, where it can fill in the
        // form and confirm it.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<TfrmSubcontractorAdd*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const std::pair<const char*, const char*> values[] = {
                {"edtName", "Druckerei Klein"}, {"edtStreet", "Papierweg 3"},  {"edtZip", "20095"},
                {"edtTown", "Hamburg"},         {"edtCountry", "Deutschland"}, {"memService", "Druck und Versand"}};
            // One table serves three kinds of widget: the cast that succeeds decides how the text
            // is set. A name without a matching child gives null, fails all casts and is skipped.
            for (const auto& [name, text] : values) {
                QWidget* field = dialog->findChild<QWidget*>(QLatin1String(name));
                if (auto* combo = qobject_cast<QComboBox*>(field))
                    combo->setEditText(QString::fromUtf8(text));
                else if (auto* line = qobject_cast<QLineEdit*>(field))
                    line->setText(QString::fromUtf8(text));
                else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
                    memo->setPlainText(QString::fromUtf8(text));
            }
            // Confirming closes the dialog and lets the click that opened it return.
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        child<QToolButton>(FEditor, QStringLiteral("toolbtnSubcontractorAdd"))->click();
        TCheckListView* subcontractors = list(FEditor, QStringLiteral("Subcontractor"));
        QCOMPARE(subcontractors->Captions(), (QStringList{"Druckerei Klein", "Hosting AG", "Hosting AG Berlin"}));
        QTreeWidgetItem* added = subcontractors->SelectedItem();
        QVERIFY(added);
        QCOMPARE(added->text(0), QStringLiteral("Druckerei Klein"));
        QCOMPARE(added->checkState(0), Qt::Checked);
        // The new subcontractor follows the existing ids 1 and 2. This id is what the edit below
        // and the saved activity refer to.
        QCOMPARE(subcontractors->Columns(added).last(), QStringLiteral("3"));

        // An edit from the subcontractor dialog renames the row of its id; the list stays sorted.
        emit FSession->subcontractorSaved({QStringLiteral("Zeitungsdruck Klein"), QStringLiteral("20095"),
                                           QStringLiteral("Hamburg"), QStringLiteral("Druck und Versand"),
                                           QStringLiteral("3")},
                                          skEdited, QString());
        // The row is found by id 3, since its name has just changed. The new name sorts behind the
        // others, so the row moves from first to last place and keeps its tick.
        QCOMPARE(subcontractors->Captions(), (QStringList{"Hosting AG", "Hosting AG Berlin", "Zeitungsdruck Klein"}));
        QCOMPARE(subcontractors->SelectedItem()->checkState(0), Qt::Checked);

        // Emitting the session's signal stands in for the attachment dialog. The list shows the
        // kind and the name in capitals: "Archiv" becomes "AV ARCHIV".
        emit FSession->tomsChanged(TTomKind::tkAV, QStringLiteral("Archiv"), skNew);
        TCheckListView* toms = list(FEditor, QStringLiteral("TOM"));
        QCOMPARE(toms->Captions(), (QStringList{"AV ARCHIV", "AV KUNDEN"}));
        QCOMPARE(toms->SelectedItem()->checkState(0), Qt::Checked);

        // Saved with the main window: the new row is added to the processor grid and selected.
        fillValid();
        clickOK();
        QCOMPARE(MsgBox::ShownBoxes().size(), 0);
        // The editor was built without a reference to the main window; what both share is the
        // session, and the new row still has to arrive in the grid.
        TActivityGrid* grid = main->ProcessorPage()->Grid();
        const int rowNo = grid->SelectedRow();
        QCOMPARE(grid->Cell(0, rowNo), QStringLiteral("5"));
        // Text cells such as name and subcontractors carry a trailing blank in the grid, the
        // number in column 0 does not.
        QCOMPARE(grid->Cell(1, rowNo), QStringLiteral("Lohnbuchhaltung "));
        QCOMPARE(grid->Cell(6, rowNo), QStringLiteral("Zeitungsdruck Klein "));
        QCOMPARE(value(procs(QStringLiteral("av5.ini")), "VERSION1", "subcontractors"), QStringLiteral("3|"));
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its generated meta-object code has to be
// included at the end, after the class.
QTEST_MAIN(TestPCProcAdd)
#include "test_pcprocadd.moc"
