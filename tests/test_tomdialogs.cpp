/*
 * Drives the wizard that creates a TOM attachment, the dialog that edits one, the main window's
 * commands that open them and the formatting tool bar, all through real widgets and events. init
 * gives every test a new data folder, session and main window with the TOM commands installed.
 * NewTom and EditTom return while their window is still open, so a test goes on clicking and,
 * after a close, flushes the deferred deletes to see through a QPointer whether the window is
 * gone. Answers to message boxes are queued before the step that shows them. Documents are
 * compared as lists of described paragraphs, not as RTF text.
 */
#include "activities/UnActivityEditor.h"
#include "commondata/RtfReader.h"
#include "commondata/TomCatalog.h"
#include "commondata/TomDocument.h"
#include "commondata/TomFiles.h"
#include "commondata/UnRichTextToolBar.h"
#include "commondata/UnTOMsAdd.h"
#include "commondata/UnTOMsEdit.h"
#include "commondata/UnTomCheckList.h"
#include "commondata/UnTomCommands.h"
#include "platform/Clock.h"
#include "session/Session.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "support/DataFolderFixture.h"
#include "tom/DescribeDocument.h"
#include "ui/Gui.h"
#include "ui/MsgBox.h"
#include "ui/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// An open activity editor as the session's news reach it: it records the rows it is given.
class TFakeEditor final : public QObject, public IActivityEditorLists
{
public:
    void AddDepartment(const QStringList&) override {}
    void AddSubcontractor(const QStringList&) override {}
    // The one kind of news that the tests look at; the other calls are accepted and dropped.
    void AddTom(const QString& caption) override { Toms << caption; }
    void UpdateDepartment(const QStringList&) override {}
    void UpdateSubcontractor(const QStringList&) override {}
    QStringList Toms;
};

