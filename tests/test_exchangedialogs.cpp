// The commands of the exchange in "Datei" and the dialog of the activity import: a client out to
// JSON and back under another name (the name that exists is asked again), a refused file, and a
// table checked and imported through the dialog.
#include "activities/ActivityFiles.h"
#include "exchange/UnActivityImport.h"
#include "exchange/UnExchangeCommands.h"
#include "export/UnExportCommands.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "shell/UnMain.h"
#include "storage/AtomicFile.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

const QString ClientName = QStringLiteral("Export GmbH");

// A separator is a QAction too, so its object name appears in the result and its place can be
// compared; an action without a name gives an empty string.
QStringList names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << action->objectName();
    return result;
}

} // namespace

// Each test gets its own data folder, session and main window from init(). The dialogs run without
// a user: a test queues the texts and answers first, triggers the command, and then reads what
// MsgBox has recorded as shown.
class TestExchangeDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    // Declared last because the window works on *FSession, and the session on the folder; members
    // are destroyed in reverse order, so the window goes first.
    std::unique_ptr<TfrmMain> FMain;

    // QAction::trigger() does nothing on a disabled action, so the state is checked first. The
    // handlers run before trigger() returns, which is why all answers must be queued beforehand. A
    // failed check leaves only this helper; the calling test goes on.
    void trigger(const char* name)
    {
        auto* action = FMain->findChild<QAction*>(QString::fromLatin1(name));
        QVERIFY2(action, name);
        QVERIFY(action->isEnabled());
        action->trigger();
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
        // Windows are closed and destroyed between the tests; without this the last one to close
        // could end the application in the middle of the run.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void init()
    {
        MsgBox::ResetTestState();
        Clock::SetFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 30, 0)));
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("export/client"));
        FSession = std::make_unique<TSession>();
        DataFolderFixture::NoPauses(*FSession);
        FMain = std::make_unique<TfrmMain>(*FSession);
        // The empty handler takes the place of a client dialog at startup, which would otherwise
        // wait for a user. It has to be set before Initialize().
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallExportCommands(*FMain, *FSession);
        InstallExchangeCommands(*FMain, *FSession);
        QVERIFY(FMain->Initialize());
    }
    void cleanup()
    {
        // An answer that is left over means that a command asked fewer questions than the test
        // expected, so this fails even if the test's own checks passed.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
        FMain.reset();
        FSession.reset();
        FFolder.reset();
        Clock::SetFixed(QDateTime());
    }

    // After "Exportieren", before the audit's commands and "Beenden".
    void menuPlaces()
    {
        auto* file = FMain->menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QVERIFY(file);
        const QStringList order = names(file->actions());
        const QStringList ours{"mnuFileExport",       "mnuFileSepExchange",      "mnuFileExportClient",
                               "mnuFileImportClient", "mnuFileImportActivities", "mnuFileExit"};
        // Compares everything from "mnuFileExport" to the end of the menu, so a further action, a
        // missing one or a changed order fails, not only a wrong neighbour.
        QCOMPARE(order.mid(order.indexOf(QStringLiteral("mnuFileExport"))).join(QLatin1Char(',')),
                 ours.join(QLatin1Char(',')));
        QCOMPARE(FMain->findChild<QAction*>(QStringLiteral("mnuFileImportActivities"))->text(),
                 QStringLiteral("Tätigkeiten importieren (CSV, XLSX)"));
    }

    // Out and in again: the existing name is refused and asked once more; the new client is
    // there after the reload.
    void exportAndImport()
    {
        const QString file = FFolder->FilePath(QStringLiteral("Mandant"));
        MsgBox::QueueText(file); // the save picker; ".json" is added
        MsgBox::QueueAnswer(MsgBox::Ok);
        trigger("mnuFileExportClient");
        QVERIFY(QFileInfo::exists(file + QStringLiteral(".json")));
        QCOMPARE(MsgBox::ShownBoxes().last().icon, MsgBox::Icon::Information);

        // Drops the boxes of the export, so that the indexes into ShownBoxes() below count from
        // the import's first one.
        MsgBox::ClearShown();
        QSignalSpy reloads(FSession.get(), &TSession::reloadRequested);
        // The answers are used in this order: the file, a name that is taken, a free name, and Ok
        // for the closing message. That makes the four boxes: shown[0] is the file picker,
        // shown[1] refuses the name from the file, shown[2] refuses "export gmbh", and shown[3]
        // reports the result.
        MsgBox::QueueText(file + QStringLiteral(".json"));
        MsgBox::QueueText(QStringLiteral("export gmbh")); // taken too, in another letter case
        MsgBox::QueueText(QStringLiteral("Export Kopie"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        trigger("mnuFileImportClient");
        const QList<MsgBox::Shown>& shown = MsgBox::ShownBoxes();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[1].kind, MsgBox::Kind::Input);
        QVERIFY2(shown[1].text.startsWith(QStringLiteral("Mandant \"Export GmbH\" existiert bereits!")),
                 qPrintable(shown[1].text));
        QVERIFY(shown[2].text.startsWith(QStringLiteral("Mandant \"export gmbh\" existiert bereits!")));
        QCOMPARE(shown[3].text,
                 QStringLiteral("Der Mandant \"Export Kopie\" wurde eingelesen: 3 Verarbeitungstätigkeiten als "
                                "Verantwortlicher und 2 als Auftragsverarbeiter (gelöschte eingeschlossen)."));
        // The two refused names must not cause a reload; only the finished import does.
        QCOMPARE(reloads.count(), 1);
        QVERIFY(QFileInfo::exists(FFolder->FilePath(QStringLiteral("Export Kopie/PROCS/va3.ini"))));
    }

    // A truncated file: the warning names the place, and no client is made.
    void refusedFile()
    {
        // The text breaks off inside a key, after a valid format and version, so the refusal comes
        // from the broken JSON and not from the check of the format.
        FFolder->WriteFile(QStringLiteral("half.json"), "{\"format\": \"vellox-client\", \"formatVersion\": 1, \"na");
        // Hidden folders are listed as well, so a working folder left behind under a dot name
        // would also show up in the comparison at the end.
        const QStringList before = QDir(FFolder->Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        MsgBox::QueueText(FFolder->FilePath(QStringLiteral("half.json")));
        MsgBox::QueueAnswer(MsgBox::Ok);
        trigger("mnuFileImportClient");
        const MsgBox::Shown shown = MsgBox::ShownBoxes().last();
        QCOMPARE(shown.icon, MsgBox::Icon::Warning);
        QVERIFY2(shown.text.contains(QStringLiteral("Die Datei endet mitten im Inhalt")), qPrintable(shown.text));
        QVERIFY(shown.text.endsWith(QStringLiteral("Es wurde nichts geschrieben.")));
        QCOMPARE(QDir(FFolder->Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }

    // The dialog: the export's headers are assigned by themselves, another one by hand; "Prüfen"
    // states the count and the reasons, "Importieren" saves the accepted rows.
    void activityDialog()
    {
        FFolder->WriteFile(QStringLiteral("liste.csv"),
                           QStringLiteral(
                               "Verarbeitungstätigkeit;Fachabteilungen;Zweck;Profiling;Scoring;Rechtsgrundlagen;"
                               "Betroffene Personen;Datenkategorien;Externe Empfänger;Löschfristen;TOM Anlagen\r\n"
                               "Bewerbungen;Personalabteilung;Auswahl;Nein;Nein;Art. 6;Bewerber;Adressdaten;"
                               "Steuerberater (R);sofort;Datensicherung\r\n"
                               ";Personalabteilung;ohne Namen;Nein;Nein;Art. 6;Bewerber;Adressdaten;Banken;sofort;"
                               "Datensicherung\r\n")
                               .toUtf8());
        const QString file = FFolder->FilePath(QStringLiteral("liste.csv"));
        TfrmActivityImport dialog(FMain.get(), *FSession, file, SheetReader::Read(file), std::nullopt);
        QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("rbResp"))->isChecked());
        auto* check = dialog.findChild<QPushButton*>(QStringLiteral("btnCheck"));
        auto* import = dialog.findChild<QPushButton*>(QStringLiteral("btnImport"));
        QVERIFY(!import->isEnabled());
        // The fields are looked up by key because their order differs from the columns of the
        // file: purpose is an index into the fields, while the 2 given to SetColumn is the 0-based
        // column of "Zweck".
        const QVector<ActivityImport::TField>& fields = ActivityImport::Fields(sideResp);
        int purpose = -1;
        for (int f = 0; f < fields.size(); ++f) {
            if (fields[f].Key == QLatin1String("purpose"))
                purpose = f;
        }
        QCOMPARE(dialog.Mapping().value(purpose), -1); // "Zweck" is no header of the export
        dialog.SetColumn(purpose, 2);
        QTest::mouseClick(check, Qt::LeftButton);
        const QString result = dialog.findChild<QPlainTextEdit*>(QStringLiteral("memResult"))->toPlainText();
        QCOMPARE(result, QStringLiteral(
                             "1 neue Tätigkeiten, 1 abgelehnt\nZeile 3: Geben Sie eine Verarbeitungstätigkeit ein!"));
        QVERIFY(import->isEnabled());

        // The spy must exist before the click, as the signal is sent during the import. Yes
        // answers the question before saving, Ok closes the message with the count.
        QSignalSpy saved(FSession.get(), &TSession::activitySaved);
        MsgBox::QueueAnswer(MsgBox::Yes);
        MsgBox::QueueAnswer(MsgBox::Ok);
        QTest::mouseClick(import, Qt::LeftButton);
        QCOMPARE(dialog.Imported(), 1);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(MsgBox::ShownBoxes().last().text, QStringLiteral("1 Verarbeitungstätigkeiten wurden angelegt."));
        // The fixture's client already has three activities on this side, the deleted one
        // included, so the imported one is stored as number 4.
        const TActivityRecord r = ActivityFiles::ReadProcess(FSession->CurrentClient(), sideResp, 4);
        QCOMPARE(r.ProcessName, QStringLiteral("Bewerbungen"));
        QCOMPARE(r.Purpose, QStringLiteral("Auswahl"));
        // The cell "Steuerberater (R)" is taken apart: the name comes first, then the rights as
        // separate fields, where R sets the first to "x" and the others stay empty.
        QCOMPARE(GetListViewCheckedData(r.ReciExternal, false, QStringLiteral("|"), QStringLiteral(";")),
                 QStringLiteral("Steuerberater;x;;;|"));
        QCOMPARE(FMain->findChild<QAction*>(QStringLiteral("mnuFileImportActivities"))->isEnabled(), true);
    }
};

// The class is declared in this .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestExchangeDialogs)
#include "test_exchangedialogs.moc"
