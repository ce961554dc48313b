/*
 * Checks creating, editing and renaming clients against real files in a throwaway data folder,
 * from plain rule functions up to the dialogs. The first tests call the checks and the store
 * directly. The later ones build a dialog, work its controls with simulated input and then read
 * back the folder and its client.ini. Message boxes, clock and disk are replaced by steerable
 * ones, so answers have to be queued before the click that needs them, and stamps can be compared
 * exactly. The tests share one set of fixtures, which is rebuilt before each of them, so no test
 * depends on another.
 */
#include "clients/ClientStore.h"
#include "clients/ClientValidation.h"
#include "clients/UnAddClient.h"
#include "clients/UnEditClient.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "support/FullDisk.h"
#include "support/TestStore.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

using namespace ClientValidation;

// The data-driven tests carry both enums in QTest columns, and addColumn and QFETCH only work with
// types known to Qt's meta-type system.
Q_DECLARE_METATYPE(ClientValidation::TChoice)
Q_DECLARE_METATYPE(ClientValidation::TClientCheck)

namespace {

const QDateTime Start(QDate(2026, 5, 4), QTime(13, 14, 15));
// Has several lines on purpose, so that line breaks have to survive the way through ToStoredText,
// the file and the memo fields.
const QString Address = QStringLiteral("Muster GmbH\nHauptstraße 1\n12345 Stadt");

// Finds a control by its object name, so the names in the dialogs are part of what these tests
// rely on. A missing control or one of another type ends the whole run through qFatal, which is
// why callers use the result without a null check.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("control %s not found", name);
    return found;
}

// Sends a press and a release for each character straight to the field, so its key handling sees
// the text as if typed. Setting the text in one go would pass by the filter for forbidden
// characters. The dialog needs neither to be shown nor to have the focus. The key code stays
// unknown because the character travels in the event's text.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Clicks the button itself, so the dialog reacts as it does to a user; a disabled button would
// ignore the click. The index counts from 0. In the group questions 0 is yes and is stored as "1",
// while 1 is no and is stored as "0".
void clickChoice(QWidget* dialog, const char* group, int index)
{
    child<TRadioGroup>(dialog, group)->Button(index)->click();
}

// The caller owns the returned file. It is opened with the same mode flag, true, that makeClient
// writes with. Automatic saving is turned off because the tests only read through it.
TConfigFile* openIni(const QString& path)
{
    auto* file = new TConfigFile(path, TestStore::Mode(true));
    file->SetAutoSave(false);
    return file;
}

} // namespace