// Sends single key events, so the field's own key handling and filters see every character, which
// setText or setPlainText would not show in the same way. The events go straight to the widget, so
// it does not need the focus.
void typeText(QWidget* field, const QString& text)
{
    for (const QChar c : text) {
        // Text fields insert the text of the event, so the key code can stay unknown, also for
        // umlauts and signs.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Ends the test program if the control is missing, so callers can use the result without a check.
// QVERIFY is no help here, as it returns without a value.
template <typename T>
T* child(QWidget* parent, const QString& name)
{
    T* found = parent->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// A closed dialog is deleted through a posted event, and processEvents alone does not have to
// deliver it. Sending these events by hand makes the moment certain at which a QPointer to the
// dialog turns null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sections count from 0, but page 0 of the wizard asks for title and kind, so section 12 lies on
// page 13. The search starts at the page and not at the wizard because the lists have the same
// object names on several pages.
TTomCheckList* list(TfrmTOMsAdd* wizard, int section, bool technical)
{
    QWidget* page = child<QStackedWidget>(wizard, QStringLiteral("PageControl"))->widget(section + 1);
    return child<TTomCheckList>(page, technical ? QStringLiteral("chlTechnical") : QStringLiteral("chlOrganisational"));
}

// Exactly one match is required; a misspelt text ends the program instead of leaving a measure
// unticked without notice.
void tick(TTomCheckList* checkList, const QString& text)
{
    const QList<QListWidgetItem*> items = checkList->findItems(text, Qt::MatchExactly);
    if (items.size() != 1)
        qFatal("no item %s", qPrintable(text));
    items.first()->setCheckState(Qt::Checked);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A line break at the end of the file gives an empty last part, which is dropped: "a\nb\n"
    // becomes "a" and "b". An empty or unreadable file gives an empty list, which the caller has
    // to check for.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestTomDialogs : public QObject
{
    Q_OBJECT

private:
    // Declared in the order of dependence: the window uses the session, and the session uses the
    // folder.
    std::unique_ptr<DataFolderFixture> FFolder;
    std::unique_ptr<TSession> FSession;
    std::unique_ptr<TfrmMain> FMain;
    // Both recorders live as long as the test object, longer than the session they are connected
    // to, so init has to empty their lists.
    TFakeEditor FRespEditor;
    TFakeEditor FPcEditor;

    QString clientFolder() const { return FFolder->FilePath(QStringLiteral("Muster GmbH")); }
    // With an empty name the result is the folder with a slash at its end, which callers cut off
    // with chopped(1).
    QString tomFile(const QString& name) const { return FFolder->FilePath(QStringLiteral("Muster GmbH/TOM/") + name); }

    // The wizard is a child of the main window. One that a test leaves open goes with FMain in
    // cleanup; one that is closed deletes itself, which is why most callers keep a QPointer.
    TfrmTOMsAdd* newWizard(TTomOpener opener = TTomOpener::toMainWindow)
    {
        return TomCommands::NewTom(*FSession, FMain.get(), opener);
    }

    static QPushButton* next(TfrmTOMsAdd* wizard) { return child<QPushButton>(wizard, QStringLiteral("btnNext")); }
    static QPushButton* back(TfrmTOMsAdd* wizard) { return child<QPushButton>(wizard, QStringLiteral("btnBack")); }
    static QTextEdit* editor(QWidget* dialog) { return child<QTextEdit>(dialog, QStringLiteral("reTOM")); }

    // Arriving on the last page builds the document, so everything entered on the pages before
    // must be in place when this is called.
    static void goToLast(TfrmTOMsAdd* wizard)
    {
        while (wizard->PageIndex() < wizard->PageCount() - 1) {
            const int before = wizard->PageIndex();
            next(wizard)->click();
            // A page that refuses to go on, for example with a message box, would make the loop
            // endless; the program ends here instead.
            if (wizard->PageIndex() != before + 1)
                qFatal("wizard stays on page %d", before);
        }
    }

private slots:
    void initTestCase()
    {
        Gui::InitResources();
        MsgBox::SetTestMode(true);
    }
    // Runs before every data row as well, so the rows of one test do not see each other's files.
    void init()
    {
        MsgBox::ResetTestState();
        FRespEditor.Toms.clear();
        FPcEditor.Toms.clear();
        FFolder = std::make_unique<DataFolderFixture>(QStringLiteral("mainwindow"));
        FSession = std::make_unique<TSession>();
        FMain = std::make_unique<TfrmMain>(*FSession);
        // Does nothing, so no start-up dialog gets in the way of the test.
        FMain->OnClientDialog = [](ShellRules::TStartupDialog) {};
        InstallTomCommands(*FMain, *FSession);
        QVERIFY(FMain->Initialize());
        // The paths of clientFolder() and tomFile() are built with this name, so the tests make
        // sense just with this client open.
        QCOMPARE(FMain->CurrentClient(), QStringLiteral("Muster GmbH"));
    }
    // The window goes first, as it owns dialogs that still use the session. The deferred deletes
    // are flushed before the folder disappears below them.
    void cleanup()
    {
        FMain.reset();
        FSession.reset();
        flushDeletes();
        FFolder.reset();
        // Takes back the time set by generatedDocument, so that it does not reach the next test.
        Clock::SetFixed(QDateTime());
        // A leftover answer shows that a question the test counted on was not asked.
        QCOMPARE(MsgBox::PendingAnswers(), 0);
    }

    // The small case of the golden file, clicked through the wizard: ticks on two pages, a
    // measure added to the unsorted 5.1 list, a third-country text; the client's address block.
    void generatedDocument()
    {
        // The expected text is a fixed file, so the clock has to stand still while the document is
        // built.
        Clock::SetFixed(QDateTime(QDate(2024, 2, 5), QTime(10, 0)));
        TfrmTOMsAdd* wizard = newWizard();
        QVERIFY(wizard);
        QCOMPARE(wizard->windowTitle(),
                 QStringLiteral("Anlage der technischen und organisatorischen Maßnahmen erstellen"));
        QCOMPARE(child<QLineEdit>(wizard, QStringLiteral("edtTitle"))->text(), QStringLiteral("Standard TOM"));
        tick(list(wizard, 0, true), QStringLiteral("Alarmanlage"));
        tick(list(wizard, 0, true), QStringLiteral("Sicherheitsschlösser"));
        tick(list(wizard, 1, false), QStringLiteral("Richtlinie \"Clean Desk\""));
        // Section 12 holds the unsorted list. A new measure goes to its end, which the check of
        // the last item relies on; addMeasure covers a list where it is sorted in.
        TTomCheckList* last = list(wizard, 12, false);
        tick(last, QStringLiteral("...für Webhosting"));
        tick(last, QStringLiteral("Wir setzen Auftragsverarbeiter ein"));
        // The answer of the input box that the button opens; it must be queued before the click.
        MsgBox::QueueText(QStringLiteral("...für Schulungen"));
        child<QPushButton>(last->parentWidget(), QStringLiteral("btnAddOrganisational"))->click();
        QCOMPARE(last->Items().last(), QStringLiteral("...für Schulungen"));
        child<QPlainTextEdit>(wizard, QStringLiteral("memThirdCountry"))
            ->setPlainText(QStringLiteral("USA: Standardvertragsklauseln\nKanada: Angemessenheitsbeschluss"));

        // The ticks, the new measure and the third-country text are turned into the document on
        // the way to the last page.
        goToLast(wizard);
        QCOMPARE(next(wizard)->text(), QStringLiteral("Speichern"));
        QTextDocument* document = editor(wizard)->document();
        const QStringList want = readLines(QStringLiteral(VELLOX_TEST_DATA "/tom/generated_va.txt"));
        const QStringList got = DescribeDocument(*document);
        QVERIFY(!want.isEmpty());
        // Goes up to the shorter of the two lists, so the first difference is reported with its
        // paragraph and text. Missing or extra paragraphs are found by the size comparison
        // afterwards.
        for (int i = 0; i < qMin(want.size(), got.size()); ++i)
            QVERIFY2(got.at(i) == want.at(i), qPrintable(QStringLiteral("paragraph %1: %2").arg(i + 1).arg(got.at(i))));
        QCOMPARE(got.size(), want.size());
        // A generated text counts as unmodified. The wizard's question before a rebuild depends on
        // this mark, see rebuildQuestion.
        QVERIFY(!document->isModified());
        QCOMPARE(editor(wizard)->textCursor().position(), 0);
        QVERIFY(MsgBox::ShownBoxes().size() == 1); // the input box only
    }

    void navigationAndTitle()
    {
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        QLineEdit* title = child<QLineEdit>(wizard, QStringLiteral("edtTitle"));
        QCOMPARE(wizard->PageIndex(), 0);
        QVERIFY(!back(wizard)->isEnabled());
        QCOMPARE(next(wizard)->text(), QStringLiteral("Weiter >"));
        QCOMPARE(back(wizard)->text(), QStringLiteral("< Zurück"));
        QVERIFY(next(wizard)->isDefault());

        title->clear();
        // Blanks alone are no title, so the button stays disabled although the field is not empty.
        typeText(title, QStringLiteral("   "));
        QVERIFY(!next(wizard)->isEnabled());
        title->clear();
        // The field drops "_", ".", ";" and "/" while typing and keeps letters with umlauts,
        // digits, blanks and brackets: 17 characters typed, 13 left.
        typeText(title, QStringLiteral("Büro_2.0 (neu);/ß"));
        QCOMPARE(title->text(), QStringLiteral("Büro20 (neu)ß"));
        QVERIFY(next(wizard)->isEnabled());
        QCOMPARE(title->maxLength(), 50);

        next(wizard)->click();
        QCOMPARE(wizard->PageIndex(), 1);
        QVERIFY(back(wizard)->isEnabled());
        goToLast(wizard);
        // The pages run from 0 to 15. The walk began on page 1, so goToLast clicked 14 times.
        QCOMPARE(wizard->PageCount(), 16);
        QCOMPARE(next(wizard)->text(), QStringLiteral("Speichern"));
        back(wizard)->click();
        QCOMPARE(next(wizard)->text(), QStringLiteral("Weiter >"));
        while (wizard->PageIndex() > 0)
            back(wizard)->click();
        QVERIFY(!back(wizard)->isEnabled());
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        // Closing the wizard asks for confirmation, even on page 0, so the answer has to be there
        // before reject().
        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
    }

    // "kind" is the index of the radio button, 0 for "VA" and 1 for "AV". The rows vary the letter
    // case of the title, of the file's prefix and of its extension, because each of them is part
    // of the name that is compared.
    void existsIgnoringCase_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same case") << QStringLiteral("Datensicherung") << 0 << true;
        QTest::newRow("lower case title, file VA_") << QStringLiteral("datensicherung") << 0 << true;
        QTest::newRow("file va_ in lower case") << QStringLiteral("ZUTRITT") << 0 << true;
        QTest::newRow("extension .RTF") << QStringLiteral("kunden") << 1 << true;
        // The kind is part of the file name, so the same title is free under the other one.
        QTest::newRow("other kind") << QStringLiteral("Datensicherung") << 1 << false;
        QTest::newRow("new title") << QStringLiteral("Datensicherung neu") << 0 << false;
    }
    void existsIgnoringCase()
    {
        QFETCH(QString, title);
        QFETCH(int, kind);
        QFETCH(bool, exists);
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        child<QLineEdit>(wizard, QStringLiteral("edtTitle"))->setText(title);
        child<TRadioGroup>(wizard, QStringLiteral("rgKind"))->Button(kind)->click();
        // Queued just for the rows that expect the warning; in the others it would be left over
        // and fail the check in cleanup.
        if (exists)
            MsgBox::QueueAnswer(MsgBox::Ok);
        next(wizard)->click();
        // An existing title keeps the wizard on page 0, where it can be changed at once; a free
        // one leads to page 1.
        QCOMPARE(wizard->PageIndex(), exists ? 0 : 1);
        if (exists) {
            QCOMPARE(MsgBox::ShownBoxes().size(), 1);
            const MsgBox::Shown& box = MsgBox::ShownBoxes().first();
            QCOMPARE(box.icon, MsgBox::Icon::Warning);
            // The message quotes the title as entered and not in the spelling of the file that was
            // found.
            QCOMPARE(box.text, QStringLiteral("Die TOMs Anlage \"") + title
                                   + QStringLiteral("\" existiert bereits! Geben Sie eine andere Bezeichnung ein "
                                                    "oder schließend Sie diesen Dialog und bearbeiten Sie die "
                                                    "vorhandene Anlage."));
        }
        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
    }

    // From a processor activity editor: kind "AV" only; the saved attachment reaches the open
    // processor editor (not the other one) and the main window's list.
    void fromProcessorEditor()
    {
        // Stand-ins for an open editor of each side, connected as the editors connect.
        ConnectEditorLists(*FSession, sideResp, &FRespEditor, &FRespEditor);
        ConnectEditorLists(*FSession, sideProcessor, &FPcEditor, &FPcEditor);
        QPointer<TfrmTOMsAdd> wizard = newWizard(TTomOpener::toProcessorEditor);
        auto* kind = child<TRadioGroup>(wizard, QStringLiteral("rgKind"));
        QCOMPARE(kind->ItemIndex(), 1);
        QVERIFY(!kind->Button(0)->isEnabled());
        QVERIFY(kind->Button(1)->isEnabled());
        QVERIFY(wizard->isModal());
        child<QLineEdit>(wizard, QStringLiteral("edtTitle"))->setText(QStringLiteral("Rechenzentrum Süd"));
        goToLast(wizard);
        // The capitals cover the letters a to z and leave umlauts alone, so "Süd" becomes "SüD".
        // The caption sent to the editor is spelt in the same way.
        QVERIFY(editor(wizard)->toPlainText().contains(QStringLiteral("ANLAGE AV RECHENZENTRUM SüD")));
        QVERIFY(editor(wizard)->toPlainText().contains(QStringLiteral("Muster GmbH als Auftragsverarbeiter")));
        next(wizard)->click();
        // A successful save closes the wizard, so after the flush the QPointer must be null.
        flushDeletes();
        QVERIFY(!wizard);

        QVERIFY(QFileInfo(tomFile(QStringLiteral("AV_Rechenzentrum Süd.rtf"))).isFile());
        QCOMPARE(FPcEditor.Toms, QStringList{QStringLiteral("AV RECHENZENTRUM SüD")});
        QVERIFY(FRespEditor.Toms.isEmpty());
        // Column 0 has the kind and column 1 the title. The new row stands between "Kunden" and
        // "Version 1", so the list is in order after the save and the row was not just added at
        // the end.
        QTreeWidget* toms = FMain->CommonDataPage()->List(TCommonDataPage::lstToms);
        QStringList rows;
        for (int i = 0; i < toms->topLevelItemCount(); ++i)
            rows << toms->topLevelItem(i)->text(0) + QLatin1Char('/') + toms->topLevelItem(i)->text(1);
        QCOMPARE(rows,
                 (QStringList{"AV/Kunden", "AV/Rechenzentrum Süd", "AV/Version 1", "VA/Datensicherung", "VA/Zutritt"}));

        // From the responsible party's editors the kind is "VA".
        QPointer<TfrmTOMsAdd> resp = newWizard(TTomOpener::toRespEditor);
        kind = child<TRadioGroup>(resp, QStringLiteral("rgKind"));
        QCOMPARE(kind->ItemIndex(), 0);
        QVERIFY(!kind->Button(1)->isEnabled());
        MsgBox::QueueAnswer(MsgBox::Yes);
        resp->reject();
    }

    // No keeps the wizard open and Yes closes it, and neither leaves a file behind. The button and
    // the Escape key have to ask the same question.
    void cancelQuestion()
    {
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        MsgBox::QueueAnswer(MsgBox::No);
        child<QPushButton>(wizard, QStringLiteral("btnCancel"))->click();
        // Flushed although the wizard is meant to stay: a delete posted by mistake would take
        // effect here and be seen in the next line.
        flushDeletes();
        QVERIFY(wizard && wizard->isVisible());
        const MsgBox::Shown box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.text, QStringLiteral("Bearbeitung wirklich abbrechen?"));
        QCOMPARE(box.icon, MsgBox::Icon::Question);
        QCOMPARE(box.buttons, MsgBox::Buttons(MsgBox::Yes | MsgBox::No));
        QCOMPARE(box.defaultButton, MsgBox::No);

        MsgBox::QueueAnswer(MsgBox::Yes);
        QTest::keyClick(wizard, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!wizard);
        QVERIFY(!QFileInfo(tomFile(QStringLiteral("VA_Standard TOM.rtf"))).exists());
    }

    void addMeasure()
    {
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        TTomCheckList* technical = list(wizard, 0, true);
        const QStringList before = technical->Items();
        QPushButton* add = child<QPushButton>(technical->parentWidget(), QStringLiteral("btnAddTechnical"));

        MsgBox::QueueText(QStringLiteral("   "));           // empty: asked again
        MsgBox::QueueText(QStringLiteral(" alarmanlage ")); // there already: warning, asked again
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueText(QStringLiteral("  Bewegungsmelder Außenbereich "));
        add->click();
        const QList<MsgBox::Shown> shown = MsgBox::ShownBoxes();
        // One click leads through the whole exchange: the input box with blanks, the input box
        // with the duplicate, the warning, and the input box with the accepted text. That makes 4
        // boxes with the warning at index 2.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.at(0).caption, QStringLiteral("TOM hinzufügen"));
        QCOMPARE(shown.at(0).text, QStringLiteral("Maßnahme:"));
        QCOMPARE(shown.at(2).text, QStringLiteral("Maßnahme \"alarmanlage\" ist bereits vorhanden!"));
        QCOMPARE(shown.at(2).icon, MsgBox::Icon::Warning);
        QCOMPARE(technical->count(), before.size() + 1);
        // The text is stored without its outer blanks. Its place must be the one that InsertIndex
        // gives for the list as it was before.
        const int at = technical->Items().indexOf(QStringLiteral("Bewegungsmelder Außenbereich"));
        QCOMPARE(at, TomCatalog::InsertIndex(before, QStringLiteral("Bewegungsmelder Außenbereich"), true));
        // A place strictly inside the old list shows that the measure was sorted in and not put at
        // one of the ends.
        QVERIFY(at > 0 && at < before.size());
        QCOMPARE(technical->item(at)->checkState(), Qt::Checked);
        QCOMPARE(technical->currentRow(), at);
        QCOMPARE(technical->Ticked(), QStringList{QStringLiteral("Bewegungsmelder Außenbereich")});

        // Cancel adds nothing.
        MsgBox::ClearShown();
        // A cancelled box ends the exchange at once, unlike an empty input, which is asked for
        // again.
        MsgBox::QueueText(QString(), false);
        add->click();
        QCOMPARE(technical->count(), before.size() + 1);

        // An escape word of the files is refused; pasted line breaks are dropped.
        MsgBox::ClearShown();
        MsgBox::QueueText(QStringLiteral(" chr:#10 "));
        MsgBox::QueueAnswer(MsgBox::Ok);
        MsgBox::QueueText(QStringLiteral("Zwei\r\nZeilen"));
        add->click();
        // The input, the warning at index 1 and the second input. The line break is removed
        // without a blank in its place, so "Zwei\r\nZeilen" is stored as "ZweiZeilen".
        QCOMPARE(MsgBox::ShownBoxes().size(), 3);
        QCOMPARE(MsgBox::ShownBoxes().at(1).text,
                 QStringLiteral("Maßnahme \"chr:#10\" ist nicht zulässig! Diese Zeichenfolge steht in den Dateien des "
                                "Programms für einen Zeilenumbruch."));
        QCOMPARE(MsgBox::ShownBoxes().at(1).icon, MsgBox::Icon::Warning);
        // One measure from the first round and one from this one; the cancelled and the refused
        // input added nothing.
        QCOMPARE(technical->count(), before.size() + 2);
        QVERIFY(!technical->Items().contains(QStringLiteral("chr:#10")));
        QVERIFY(technical->Items().contains(QStringLiteral("ZweiZeilen")));

        // The hint is the item under the mouse.
        QListWidgetItem* item = technical->item(2);
        const QPoint pos = technical->visualItemRect(item).center();
        // Item views get their mouse events through the viewport, and visualItemRect is given in
        // its coordinates, so the event is sent there.
        QMouseEvent move(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(technical->viewport(), &move);
        QCOMPARE(technical->viewport()->toolTip(), item->text());

        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
    }

    // Leaving the last page unedited and coming back rebuilds silently; after an edit the
    // question comes, No keeps the edit, Yes rebuilds.
    void rebuildQuestion()
    {
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        goToLast(wizard);
        QTextEdit* text = editor(wizard);
        QVERIFY(text->toPlainText().contains(QStringLiteral("Muster GmbH\nHauptstraße 1")));

        back(wizard)->click();
        // A change on an earlier page is no edit of the document itself, so the text is built anew
        // without a question and contains the new entry as a paragraph of its own.
        child<QPlainTextEdit>(wizard, QStringLiteral("memThirdCountry"))->setPlainText(QStringLiteral("Schweiz"));
        next(wizard)->click();
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
        QVERIFY(text->toPlainText().contains(QStringLiteral("\nSchweiz\n")));

        // Typed keys mark the document as modified, and this is what makes the next arrival on the
        // last page ask.
        typeText(text, QStringLiteral("Eigener Text "));
        back(wizard)->click();
        MsgBox::QueueAnswer(MsgBox::No);
        next(wizard)->click();
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        QCOMPARE(MsgBox::ShownBoxes().first().text, TomDocument::RebuildQuestion);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Warning);
        QCOMPARE(MsgBox::ShownBoxes().first().defaultButton, MsgBox::No);
        // The cursor stands at the start of a new document, so the typed words come first; finding
        // them there proves that No kept the text.
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("Eigener Text ")));

        back(wizard)->click();
        MsgBox::QueueAnswer(MsgBox::Yes);
        next(wizard)->click();
        QVERIFY(!text->toPlainText().contains(QStringLiteral("Eigener Text")));
        // The rebuilt text is unmodified again, so the next return to this page would not ask.
        QVERIFY(!text->document()->isModified());

        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
    }

    // "%", ";" and "|" neither typed nor pasted into the wizard's editor and the 6.1 field; a
    // paste keeps the document's formatting.
    void forbiddenCharacters()
    {
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        goToLast(wizard);
        QTextEdit* text = editor(wizard);
        // Described before the first key, to compare the untouched paragraphs at the end.
        const QStringList before = DescribeDocument(*text->document());
        // Of the 7 characters "a%b;c|d" the 4 letters stay.
        typeText(text, QStringLiteral("a%b;c|d"));
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("abcd")));

        // "x;y%z|" leaves "xyz". It is pasted once by the shortcut and once by the action of the
        // tool bar, since both ways have to pass the filter.
        QApplication::clipboard()->setText(QStringLiteral("x;y%z|"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("abcdxyz")));
        child<QAction>(wizard, QStringLiteral("actPaste"))->trigger();
        QVERIFY(text->toPlainText().startsWith(QStringLiteral("abcdxyzxyz")));
        // 4 typed and twice 3 pasted characters put the cursor at 10.
        QCOMPARE(text->textCursor().position(), 10);
        QCOMPARE(text->document()->firstBlock().text(), QStringLiteral("abcdxyzxyz"));
        QStringList after = DescribeDocument(*text->document());
        QCOMPARE(after.size(), before.size());
        // The input went into the first paragraph, so text and formatting of all the others must
        // be as before.
        QCOMPARE(after.mid(1), before.mid(1));

        back(wizard)->click();
        QPlainTextEdit* third = child<QPlainTextEdit>(wizard, QStringLiteral("memThirdCountry"));
        typeText(third, QStringLiteral("EU;USA|100%"));
        QCOMPARE(third->toPlainText(), QStringLiteral("EUUSA100"));

        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
    }

    void saveErrors_data()
    {
        QTest::addColumn<bool>("folderBlocked");
        QTest::newRow("TOM folder cannot be created") << true;
        QTest::newRow("file cannot be written") << false;
    }
    void saveErrors()
    {
        QFETCH(bool, folderBlocked);
        // Blocked by entries in the way rather than by permissions, which do not stop root.
        QDir(clientFolder()).removeRecursively();
        QDir().mkpath(clientFolder());
        // The emptied folder gets its client file back, so that it still is a client's folder and
        // the save fails for the intended reason.
        QFile::copy(DataFolderFixture::TestDataPath(QStringLiteral("mainwindow"))
                        + QStringLiteral("/Muster GmbH/client.ini"),
                    clientFolder() + QStringLiteral("/client.ini"));
        // In the first case a file takes the name of the TOM folder, so the folder cannot be
        // created. In the second a folder takes the name of the file to be written, so the file
        // cannot be opened for writing.
        if (folderBlocked)
            FFolder->WriteFile(QStringLiteral("Muster GmbH/TOM"), "no folder");
        else
            QDir().mkpath(tomFile(QStringLiteral("VA_Standard TOM.rtf")));

        QTreeWidget* toms = FMain->CommonDataPage()->List(TCommonDataPage::lstToms);
        // The list still shows the rows read in init, although their files have just been removed.
        // A failed save must not refresh it, so the count has to stay the same.
        const int listed = toms->topLevelItemCount();
        QPointer<TfrmTOMsAdd> wizard = newWizard();
        goToLast(wizard);
        MsgBox::QueueAnswer(MsgBox::Ok);
        next(wizard)->click();
        flushDeletes();
        // After the failure the wizard is still there on its last page, so the user can try again
        // without entering anything twice.
        QVERIFY(wizard);
        QCOMPARE(wizard->PageIndex(), wizard->PageCount() - 1);
        QCOMPARE(MsgBox::ShownBoxes().size(), 1);
        const MsgBox::Shown box = MsgBox::ShownBoxes().first();
        QCOMPARE(box.icon, MsgBox::Icon::Error);
        if (folderBlocked) {
            QCOMPARE(box.text, QStringLiteral("Es kann nicht gespeichert werden! Der Speicherordner \"")
                                   + tomFile(QString()).chopped(1)
                                   + QStringLiteral("\" kann nicht angelegt werden. Legen Sie den Ordner an und "
                                                    "versuchen Sie es erneut."));
        } else {
            QVERIFY2(box.text.startsWith(QStringLiteral("Die Datei \"") + tomFile(QStringLiteral("VA_Standard TOM.rtf"))
                                         + QStringLiteral("\" kann nicht gespeichert werden! Stellen sie sicher")),
                     qPrintable(box.text));
            // The cause follows below this heading; its wording depends on the system and is not
            // compared.
            QVERIFY(box.text.contains(QStringLiteral("neu.\n\nFehler:\n")));
        }
        QCOMPARE(toms->topLevelItemCount(), listed);

        // Once the way is clear, the same wizard saves.
        if (folderBlocked)
            QFile::remove(tomFile(QString()).chopped(1));
        else
            QDir(tomFile(QStringLiteral("VA_Standard TOM.rtf"))).removeRecursively();
        next(wizard)->click();
        flushDeletes();
        QVERIFY(!wizard);
        QVERIFY(QFileInfo(tomFile(QStringLiteral("VA_Standard TOM.rtf"))).isFile());
        // The successful save reads the list anew from the folder. The old files are gone, so the
        // new attachment is the one row left.
        QCOMPARE(toms->topLevelItemCount(), 1);
        QCOMPARE(toms->topLevelItem(0)->text(1), QStringLiteral("Standard TOM"));
    }

    // "Neue Anlage" with both kinds; "Anlage bearbeiten" only with a row selected; double click
    // and Enter open the editor of the row's file, found without regard to letter case.
    void mainWindowCommands()
    {
        TCommonDataPage* page = FMain->CommonDataPage();
        QAction* add = child<QAction>(page, QStringLiteral("actTomAdd"));
        QAction* edit = child<QAction>(page, QStringLiteral("actTomEdit"));
        QCOMPARE(add->text(), QStringLiteral("Neue Anlage"));
        QCOMPARE(edit->text(), QStringLiteral("Anlage bearbeiten"));
        QVERIFY(add->isEnabled());
        QVERIFY(!edit->isEnabled());

        add->trigger();
        // The wizard is a child of the main window, which is how a command that returns nothing
        // can still be followed up.
        QPointer<TfrmTOMsAdd> wizard = FMain->findChild<TfrmTOMsAdd*>();
        QVERIFY(wizard && wizard->isVisible());
        auto* kind = child<TRadioGroup>(wizard, QStringLiteral("rgKind"));
        QCOMPARE(kind->ItemIndex(), 0);
        QVERIFY(kind->Button(0)->isEnabled() && kind->Button(1)->isEnabled());
        MsgBox::QueueAnswer(MsgBox::Yes);
        wizard->reject();
        flushDeletes();
        QVERIFY(!wizard);
        // Clears the cancel question, so that the last check of this test speaks for the edit
        // dialogs alone.
        MsgBox::ClearShown();

        QTreeWidget* toms = page->List(TCommonDataPage::lstToms);
        QTreeWidgetItem* kunden = toms->findItems(QStringLiteral("Kunden"), Qt::MatchExactly, 1).value(0);
        QVERIFY(kunden);
        toms->setCurrentItem(kunden);
        QVERIFY(edit->isEnabled());
        QCOMPARE(TomCommands::SelectedFileName(*FMain, *FSession),
                 TomFiles::FileName(clientFolder(), TTomKind::tkAV, QStringLiteral("Kunden")));

        // Opens the dialog in the given way, looks at it, closes it and returns the file it had
        // open. An empty or bracketed result is no path and makes the comparison fail. Each dialog
        // must be gone before the next call, or findChild could return the old one.
        const auto openedBy = [&](const std::function<void()>& open) {
            open();
            QCoreApplication::processEvents(); // double click and Enter open it once the key is done
            QPointer<TfrmTOMsEdit> dialog = FMain->findChild<TfrmTOMsEdit*>();
            if (!dialog || !dialog->isVisible())
                return QString();
            const QString fileName = dialog->FTOMsFileName;
            // Loaded, and the key that opened it has not reached the text.
            const bool saveEnabled = child<QPushButton>(dialog, QStringLiteral("btnSave"))->isEnabled()
                                     && !editor(dialog)->document()->isModified()
                                     && !editor(dialog)->document()->isUndoAvailable();
            // Nothing was changed, so the dialog has to close without a question; none is queued.
            child<QPushButton>(dialog, QStringLiteral("btnCancel"))->click();
            flushDeletes();
            return dialog || !saveEnabled ? QStringLiteral("<left open or not loaded>") : fileName;
        };
        const QString want = TomFiles::FileName(clientFolder(), TTomKind::tkAV, QStringLiteral("Kunden"));
        QCOMPARE(openedBy([&] { edit->trigger(); }), want);
        QCOMPARE(openedBy([&] { QTest::keyClick(toms, Qt::Key_Return); }), want);
        // The signal is emitted directly in place of a real double click on the row.
        QCOMPARE(openedBy([&] { emit toms->itemDoubleClicked(kunden, 1); }), want);
        QVERIFY(MsgBox::ShownBoxes().isEmpty());
    }

    void editDialogLoadErrors()
    {
        const QString missing = tomFile(QStringLiteral("VA_Fehlt.rtf"));
        // EditTom hands out the dialog before the file is loaded. That leaves time to queue the
        // answer below, and it is why the box is waited for with a retrying check.
        QPointer<TfrmTOMsEdit> dialog = TomCommands::EditTom(*FSession, FMain.get(), missing);
        QCOMPARE(dialog->windowTitle(),
                 QStringLiteral("Anlage der technischen und organisatorischen Maßnahmen bearbeiten"));
        MsgBox::QueueAnswer(MsgBox::Ok);
        QTRY_COMPARE(MsgBox::ShownBoxes().size(), 1);
        const QString message = QLatin1Char('"') + missing
                                + QStringLiteral("\" kann nicht geöffnet werden! Stellen Sie sicher, dass die Datei "
                                                 "vorhanden ist und versuchen Sie es erneut!");
        QCOMPARE(MsgBox::ShownBoxes().first().text, message);
        QCOMPARE(MsgBox::ShownBoxes().first().icon, MsgBox::Icon::Error);
        // The message also stands in the editor in place of the text. Saving is blocked, because
        // it would otherwise write this message into a file.
        QCOMPARE(editor(dialog)->toPlainText(), message);
        QPushButton* save = child<QPushButton>(dialog, QStringLiteral("btnSave"));
        QVERIFY(!save->isEnabled());
        // A click on a disabled button has no effect, so no file may appear under the missing
        // name.
        save->click();
        QVERIFY(!QFileInfo::exists(missing));
        child<QPushButton>(dialog, QStringLiteral("btnCancel"))->click();
        flushDeletes();
        QVERIFY(!dialog);
    }

    // A read-only file is made writable and loaded; the edit is saved over it without any
    // input filter; a folder that cannot be created keeps the dialog open.
    void editDialogSave()
    {
        const QString file = tomFile(QStringLiteral("VA_Datensicherung.rtf"));
        QTextDocument original;
        // The notation is the one DescribeDocument returns: a letter for the alignment, then the
        // runs with style and size. "C  <B 10>" is a centred paragraph in bold of size 10.
        BuildDocument(&original, {QStringLiteral("C  <B 10>Datensicherung"), QStringLiteral("L  <8>täglich")});
        TomFiles::Save(file, original, TWriteGuard());
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

        // The name differs from the file's in letter case. The dialog has to find the existing
        // file all the same, which the comparison of the contents and the changed permission of
        // that file show.
        QPointer<TfrmTOMsEdit> dialog = TomCommands::EditTom(*FSession, FMain.get(),
                                                             tomFile(QStringLiteral("va_DATENSICHERUNG.rtf")));
        QTextEdit* text = editor(dialog);
        QCOMPARE(DescribeDocument(*text->document()), DescribeDocument(original));
        QVERIFY(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
        QVERIFY(child<QPushButton>(dialog, QStringLiteral("btnSave"))->isDefault());

        QTextCursor end(text->document());
        // At the end of the text the typed words continue the last paragraph and take over its
        // format.
        end.movePosition(QTextCursor::End);
        text->setTextCursor(end);
        // Contains the three characters that the wizard's editor drops; this dialog has to keep
        // them.
        typeText(text, QStringLiteral(" 100% sicher; a|b"));

        // First the folder is in the way.
        const QString folder = tomFile(QString()).chopped(1);
        // The folder is removed and a file put in its place, so it can neither be used nor
        // created.
        QDir(folder).removeRecursively();
        FFolder->WriteFile(QStringLiteral("Muster GmbH/TOM"), "no folder");
        MsgBox::QueueAnswer(MsgBox::Ok);
        child<QPushButton>(dialog, QStringLiteral("btnSave"))->click();
        flushDeletes();
        QVERIFY(dialog);
        QVERIFY(MsgBox::ShownBoxes().first().text.startsWith(QStringLiteral("Es kann nicht gespeichert werden!")));

        // The folder is created again by the save.
        QFile::remove(folder);
        // No answer is queued this time: with the way clear, the save has to go through without a
        // box.
        child<QPushButton>(dialog, QStringLiteral("btnSave"))->click();
        flushDeletes();
        QVERIFY(!dialog);
        // The old file went with its folder, so the new one is created under the name the dialog
        // was opened with, in that spelling.
        QFile saved(tomFile(QStringLiteral("va_DATENSICHERUNG.rtf")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QTextDocument reread;
        // Read back and described, so the check is about the content and does not depend on how
        // the RTF is written.
        RtfReader::Read(saved.readAll(), &reread);
        QCOMPARE(DescribeDocument(reread), (QStringList{QStringLiteral("C  <B 10>Datensicherung"),
                                                        QStringLiteral("L  <8>täglich 100% sicher; a|b")}));
    }

    // The style and alignment buttons follow the selection after keys and clicks; the toggles
    // act on the whole selection.
    void toolbarFollowsSelection()
    {
        // A plain editor is enough for the bar. It is declared first and so outlives the bar,
        // which works on it.
        QTextEdit text;
        TRichTextToolBar bar(&text);
        BuildDocument(text.document(), {QStringLiteral("L  <8>normal <B 8>fett"), QStringLiteral("C  <I 8>mitte")});
        text.show();
        QAction* bold = child<QAction>(&bar, QStringLiteral("actBold"));
        QAction* italic = child<QAction>(&bar, QStringLiteral("actItalic"));
        QAction* underline = child<QAction>(&bar, QStringLiteral("actUnderline"));
        QAction* left = child<QAction>(&bar, QStringLiteral("actAlignLeft"));
        QAction* center = child<QAction>(&bar, QStringLiteral("actAlignCenter"));
        QAction* right = child<QAction>(&bar, QStringLiteral("actAlignRight"));

        text.setTextCursor(QTextCursor(text.document()));
        QTest::keyClick(&text, Qt::Key_End);
        // At the end of the line the cursor has the format of the character before it, the bold
        // "t"; at the start of the line it has that of the first character, which is not bold.
        QVERIFY(bold->isChecked());
        QVERIFY(left->isChecked() && !center->isChecked());
        QTest::keyClick(&text, Qt::Key_Home);
        QVERIFY(!bold->isChecked());

        // "normal f" selected: not all of it bold, so the toggle makes all of it bold.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(&text, Qt::Key_Right, Qt::ShiftModifier);
        // "normal" has 6 letters, so 8 steps take in the blank and the "f", the first bold letter.
        // A mixed selection shows the button unchecked.
        QVERIFY(!bold->isChecked());
        QVERIFY(child<QAction>(&bar, QStringLiteral("actCut"))->isEnabled());
        bold->trigger();
        QVERIFY(bold->isChecked());
        QCOMPARE(DescribeDocument(*text.document()).first(), QStringLiteral("L  <B 8>normal fett"));
        bold->trigger();
        QVERIFY(!bold->isChecked());
        // The selection is still the same 8 characters, so the second toggle also takes the bold
        // from the "f" and leaves it on "ett".
        QCOMPARE(DescribeDocument(*text.document()).first(), QStringLiteral("L  <8>normal f<B 8>ett"));

        // A click into the second paragraph.
        QTextCursor second(text.document()->lastBlock());
        // One step into the paragraph, so that the point for the click lies on its text and not at
        // its edge.
        second.movePosition(QTextCursor::Right);
        const QPoint at = text.cursorRect(second).center();
        QTest::mouseClick(text.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(text.textCursor().block(), text.document()->lastBlock());
        QVERIFY(center->isChecked() && !left->isChecked() && !right->isChecked());
        QVERIFY(italic->isChecked());
        QVERIFY(!bold->isChecked() && !underline->isChecked());

        // Without a selection the alignment applies to the paragraph of the cursor, here the
        // second; the first stays on the left, as the step up shows.
        right->trigger();
        QVERIFY(right->isChecked() && !center->isChecked());
        QCOMPARE(RichText::Alignment(text.document()->lastBlock().blockFormat().alignment()),
                 RichText::TAlign::alRight);
        QTest::keyClick(&text, Qt::Key_Up);
        QVERIFY(left->isChecked() && !right->isChecked());

        // Undo and delete through the bar.
        child<QAction>(&bar, QStringLiteral("actUndo"))->trigger();
        // Moving the cursor is no edit, so undo takes back the alignment even though the cursor
        // now stands in the other paragraph.
        QCOMPARE(RichText::Alignment(text.document()->lastBlock().blockFormat().alignment()),
                 RichText::TAlign::alCenter);
        child<QAction>(&bar, QStringLiteral("actSelectAll"))->trigger();
        child<QAction>(&bar, QStringLiteral("actDelete"))->trigger();
        QVERIFY(text.toPlainText().isEmpty());
        QCOMPARE(bar.ContextMenu()->actions().size(), 7); // select all, cut, copy, paste, undo, two separators
    }
};

QTEST_MAIN(TestTomDialogs)
#include "test_tomdialogs.moc"