// QtTest runs the private slots as tests, with init before and cleanup after each one, and for a
// data-driven test before and after each row. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestClients : public QObject
{
    Q_OBJECT

private:
    // Built first and released last, because the session and the store both work on its path.
    std::unique_ptr<DataFolderFixture> FFolder;
    // Empty until a test calls session(); tests of the bare rules never need it.
    std::unique_ptr<TSession> FSession;
    // Shared with the stores made from it. A failure set here therefore also reaches a session
    // that was opened earlier, as newClientWriteFailure needs.
    std::shared_ptr<TFullDisk> FDisk;

    QString dataFolder() const { return FFolder->Path(); }
    // Files stamped by "Erika" on a disk that can fill up.
    TStoreContext store() const
    {
        TStoreContext store = TFullDisk::Store(FDisk, dataFolder());
        // This name ends up as the author of a client entry, which createdClientHasOneMoment
        // compares.
        store.LoginName = QStringLiteral("Erika");
        return store;
    }
    // A session on the data folder, scrambling on, as the dialogs get it from the main window.
    TSession& session()
    {
        // Each call destroys the session before it, and references to that one dangle. A dialog
        // must be gone before the next call, which is why editTwiceAndRename keeps its first two
        // dialogs in blocks of their own.
        FSession = std::make_unique<TSession>();
        FFolder->OpenSession(*FSession, QString(), true);
        FSession->SetUserName(QStringLiteral("Erika"));
        // Makes the session write through the disk that can be told to fail, so that dialog saves
        // can be broken as well.
        FSession->SetStore(store());
        return *FSession;
    }

    // Creates a client without a dialog. The group choices stay at the defaults of TClientData.
    // With the default pcData both sides are equal and the edit dialog opens with "wie links"; a
    // different text makes it open with separate details.
    void makeClient(const QString& name, const QString& pcData = Address)
    {
        TClientData data;
        data.Client = name;
        data.RespData = ToStoredText(Address);
        data.PcData = ToStoredText(pcData);
        ClientStore::CreateClient(dataFolder(), data, store().Mode(true));
    }

    // Opens the file anew for each value, so it reports what is on disk at that moment and not
    // what a dialog still holds.
    QString clientValue(const QString& client, const QString& section, const QString& key)
    {
        std::unique_ptr<TConfigFile> file(openIni(FFolder->FilePath(client + QStringLiteral("/client.ini"))));
        // The default text tells a missing key or section from an empty value. The history test
        // uses it to show that there is no CLIENT4.
        return file->ReadString(section, key, QStringLiteral("<none>"));
    }

private slots:
    void init()
    {
        FFolder = std::make_unique<DataFolderFixture>();
        MsgBox::SetTestMode(true);
        // Clears the list of shown boxes too, since newClientDialog counts them from zero.
        MsgBox::ResetTestState();
        Clock::SetFixed(Start);
        FDisk = std::make_shared<TFullDisk>();
    }
    void cleanup()
    {
        // An answer left in the queue means that a box the test expected was never shown.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        Clock::SetFixed(QDateTime());
        // The session goes before the disk and the folder it works on.
        FSession.reset();
        FDisk.reset();
        FFolder.reset();
    }

    // ---- rules without a window ----

    void cleanName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("three final dots become one") << "Verein e.V..." << "Verein e.V.";
        // The blanks have to go first: as long as they follow the dots, the dots are not at the
        // end of the name and would not be shortened.
        QTest::newRow("blanks trimmed first") << "  Verein e.V..  " << "Verein e.V.";
        QTest::newRow("one final dot stays") << "Verein e.V." << "Verein e.V.";
        // One remaining dot would be no usable name, since the client name becomes a folder name
        // and "." means the current folder. The empty result is then caught by the check for an
        // empty name.
        QTest::newRow("three dots become empty") << "..." << "";
        QTest::newRow("a dot alone becomes empty") << " . " << "";
        QTest::newRow("inner dots stay") << "A..B" << "A..B";
        QTest::newRow("plain name") << "Mustermann GmbH" << "Mustermann GmbH";
        // clang-format on
    }
    void cleanName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(CleanName(typed), expected);
    }

    // The rows follow the order in which the checks run: empty name, reserved name, existing
    // client, left group, right group, left data, right data. Several rows leave later fields
    // unfilled as well, which proves that the earlier check is the one that reports.
    void newClientChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TChoice>("resp");
        QTest::addColumn<TChoice>("pc");
        QTest::addColumn<QString>("respData");
        QTest::addColumn<QString>("pcData");
        QTest::addColumn<TClientCheck>("check");
        QTest::addColumn<QString>("message");
        const TChoice Y = TChoice::Yes, N = TChoice::No, X = TChoice::None;
        // The message always shows the name as "Backup", even when "backup" or "BACKUP" was typed.
        const QString reserved = QStringLiteral(
            "Der Name \"Backup\" ist für Datensicherungen reserveviert und kann nicht für Mandanten verwendet werden!");
        // clang-format off
        QTest::newRow("empty name before everything") << "" << X << X << "" << "" << TClientCheck::EmptyName
                                                      << "Bitte geben Sie den Namen des Mandanten ein!";
        QTest::newRow("Backup") << "Backup" << Y << N << "a" << "b" << TClientCheck::ReservedName << reserved;
        QTest::newRow("backup") << "backup" << Y << N << "a" << "b" << TClientCheck::ReservedName << reserved;
        QTest::newRow("BACKUP") << "BACKUP" << X << X << "" << "" << TClientCheck::ReservedName << reserved;
        // Only the whole name is reserved, not names that begin with it.
        QTest::newRow("Backups is a name") << "Backups" << Y << N << "a" << "b" << TClientCheck::Ok << "";
        QTest::newRow("existing") << "Alpha" << X << X << "" << "" << TClientCheck::ClientExists
                                  << "Mandant \"Alpha\" existiert bereits!";
        QTest::newRow("existing in other case") << "ALPHA" << Y << N << "a" << "b" << TClientCheck::ClientExists
                                                << "Mandant \"ALPHA\" existiert bereits!";
        // Windows drops a final dot from folder names, so "Alpha." would land in the folder of
        // "Alpha". The message still quotes the name as typed.
        QTest::newRow("existing without final dot") << "Alpha." << Y << N << "a" << "b"
                                                    << TClientCheck::ClientExists << "Mandant \"Alpha.\" existiert bereits!";
        // The check looks for folders. A plain file of the same name does not count as a client, a
        // gap that failedRenameIsRaisedForTheCaller makes use of.
        QTest::newRow("a file is no client") << "Notiz" << Y << N << "a" << "b" << TClientCheck::Ok << "";
        QTest::newRow("left group") << "Neu" << X << X << "" << "" << TClientCheck::NoRespGroup
                                    << "Bitte wählen Sie ob der Verantwortliche der Datenverarbeitung eine Firmengruppe ist!";
        QTest::newRow("right group") << "Neu" << N << X << "" << "" << TClientCheck::NoPcGroup
                                     << "Wenn Sie als Auftragsverarbeiter tätig sind: Bitte wählen Sie ob der Mandant eine Firmengruppe ist!";
        // The right group is answered, so the missing text on the left is the first thing to fail,
        // ahead of the equally empty right side.
        QTest::newRow("responsible party") << "Neu" << N << Y << "" << "" << TClientCheck::NoRespData
                                           << "Bitte geben Sie den Verantwortlichen für die Datenverarbeitung ein!";
        QTest::newRow("processor") << "Neu" << N << N << "a" << "" << TClientCheck::NoPcData
                                   << "Wenn Sie als Auftragsverarbeiter tätig sind: Bitte geben Sie den Verantwortlichen für die Datenverarbeitung ein!";
        // clang-format on
    }
    void newClientChecks()
    {
        QFETCH(QString, name);
        QFETCH(TChoice, resp);
        QFETCH(TChoice, pc);
        QFETCH(QString, respData);
        QFETCH(QString, pcData);
        QFETCH(TClientCheck, check);
        QFETCH(QString, message);
        // An empty folder is enough to make the name taken; the check does not need a client.ini
        // in it.
        QDir(dataFolder()).mkdir(QStringLiteral("Alpha"));
        FFolder->WriteFile(QStringLiteral("Notiz"), "x");
        const TCheckResult result = CheckNewClient(dataFolder(), {name, resp, pc, respData, pcData});
        QCOMPARE(result.Check, check);
        QCOMPARE(result.Message, message);
    }

    // Here the client being edited is "Alpha". Its own name must pass in any case, or saving
    // without renaming would be refused.
    void editChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TClientCheck>("check");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << "Alpha" << TClientCheck::Ok << "";
        QTest::newRow("own name in other case") << "ALPHA" << TClientCheck::Ok << "";
        QTest::newRow("new name") << "Gamma" << TClientCheck::Ok << "";
        QTest::newRow("another client") << "Beta" << TClientCheck::ClientExists
                                        << "Ein anderer Mandant mit dem Namen \"Beta\" existiert bereits!";
        // Unlike the check for a new client, this one quotes the name without its final dot.
        QTest::newRow("another client, final dot left out")
            << "Beta." << TClientCheck::ClientExists << "Ein anderer Mandant mit dem Namen \"Beta\" existiert bereits!";
        QTest::newRow("another client in other case")
            << "beta" << TClientCheck::ClientExists << "Ein anderer Mandant mit dem Namen \"beta\" existiert bereits!";
        QTest::newRow("reserved")
            << "backup" << TClientCheck::ReservedName
            << "Der Name \"Backup\" ist für Datensicherungen reserveviert und kann nicht für Mandanten verwendet werden!";
    }
    void editChecks()
    {
        QFETCH(QString, name);
        QFETCH(TClientCheck, check);
        QFETCH(QString, message);
        QDir(dataFolder()).mkdir(QStringLiteral("Alpha"));
        QDir(dataFolder()).mkdir(QStringLiteral("Beta"));
        // The other fields are all valid, so only the name can decide the result.
        const TCheckResult result = CheckEditedClient(dataFolder(), QStringLiteral("Alpha"),
                                                      {name, TChoice::Yes, TChoice::No, "a", "b"});
        QCOMPARE(result.Check, check);
        QCOMPARE(result.Message, message);
    }

    void createdClientHasOneMoment()
    {
        // Every reading of the clock moves it on by a second: one moment means one reading.
        Clock::SetStepping(Start, 1000);
        makeClient(QStringLiteral("Alpha"));
        // A second reading of the clock would give 13:14:16, so any stamp taken separately would
        // differ from this one.
        const QString stamp = QStringLiteral("04.05.2026 13:14:15");
        std::unique_ptr<TConfigFile> client(openIni(FFolder->FilePath(QStringLiteral("Alpha/client.ini"))));
        for (const char* key : {"date_created", "date_added", "date_edited"})
            QCOMPARE(client->ReadString("FILE", key, ""), stamp);
        QCOMPARE(client->ReadString("CLIENT1", "date_created", ""), stamp);
        QCOMPARE(client->ReadString("CLIENT1", "date_added", ""), stamp);
        QCOMPARE(client->ReadString("CLIENT1", "author", ""), QStringLiteral("Erika"));
        std::unique_ptr<TConfigFile> categories(openIni(FFolder->FilePath(QStringLiteral("Alpha/categories.ini"))));
        // The second file has to carry the same moment, so the time must be passed on from the
        // first file and not read again.
        QCOMPARE(categories->ReadString("FILE", "date_created", ""), stamp);
        QCOMPARE(categories->ReadString("FILE", "date_edited", ""), stamp);
        // Looks at the raw bytes instead of going through TConfigFile. With scrambling on, not
        // even the key names may appear in readable form.
        QVERIFY(!FFolder->ReadFile(QStringLiteral("Alpha/client.ini")).contains("resp_data"));
    }

    void failedCreateLeavesNothing()
    {
        // Has to be set before the store is used, so that the save inside CreateClient runs into
        // it.
        FDisk->FailSave(10);
        TClientData data;
        data.Client = QStringLiteral("Alpha");
        QVERIFY_EXCEPTION_THROWN(ClientStore::CreateClient(dataFolder(), data, store().Mode(true)), EFileError);
        // A folder left behind would count as an existing client and block the same name at the
        // next attempt.
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Alpha"))));
    }

    void renameRefusesExistingTarget()
    {
        makeClient(QStringLiteral("Alpha"));
        makeClient(QStringLiteral("Beta"));
        try {
            // Goes to the store directly, because the dialog's check would stop this name before
            // any rename.
            ClientStore::RenameClient(dataFolder(), QStringLiteral("Alpha"), QStringLiteral("Beta"));
            QFAIL("rename onto another client went through");
        } catch (const EVelloxError& e) {
            // The message names the target folder, not the one being renamed.
            QCOMPARE(e.Message(), QStringLiteral("Ordner \"Beta\" kann nicht umbenannt werden!"));
        }
        // Both clients must be untouched: Beta still holds its own data and Alpha is still in its
        // place.
        QCOMPARE(clientValue(QStringLiteral("Beta"), QStringLiteral("CLIENT1"), QStringLiteral("client")),
                 QStringLiteral("Beta"));
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Alpha/client.ini"))));
    }

    // ---- the dialogs ----

    void newClientDialog()
    {
        // Gives the name check further down a client to collide with.
        makeClient(QStringLiteral("Alpha"));
        TfrmAddClient dialog(nullptr, session());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Neuer Mandant"));
        auto* name = child<QLineEdit>(&dialog, "edtName");
        auto* respData = child<QPlainTextEdit>(&dialog, "memRespData");
        auto* pcData = child<QPlainTextEdit>(&dialog, "memPcData");
        auto* ok = child<QPushButton>(&dialog, "btnOK");
        QCOMPARE(name->text(), QStringLiteral("Mustermann GmbH"));
        QCOMPARE(name->maxLength(), 50);
        QCOMPARE(child<QPlainTextEdit>(&dialog, "memPcPrivacyOfficer")->toPlainText(),
                 QStringLiteral(
                     "Name\nStraße\nPostleitzahl Ort\nLand\n\nTelefon\nTelefax\nE-Mail-Adresse\nInternet-Adresse"));
        // -1 means nothing is chosen, so the user has to answer this question before OK goes
        // through.
        QCOMPARE(child<TRadioGroup>(&dialog, "rgRespGroup")->ItemIndex(), -1);
        // Index 0 is "wie links". The right side is locked in this mode because it only mirrors
        // the left one.
        QCOMPARE(child<TRadioGroup>(&dialog, "rgPcMode")->ItemIndex(), 0);
        QVERIFY(!pcData->isEnabled());
        QVERIFY(!child<TRadioGroup>(&dialog, "rgPcGroup")->isEnabled());
        QCOMPARE(child<QLabel>(&dialog, "lblRespAgent")->text(),
                 QStringLiteral("Wenn Sie Ihren Sitz nicht in der EU haben.\nVertreter des Verantwortlichen in der EU\n"
                                "(Art. 27 Abs. 1 DS-GVO). Sonst Inhalt löschen:"));

        // OK only with a name.
        name->clear();
        QVERIFY(!ok->isEnabled());
        name->setText(QStringLiteral("alpha"));
        QVERIFY(ok->isEnabled());

        // The first failing check speaks, the dialog stays and the control turns yellow.
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok->click();
        // The box quotes "alpha" as typed, although the folder is called "Alpha".
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("Mandant \"alpha\" existiert bereits!"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        QVERIFY(Marking::IsMarked(name));
        name->setText(QStringLiteral("Verein e.V..."));
        // Changing the text takes the mark away at once, without another click on OK.
        QVERIFY(!Marking::IsMarked(name));
        MsgBox::QueueAnswer(MsgBox::Ok);
        ok->click();
        // The cleaned name is written back into the field even though a later check fails.
        QCOMPARE(name->text(), QStringLiteral("Verein e.V."));
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral(
                     "Bitte wählen Sie ob der Verantwortliche der Datenverarbeitung eine Firmengruppe ist!"));
        QVERIFY(Marking::IsMarked(child<TRadioGroup>(&dialog, "rgRespGroup")));
        // Rejected is also the result of a QDialog that has not finished, so this shows that OK
        // did not accept it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        // "wie links": the left choice and typing on the left reach the right side.
        clickChoice(&dialog, "rgRespGroup", 1);
        // Choosing an answer clears the mark here too, as typing does for the name.
        QVERIFY(!Marking::IsMarked(child<TRadioGroup>(&dialog, "rgRespGroup")));
        QCOMPARE(child<TRadioGroup>(&dialog, "rgPcGroup")->ItemIndex(), 1);
        respData->clear();
        // The last two characters are not allowed in the field and get dropped, so both sides end
        // up with "Verein".
        typeText(respData, QStringLiteral("Verein|;"));
        QCOMPARE(respData->toPlainText(), QStringLiteral("Verein"));
        QCOMPARE(pcData->toPlainText(), QStringLiteral("Verein"));

        // "andere Angaben, wie unten" keeps the copy and unlocks the right side.
        clickChoice(&dialog, "rgPcMode", 1);
        QVERIFY(pcData->isEnabled());
        QCOMPARE(pcData->toPlainText(), QStringLiteral("Verein"));
        // From now on the sides are independent: the left becomes "Verein e.V." while the right
        // stays "Verein".
        typeText(respData, QStringLiteral(" e.V."));
        QCOMPARE(pcData->toPlainText(), QStringLiteral("Verein"));
        // Makes the right group differ from the left one, so that the reset below has a choice to
        // restore as well as a text.
        clickChoice(&dialog, "rgPcGroup", 0);
        // Still the two warnings from the failed checks; unlocking the right side asks nothing.
        QCOMPARE(MsgBox::ShownBoxes().size(), 2);

        // Back to "wie links": No keeps the right side, Yes copies the left one.
        MsgBox::QueueAnswer(MsgBox::No);
        clickChoice(&dialog, "rgPcMode", 0);
        QCOMPARE(MsgBox::ShownBoxes().last().text,
                 QStringLiteral(
                     "Sollen die Daten des Auftragsverarbeiters auf die des Verantwortlichen zurückgesetzt werden?"));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Warning);
        QCOMPARE(MsgBox::ShownBoxes().last().buttons, MsgBox::Yes | MsgBox::No);
        // The answer No affects only the contents. The mode changes all the same, so the right
        // side is locked while it keeps its different text and group.
        QVERIFY(!pcData->isEnabled());
        QCOMPARE(pcData->toPlainText(), QStringLiteral("Verein"));
        QCOMPARE(child<TRadioGroup>(&dialog, "rgPcGroup")->ItemIndex(), 0);
        // Unlocks the right side again so that the question can come up a second time, now
        // answered with Yes.
        clickChoice(&dialog, "rgPcMode", 1);
        MsgBox::QueueAnswer(MsgBox::Yes);
        clickChoice(&dialog, "rgPcMode", 0);
        QCOMPARE(pcData->toPlainText(), QStringLiteral("Verein e.V."));
        QCOMPARE(child<TRadioGroup>(&dialog, "rgPcGroup")->ItemIndex(), 1);

        ok->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.ClientName(), QStringLiteral("Verein e.V."));
        // Two failed checks and two questions make four boxes, so the successful save showed none.
        QCOMPARE(MsgBox::ShownBoxes().size(), 4);
        const QString client = QStringLiteral("Verein e.V.");
        QCOMPARE(clientValue(client, "CLIENT1", "client"), client);
        // The second button, index 1, was chosen on both sides and means no, stored as 0.
        QCOMPARE(clientValue(client, "CLIENT1", "resp_group"), QStringLiteral("0"));
        QCOMPARE(clientValue(client, "CLIENT1", "pc_group"), QStringLiteral("0"));
        QCOMPARE(clientValue(client, "CLIENT1", "pc_data"), QStringLiteral("Verein e.V."));
        // Template text that nobody edited is stored as it stands. The field separates lines with
        // \n, the file with \r\n.
        QCOMPARE(
            clientValue(client, "CLIENT1", "resp_deputy"),
            QStringLiteral(
                "Name\r\nStraße\r\nPostleitzahl Ort\r\nLand\r\n\r\nTelefon\r\nTelefax\r\nE-Mail-Adresse\r\nInternet-Adresse"));
        QVERIFY(QFileInfo::exists(FFolder->FilePath(client + QStringLiteral("/categories.ini"))));
    }

    void newClientWriteFailure()
    {
        TfrmAddClient dialog(nullptr, session());
        // The group is the only thing a fresh dialog lacks; its prefilled name and addresses pass
        // the checks.
        clickChoice(&dialog, "rgRespGroup", 0);
        // Set only after the dialog has its session, which works because the session's store
        // shares this disk.
        FDisk->FailSave(0);
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(&dialog, "btnOK")->click();
        const MsgBox::Shown box = MsgBox::ShownBoxes().last();
        QCOMPARE(box.icon, MsgBox::Icon::Error);
        // Only the beginning is compared, since the system message after it depends on the file
        // and the platform.
        QVERIFY2(box.text.startsWith(QStringLiteral(
                     "Mandant konnte nicht angelegt werden! Versuchen Sie es erneut und wenden Sie sich an den "
                     "Support, wenn das Problem weiterhin besteht!\r\rSystemmeldung:\rDie Datei ")),
                 qPrintable(box.text));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The failed attempt must remove its folder. Otherwise the second click would be stopped
        // because the client already exists.
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Mustermann GmbH"))));

        // Trying again works.
        child<QPushButton>(&dialog, "btnOK")->click();
        // The simulated failure does not hit this second save, and the dialog kept its entries, so
        // one more click is enough.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(clientValue(QStringLiteral("Mustermann GmbH"), "CLIENT1", "resp_group"), QStringLiteral("1"));
    }

    // Pasting brings in the whole text at once, so filtering single keys is not enough. The slash
    // is removed but the blanks on both sides of it stay, which leaves two in a row. The test
    // replaces the content of the clipboard.
    void pasteIntoTheName()
    {
        TfrmAddClient dialog(nullptr, session());
        auto* name = child<QLineEdit>(&dialog, "edtName");
        name->clear();
        QApplication::clipboard()->setText(QStringLiteral("Müller & Söhne / Co. KG"));
        QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(name->text(), QStringLiteral("Müller & Söhne  Co. KG"));
        // The cursor belongs after the pasted text, so that the user can go on typing there.
        QCOMPARE(name->cursorPosition(), name->text().size());
    }

    void wheelScrollsThePageNotOverFields()
    {
        TfrmAddClient dialog(nullptr, session());
        // Lower than the page, so that there is something to scroll.
        dialog.resize(700, 400);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = child<QScrollArea>(&dialog, "ScrollBox")->verticalScrollBar();
        // Leaves room for the steps below, which reach 68, so none of them is cut off at the end
        // of the range.
        QVERIFY(bar->maximum() > 100);
        // A wheel event that no control takes travels up to the page's viewport (only events from
        // the window system travel, so the test delivers it there directly).
        QWidget* viewport = child<QScrollArea>(&dialog, "ScrollBox")->viewport();
        // Aims at a point in the middle of the given control and at most 8 pixels below its top
        // edge, expressed in viewport coordinates. The page has to find out from that position
        // which control lies under the mouse.
        const auto wheel = [viewport](QWidget* over, int delta) {
            const QPoint pos = over->mapTo(viewport, QPoint(over->width() / 2, qMin(8, over->height() / 2)));
            QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        wheel(child<QLabel>(&dialog, "lblRespData"), -120);
        // One notch is 120, and a quarter of it is scrolled: 120 / 4 = 30 pixels. A negative delta
        // moves the page down.
        QCOMPARE(bar->value(), 30);
        wheel(child<QLabel>(&dialog, "lblRespData"), -150);
        QCOMPARE(bar->value(), 68); // 150 / 4 = 37.5, rounded
        wheel(child<QLabel>(&dialog, "lblRespData"), 120);
        QCOMPARE(bar->value(), 38);
        // Over an address field the field keeps the wheel, even when it has nothing to scroll.
        auto* memo = child<QPlainTextEdit>(&dialog, "memRespDeputy");
        // Brings the field into view so that the point aimed at lies inside the viewport. This
        // moves the page by an amount the test does not know, hence the position is read
        // afterwards.
        child<QScrollArea>(&dialog, "ScrollBox")->ensureWidgetVisible(memo);
        const int shown = bar->value();
        wheel(memo->viewport(), -120);
        QCOMPARE(bar->value(), shown);
        // The label of the same field is not part of it, so the page scrolls again, this time 30
        // pixels up.
        wheel(child<QLabel>(&dialog, "lblRespDeputy"), 120);
        QCOMPARE(bar->value(), shown - 30);
    }

    void editTwiceAndRename()
    {
        makeClient(QStringLiteral("Alpha"));
        // Different text on the right side, for the last dialog of this test.
        makeClient(QStringLiteral("Beta"), QStringLiteral("Auftragsverarbeiter AG"));

        {
            TfrmEditClient dialog(nullptr, session(), QStringLiteral("Alpha"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Mandant \"Alpha\" bearbeiten"));
            QCOMPARE(child<QLineEdit>(&dialog, "edtName")->text(), QStringLiteral("Alpha"));
            QCOMPARE(child<QPlainTextEdit>(&dialog, "memRespData")->toPlainText(), Address);
            QCOMPARE(child<TRadioGroup>(&dialog, "rgRespGroup")->ItemIndex(), 1);
            QCOMPARE(child<TRadioGroup>(&dialog, "rgPcMode")->ItemIndex(), 0);
            QVERIFY(!child<QPlainTextEdit>(&dialog, "memPcData")->isEnabled());
            // From here on saves carry the next day, which tells edit stamps from the creation
            // stamp.
            Clock::SetFixed(Start.addDays(1));
            // Saves without any change, and that still adds an entry: the version goes from 1 to
            // 2.
            child<QPushButton>(&dialog, "btnOK")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ClientName(), QStringLiteral("Alpha"));
        }
        {
            TfrmEditClient dialog(nullptr, session(), QStringLiteral("Alpha"));
            child<QLineEdit>(&dialog, "edtName")->setText(QStringLiteral("Beta"));
            MsgBox::QueueAnswer(MsgBox::Ok);
            child<QPushButton>(&dialog, "btnOK")->click();
            QCOMPARE(MsgBox::ShownBoxes().last().text,
                     QStringLiteral("Ein anderer Mandant mit dem Namen \"Beta\" existiert bereits!"));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            // The refused save wrote nothing, so the version is still that of the first edit.
            QCOMPARE(clientValue(QStringLiteral("Alpha"), "FILE", "version"), QStringLiteral("2"));

            child<QLineEdit>(&dialog, "edtName")->setText(QStringLiteral("Gamma"));
            child<QPushButton>(&dialog, "btnOK")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.ClientName(), QStringLiteral("Gamma"));
            QVERIFY(!dialog.RenameFailed());
        }
        QVERIFY(!QFileInfo::exists(FFolder->FilePath(QStringLiteral("Alpha"))));
        const QString gamma = QStringLiteral("Gamma");
        // Creating the client and saving it twice gives version 3 with the entries CLIENT1 to
        // CLIENT3.
        QCOMPARE(clientValue(gamma, "FILE", "version"), QStringLiteral("3"));
        QCOMPARE(clientValue(gamma, "FILE", "revision"), QStringLiteral("2"));
        // Editing and renaming keep the creation date; only the edit date moves on.
        QCOMPARE(clientValue(gamma, "FILE", "date_created"), QStringLiteral("04.05.2026 13:14:15"));
        QCOMPARE(clientValue(gamma, "FILE", "date_edited"), QStringLiteral("05.05.2026 13:14:15"));
        // Older entries keep the name they were saved with. Only the newest one carries the new
        // name, so the file works as a history.
        QCOMPARE(clientValue(gamma, "CLIENT1", "client"), QStringLiteral("Alpha"));
        QCOMPARE(clientValue(gamma, "CLIENT2", "client"), QStringLiteral("Alpha"));
        QCOMPARE(clientValue(gamma, "CLIENT3", "client"), gamma);
        // The address was never touched and has to come through two loads and saves unchanged,
        // line breaks included.
        QCOMPARE(clientValue(gamma, "CLIENT3", "resp_data"), ToStoredText(Address));
        QCOMPARE(clientValue(gamma, "CLIENT3", "date_added"), QStringLiteral("05.05.2026 13:14:15"));
        QCOMPARE(clientValue(gamma, "CLIENT4", "client"), QStringLiteral("<none>"));

        // Beta's right side differs: it opens with "andere Angaben, wie unten".
        TfrmEditClient beta(nullptr, session(), QStringLiteral("Beta"));
        QCOMPARE(child<TRadioGroup>(&beta, "rgPcMode")->ItemIndex(), 1);
        QVERIFY(child<QPlainTextEdit>(&beta, "memPcData")->isEnabled());
        QCOMPARE(child<QPlainTextEdit>(&beta, "memPcData")->toPlainText(), QStringLiteral("Auftragsverarbeiter AG"));
    }

    void failedRenameIsRaisedForTheCaller()
    {
        makeClient(QStringLiteral("Alpha"));
        // A file of that name is no client, so the checks pass, but the folder cannot move there.
        FFolder->WriteFile(QStringLiteral("Gamma"), "x");
        TfrmEditClient dialog(nullptr, session(), QStringLiteral("Alpha"));
        child<QLineEdit>(&dialog, "edtName")->setText(QStringLiteral("Gamma"));
        child<QPushButton>(&dialog, "btnOK")->click();
        // The edit itself was saved, so the dialog closes as accepted. The failed rename is
        // reported separately and shows no box here.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.RenameFailed());
        // The folder still has its old name, and the caller needs that one to find the client.
        QCOMPARE(dialog.ClientName(), QStringLiteral("Alpha"));
        // The data is written before the folder is moved, so the newest entry already says "Gamma"
        // inside the folder "Alpha".
        QCOMPARE(clientValue(QStringLiteral("Alpha"), "CLIENT2", "client"), QStringLiteral("Gamma"));
        try {
            // The error is kept in the dialog until the caller asks for it, and comes out with the
            // message of the store's rename.
            dialog.RaiseRenameError();
            QFAIL("no error raised");
        } catch (const EVelloxError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Ordner \"Gamma\" kann nicht umbenannt werden!"));
        }
    }
};

// Creates the QApplication that widgets and clipboard need, then runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestClients)
#include "test_clients.moc"
