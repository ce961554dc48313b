/*
 * Tests the rules behind the activity editors: cleaning and checking typed entries, toggling
 * rights and provision flags, the order in which a record's checks fail, and the German texts that
 * go with them. The rule tests work on plain values in memory, partly fed by rows from a data
 * slot. The check tests start from a record that passes, damage it field by field and expect the
 * earliest damaged check to be reported. The list tests near the end load selection lists from
 * folders set up by a fixture, or sort a list built on the spot, and look at order, captions and
 * columns. The test class has no fields, so no test depends on another having run first.
 */
#include "activities/EditorLists.h"
#include "activities/EditorRules.h"
#include "support/DataFolderFixture.h"

#include <QtTest>

using namespace EditorRules;

// QTest keeps the values of a data row as QVariant, so an enum type must be declared as a metatype
// before addColumn and QFETCH can use it. The macro has to stand at global scope, outside the
// anonymous namespace, and before the first use of the type.
Q_DECLARE_METATYPE(EditorRules::TEntryCheck)
Q_DECLARE_METATYPE(EditorRules::TRight)
Q_DECLARE_METATYPE(EditorRules::TProvision)
Q_DECLARE_METATYPE(EditorRules::TCheck)

namespace {
// The values of a flag column: "x" means set, the empty text means not set. The rows below are
// built from these two, in the order read, change, delete and, for software, also individual,
// standard, cloud.
const QString X = QStringLiteral("x");
const QString E;

// Builds a list with a single ticked entry that has no extra columns. The check tests later untick
// Items[0] of such lists, so there must be at least one entry.
TCheckList ticked(const QString& caption)
{
    TCheckList list;
    list.Items << TListEntry{caption, {}, true};
    return list;
}

// A record that passes every check.
TCheckInput validInput()
{
    // Transfer to a third country stays off here, so its description, recipients, legal basis and
    // guarantees can stay empty without failing a check.
    TCheckInput in;
    in.Record.ProcessName = QStringLiteral("Lohn");
    in.Record.Responsible = QStringLiteral("1|");
    in.Record.Purpose = QStringLiteral("Zweck");
    // Whether the two questions were answered is kept beside the record. An answer "no" counts as
    // answered too, which is why these flags are separate from the answers themselves.
    in.ProfilingChosen = true;
    in.ScoringChosen = true;
    in.Record.ProcessingLaw = ticked(QStringLiteral("Art. 6"));
    in.Record.Victims = ticked(QStringLiteral("Kunden"));
    in.Record.CatNormal = ticked(QStringLiteral("Adressdaten"));
    // This is the one recipient of the record; no internal one is ticked. Unticking it is
    // therefore enough to make the recipient check fail.
    in.Record.ReciExternal = ticked(QStringLiteral("Banken"));
    in.Record.DelDeadline = ticked(QStringLiteral("nie"));
    in.Record.Toms = ticked(QStringLiteral("VA X"));
    return in;
}
// A processor activity that passes every check.
TCheckInput validProcessorInput()
{
    // Purpose, profiling, scoring, processing law and recipients are left unset on purpose:
    // CheckProcessorActivity passes without them, while CheckActivity has a check for each of
    // these.
    TCheckInput in;
    in.Record.ProcessName = QStringLiteral("Hosting");
    // The processor's record uses the same field for the client, here as a plain name. Clearing it
    // leads to NoClient instead of NoDepartment.
    in.Record.Responsible = QStringLiteral("Kunde AG");
    in.Record.Computing = ticked(QStringLiteral("Webhosting"));
    in.Record.Victims = ticked(QStringLiteral("Kunden"));
    in.Record.CatNormal = ticked(QStringLiteral("Adressdaten"));
    in.Record.DelDeadline = ticked(QStringLiteral("nie"));
    in.Record.Toms = ticked(QStringLiteral("AV X"));
    return in;
}
} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot with the suffix "_data"
// is no test itself: it supplies the rows for the slot of the same name, which then runs once per
// row and reads its values with QFETCH. Column names and types must match in both slots.
class TestEditorRules : public QObject
{
    Q_OBJECT

private slots:
    // The first row traced: trimming "  Kunden | VIP ; % " gives "Kunden | VIP ; %". Dropping "|",
    // ";" and "%" then leaves two blanks after "Kunden" and two after "VIP". Trimming a second
    // time at the end would break this row.
    void cleanEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Trimmed before the separators go: blanks that end up at the ends stay.
        QTest::newRow("trim first") << QStringLiteral("  Kunden | VIP ; % ") << QStringLiteral("Kunden  VIP  ");
        QTest::newRow("plain") << QStringLiteral("Kunden") << QStringLiteral("Kunden");
        // Trimming leaves "|;%", and removing the three separators leaves nothing. A text that is
        // not blank when typed can thus still be empty after cleaning.
        QTest::newRow("only separators") << QStringLiteral(" |;% ") << QString();
        // Tab and line feed count as blanks at the ends. The ";" inside is taken out without a
        // replacement, so the two letters close up.
        QTest::newRow("line break trimmed") << QStringLiteral("\tA;B\n") << QStringLiteral("AB");
    }
    void cleanEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(CleanEntry(typed), stored);
    }

    // Rows for the outcomes of CheckEntry, including both sides of the length limit and the near
    // misses of the escape words.
    void checkEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TEntryCheck>("result");
        QTest::newRow("empty") << QString() << TEntryCheck::Empty;
        // The limit is inclusive: 50 characters pass and 51 are too long.
        QTest::newRow("50") << QString(50, QLatin1Char('a')) << TEntryCheck::Ok;
        QTest::newRow("51") << QString(51, QLatin1Char('a')) << TEntryCheck::TooLong;
        QTest::newRow("same") << QStringLiteral("Kunden") << TEntryCheck::Exists;
        // Duplicates are found by an exact comparison, so "kunden" may stand beside an existing
        // "Kunden".
        QTest::newRow("other case") << QStringLiteral("kunden") << TEntryCheck::Ok;
        // The store's escape words would read back as a line break between the list's "|".
        QTest::newRow("escape word CR") << QStringLiteral("chr:#13") << TEntryCheck::Invalid;
        QTest::newRow("escape word LF") << QStringLiteral("chr:#10") << TEntryCheck::Invalid;
        // An escape word is refused only as the whole text and in exactly this spelling. Another
        // case, more text behind it or a missing digit make it an ordinary entry, as this row and
        // the next two show.
        QTest::newRow("escape word in another case") << QStringLiteral("CHR:#10") << TEntryCheck::Ok;
        QTest::newRow("escape word with more text") << QStringLiteral("chr:#10 Kunden") << TEntryCheck::Ok;
        QTest::newRow("shorter than an escape word") << QStringLiteral("chr:#1") << TEntryCheck::Ok;
    }
    void checkEntry()
    {
        QFETCH(QString, text);
        QFETCH(TEntryCheck, result);
        // The two captions stand for the entries already in the list. The length limit is left at
        // its default of 50 here; processorTexts passes 250 instead.
        QCOMPARE(CheckEntry(text, {QStringLiteral("Kunden"), QStringLiteral("Banken")}), result);
    }

    // The texts differ by list, for example "Kategorie" or "Löschfrist" as the noun, so several
    // lists are sampled. They are compared letter by letter: whoever changes a wording has to
    // change it here as well.
    void entryMessages()
    {
        QCOMPARE(TooLongMessage(RespEntryTexts(TSelectionList::Victims)),
                 QStringLiteral("Der Kategoriename ist zu lang! Es sind maximal 50 Zeichen möglich!"));
        QCOMPARE(TooLongMessage(RespEntryTexts(TSelectionList::ProcessingLaw)),
                 QStringLiteral(
                     "Die Bezeichnung der Rechtsgrundlage ist zu zu lang! Es sind maximal 50 Zeichen möglich!"));
        QCOMPARE(TooLongMessage(RespEntryTexts(TSelectionList::TransferLaw)),
                 QStringLiteral(
                     "Die Bezeichnung der Rechtsgrundlage ist zu lang! Es sind maximal 50 Zeichen möglich!"));
        QCOMPARE(ExistsMessage(RespEntryTexts(TSelectionList::ReciInternal), QStringLiteral("Buchhaltung")),
                 QStringLiteral("Empfänger \"Buchhaltung\" existiert bereits!"));
        QCOMPARE(ExistsMessage(RespEntryTexts(TSelectionList::Deadline), QStringLiteral("nie")),
                 QStringLiteral("Löschfrist \"nie\" existiert bereits!"));
        // The refused text is quoted back to the user exactly as typed, followed by the reason.
        QCOMPARE(InvalidMessage(RespEntryTexts(TSelectionList::Victims), QStringLiteral("chr:#10")),
                 QStringLiteral("Kategorie \"chr:#10\" ist nicht zulässig! Diese Zeichenfolge steht in den Dateien des "
                                "Programms für einen Zeilenumbruch."));
        QCOMPARE(RespEntryTexts(TSelectionList::Software).Caption, QStringLiteral("Software anlagen"));
        QCOMPARE(RespEntryTexts(TSelectionList::Deadline).Prompt, QStringLiteral("Daten werden gelöscht:"));
        // A new software entry starts with read, change and delete set and with the standard
        // provision: positions 0 to 2 and position 4. Recipient lists have just the three rights,
        // so their flags are three long.
        QCOMPARE(RespEntryTexts(TSelectionList::Software).InitialFlags, (QStringList{X, X, X, E, X, E}));
        // An external recipient starts with the read right alone, an internal one with all three
        // rights.
        QCOMPARE(RespEntryTexts(TSelectionList::ReciExternal).InitialFlags, (QStringList{X, E, E}));
        QCOMPARE(RespEntryTexts(TSelectionList::ReciInternal).InitialFlags, (QStringList{X, X, X}));
    }

    // The count selects the wording. One entry is named by its caption in the singular; for three
    // the number takes the caption's place and the sentences turn to the plural. Paragraphs are
    // separated by "\r\r", which belongs to the expected text.
    void deleteQuestions()
    {
        QCOMPARE(DeleteQuestion(1, QStringLiteral("Kunden")),
                 QStringLiteral(
                     "Sind Sie sicher, dass Sie den Eintrag \"Kunden\" jetzt löschen möchten?\r\r"
                     "Der Eintrag wird nicht nur aus der Liste und der aktuellen Verarbeitungstätigkeit "
                     "gelöscht, sondern steht auch zukünftig bei der Anlage neuer Verarbeitungstätigkeiten "
                     "nicht mehr standardmäßig zur Verfügung!\r\rWenn Sie lediglich verhindern wollen, dass "
                     "der Eintrag Bestanteil der aktuellen Verarbeitungstätigkeit wird, entfernen Sie in der "
                     "Liste einfach das Häkchen vor diesem Eintrag."));
        // The caption is passed here too, but it must not show up in the plural text.
        QCOMPARE(DeleteQuestion(3, QStringLiteral("Kunden")),
                 QStringLiteral(
                     "Sind Sie sicher, dass Sie 3 ausgewählte Einträge jetzt löschen möchten?\r\r"
                     "Die Einträge werden nicht nur aus der Liste und der aktuellen Verarbeitungstätigkeit "
                     "gelöscht, sondern stehen auch zukünftig bei der Anlage neuer "
                     "Verarbeitungstätigkeiten nicht mehr standardmäßig zur Verfügung!\r\rWenn Sie lediglich "
                     "verhindern wollen, dass die Einträge Bestanteil der aktuellen Verarbeitungstätigkeit "
                     "werden, entfernen Sie in der Liste einfach das Häkchen vor diesen Einträgen."));
    }

    // Each row gives the flags before a click, the right clicked and the flags expected after it.
    // The rule behind them is that change and delete need read: setting one of the two sets read
    // as well, while taking one away leaves read as it is.
    void rights_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<TRight>("right");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("read on") << QStringList{E, E, E} << TRight::Read << QStringList{X, E, E};
        QTest::newRow("read off") << QStringList{X, E, E} << TRight::Read << QStringList{E, E, E};
        QTest::newRow("change sets read") << QStringList{E, E, E} << TRight::Change << QStringList{X, X, E};
        // Only the clicked right goes. Had switching change on set read without the user asking
        // for it, read still stays behind.
        QTest::newRow("change off keeps read") << QStringList{X, X, E} << TRight::Change << QStringList{X, E, E};
        QTest::newRow("delete sets read") << QStringList{E, E, E} << TRight::Delete << QStringList{X, E, X};
        // Change and delete do not depend on each other, so removing delete leaves both read and
        // change.
        QTest::newRow("delete off") << QStringList{X, X, X} << TRight::Delete << QStringList{X, X, E};
        // Software entries carry three provision columns behind the rights. Toggling a right must
        // hand them back untouched, here the standard mark at position 4.
        QTest::newRow("software keeps provision")
            << QStringList{E, E, E, E, X, E} << TRight::Change << QStringList{X, X, E, E, X, E};
    }
    void rights()
    {
        QFETCH(QStringList, before);
        QFETCH(TRight, right);
        QFETCH(QStringList, after);
        QCOMPARE(ToggleRight(before, right), after);
    }

    // Read cannot be switched off while change or delete is set, since both need it. This is asked
    // separately from ToggleRight, which works out the new flags and is tested above with read as
    // the sole right in play.
    void readLockedByChangeOrDelete()
    {
        QVERIFY(CanToggleRead({X, E, E}));
        QVERIFY(!CanToggleRead({X, X, E}));
        QVERIFY(!CanToggleRead({X, E, X}));
    }

    // The last three columns act like a choice of one: in every row exactly one of them is set
    // before and after the click. Clicking another provision moves the mark there. Clicking the
    // one already set does not clear it but moves it on: from standard to individual, from the
    // other two to standard.
    void provision_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<TProvision>("clicked");
        QTest::addColumn<QStringList>("after");
        // These lists differ in the last three positions alone. The three rights in front are set
        // in all of them, so a change to the rights would show up as a failure too.
        const QStringList individual{X, X, X, X, E, E};
        const QStringList standard{X, X, X, E, X, E};
        const QStringList cloud{X, X, X, E, E, X};
        // Standard is the fallback of the other two, so it needs a different one for itself when
        // it is clicked again.
        QTest::newRow("standard again -> individual") << standard << TProvision::Standard << individual;
        QTest::newRow("cloud again -> standard") << cloud << TProvision::Cloud << standard;
        QTest::newRow("individual again -> standard") << individual << TProvision::Individual << standard;
        QTest::newRow("standard -> cloud") << standard << TProvision::Cloud << cloud;
        QTest::newRow("cloud -> individual") << cloud << TProvision::Individual << individual;
    }
    void provision()
    {
        QFETCH(QStringList, before);
        QFETCH(TProvision, clicked);
        QFETCH(QStringList, after);
        QCOMPARE(ToggleProvision(before, clicked), after);
    }

    // The number of a check is also its value in TCheck, so the row is made by casting the loop
    // counter. The enum's values 1 to 16, the case labels in checkOrder and the order of the
    // checks in CheckActivity have to stay in step: moving an enum value means moving the others.
    void checkOrder_data()
    {
        QTest::addColumn<int>("breaks");
        QTest::addColumn<TCheck>("check");
        for (int i = 1; i <= 16; ++i)
            QTest::addRow("check %d", i) << i << TCheck(i);
    }
    // Each check fails alone; breaking this one and every later one still reports this one.
    void checkOrder()
    {
        QFETCH(int, breaks);
        QFETCH(TCheck, check);
        // Two passes over a fresh record. The first breaks this check alone and shows that it is
        // noticed at all; the second also breaks the later ones and shows that it comes before
        // them.
        for (bool withLater : {false, true}) {
            TCheckInput in = validInput();
            // With breaks = 15 the first pass runs for 15 alone and unticks the deadline. The
            // second runs for 15 and 16 and unticks the TOM as well. Both must report check 15.
            for (int b = breaks; b <= (withLater ? 16 : breaks); ++b) {
                TActivityRecord& r = in.Record;
                switch (b) {
                case 1:
                    if (!withLater || breaks == 1)
                        r.ProcessName.clear();
                    break;
                case 2:
                    // Whether the name is taken is handed in as a finished answer, so the rule
                    // itself needs no list of activities. When check 1 is broken too, the name is
                    // empty and "taken" at once, and the empty name has to win.
                    in.NameTaken = true;
                    break;
                case 3:
                    r.Responsible.clear();
                    break;
                case 4:
                    r.Purpose.clear();
                    break;
                case 5:
                    in.ProfilingChosen = false;
                    break;
                case 6:
                    in.ScoringChosen = false;
                    break;
                case 7:
                    // The entry stays in the list and just loses its tick. A list with entries but
                    // without a ticked one therefore counts as missing, here and for the other
                    // lists below.
                    r.ProcessingLaw.Items[0].Checked = false;
                    break;
                case 8:
                    r.Victims.Items[0].Checked = false;
                    break;
                case 9:
                    r.CatNormal.Items[0].Checked = false;
                    break;
                case 10:
                    // Recipients are one check for the internal and the external list together.
                    // The base record has no internal one, so nothing is left to satisfy it.
                    r.ReciExternal.Items[0].Checked = false;
                    break;
                case 11:
                    // Switching the transfer on is enough: its description is still empty and is
                    // asked for first.
                    r.Transfer = true;
                    break;
                case 12:
                    r.Transfer = true;
                    // The description is filled in only when check 12 is the one under test.
                    // Otherwise this step would mend what step 11 broke: with breaks = 11 and the
                    // later ones included, the description has to stay empty for check 11 to be
                    // reported.
                    if (b == breaks)
                        r.TransferDesc = QStringLiteral("d");
                    break;
                case 13:
                    r.Transfer = true;
                    // Description and recipients are given so that checks 11 and 12 pass and the
                    // missing legal basis comes up. For an earlier check they stay empty, for the
                    // same reason as in step 12.
                    if (b == breaks) {
                        r.TransferDesc = QStringLiteral("d");
                        r.TransferReci = QStringLiteral("r");
                    }
                    break;
                case 14:
                    // Unterabsatz 2 stands in for a legal basis: set only when this check is the one.
                    if (b == breaks) {
                        r.Transfer = true;
                        // This flag satisfies check 13 without a ticked legal basis, but in return
                        // asks for guarantees, which are left empty. Set while check 13 is under
                        // test, it would hide that failure.
                        r.TransferLaw4912 = true;
                        r.TransferDesc = QStringLiteral("d");
                        r.TransferReci = QStringLiteral("r");
                    }
                    break;
                case 15:
                    r.DelDeadline.Items[0].Checked = false;
                    break;
                case 16:
                    r.Toms.Items[0].Checked = false;
                    break;
                }
            }
            // QCOMPARE leaves the slot on a mismatch, so when the single fault is not recognised
            // the second pass is not run.
            QCOMPARE(CheckActivity(in), check);
        }
    }

    // The other side of checkOrder: records that have to pass, so that a check which is too strict
    // is noticed as well.
    void validPasses()
    {
        TCheckInput in = validInput();
        QCOMPARE(CheckActivity(in), TCheck::Ok);
        // Transfer off: its empty fields do not count.
        in.Record.TransferDesc.clear();
        QCOMPARE(CheckActivity(in), TCheck::Ok);
        // Art. 49 Unterabsatz 1 stands in for a legal basis of the transfer.
        in.Record.Transfer = true;
        in.Record.TransferDesc = QStringLiteral("d");
        in.Record.TransferReci = QStringLiteral("r");
        // Unlike TransferLaw4912, this flag needs no guarantees: the record has none and still
        // passes. With neither flag and no ticked legal basis, the same record would fail with
        // NoTransferLaw.
        in.Record.TransferLaw4911 = true;
        QCOMPARE(CheckActivity(in), TCheck::Ok);
    }

    // The processor has fewer checks and partly different ones, so the numbers here are positions
    // in the list below and not values of TCheck.
    void processorCheckOrder_data()
    {
        QTest::addColumn<int>("breaks");
        QTest::addColumn<TCheck>("check");
        // The expected order in full. Row i uses order[i - 1], and the case labels in
        // processorCheckOrder count in the same way: position 4 is NoComputing, and case 4 unticks
        // Computing. A check added in the middle shifts the labels and both limits of 12.
        const TCheck order[] = {TCheck::NameEmpty,      TCheck::NameTaken,      TCheck::NoClient,
                                TCheck::NoComputing,    TCheck::NoVictims,      TCheck::NoCatNormal,
                                TCheck::NoTransferDesc, TCheck::NoTransferReci, TCheck::NoTransferLaw,
                                TCheck::NoWaranties,    TCheck::NoDeadline,     TCheck::NoTom};
        for (int i = 1; i <= 12; ++i)
            QTest::addRow("check %d", i) << i << order[i - 1];
    }
    // The processor's checks in their order: each fails alone and before every later one.
    // Neither software nor subcontractors are required.
    void processorCheckOrder()
    {
        QFETCH(int, breaks);
        QFETCH(TCheck, check);
        // The undamaged record is checked first in each row. If it already failed, the results
        // below would say nothing about the field that was broken.
        QCOMPARE(CheckProcessorActivity(validProcessorInput()), TCheck::Ok);
        for (bool withLater : {false, true}) {
            TCheckInput in = validProcessorInput();
            TActivityRecord& r = in.Record;
            for (int b = breaks; b <= (withLater ? 12 : breaks); ++b) {
                // True for the check under test and false for the later ones that are broken along
                // with it. The transfer steps use it to fill in fields without mending an earlier
                // fault.
                const bool self = b == breaks;
                switch (b) {
                case 1:
                    r.ProcessName.clear();
                    break;
                case 2:
                    in.NameTaken = true;
                    break;
                case 3:
                    r.Responsible.clear();
                    break;
                case 4:
                    // Activities done on behalf of the client are a ticked list of their own in
                    // the processor's record, and at least one is needed.
                    r.Computing.Items[0].Checked = false;
                    break;
                case 5:
                    r.Victims.Items[0].Checked = false;
                    break;
                case 6:
                    r.CatNormal.Items[0].Checked = false;
                    break;
                case 7:
                    r.Transfer = true;
                    break;
                case 8:
                    r.Transfer = true;
                    // With breaks = 7 and the later ones included, this step must leave the
                    // description empty. With breaks = 8 the description is set, so that the
                    // missing recipients are reported.
                    if (self)
                        r.TransferDesc = QStringLiteral("d");
                    break;
                case 9:
                    r.Transfer = true;
                    if (self) {
                        r.TransferDesc = QStringLiteral("d");
                        r.TransferReci = QStringLiteral("r");
                    }
                    break;
                case 10:
                    // Nothing is set when an earlier check is under test: the flag would count as
                    // the legal basis and so cover up the fault of step 9. Running alone, this
                    // step has to switch the transfer on itself, as step 9 has not been run.
                    if (self) {
                        r.Transfer = true;
                        r.TransferLaw4912 = true;
                        r.TransferDesc = QStringLiteral("d");
                        r.TransferReci = QStringLiteral("r");
                    }
                    break;
                case 11:
                    r.DelDeadline.Items[0].Checked = false;
                    break;
                case 12:
                    r.Toms.Items[0].Checked = false;
                    break;
                }
            }
            // The later checks must not change the result, so both passes expect the same value.
            QCOMPARE(CheckProcessorActivity(in), check);
        }
    }

    // The third argument chooses the side. Without it the wording of the responsible party is
    // used, which messages covers check by check.
    void processorTexts()
    {
        QCOMPARE(CheckMessage(TCheck::NameEmpty, QString(), sideProcessor),
                 QStringLiteral("Geben Sie eine Auftrasgsverarbeitungstätigkeit ein!"));
        QCOMPARE(CheckMessage(TCheck::NameTaken, QStringLiteral("Hosting"), sideProcessor),
                 QStringLiteral("Auftragsverarbeitungstätigkeit \"Hosting\" ist bereits vorhanden!"));
        QCOMPARE(CheckMessage(TCheck::NoClient, QString(), sideProcessor),
                 QStringLiteral("Geben Sie den Auftraggeber und jeden Verantwortlichen an, in dessen Auftrag Sie "
                                "personenbezogene Daten verarbeiten!"));
        QCOMPARE(CheckMessage(TCheck::NoComputing, QString(), sideProcessor),
                 QStringLiteral(
                     "Legen Sie mindestens eine Verarbeitungstätigkeit an und wählen Sie mindestens eine aus!"));
        // Where the two sides share a text, the test compares the results of both calls instead of
        // repeating the wording. A change to the shared text then needs just one edit, in
        // messages_data.
        QCOMPARE(CheckMessage(TCheck::NoVictims, QString(), sideProcessor), CheckMessage(TCheck::NoVictims, QString()));

        // The processor's lists have their own enum and their own table of texts, with a limit of
        // 250 instead of 50 characters.
        const TEntryTexts& computing = ProcessorEntryTexts(TProcessorList::Computing);
        QCOMPARE(computing.Caption, QStringLiteral("Neue Kategorie"));
        QCOMPARE(computing.Prompt, QStringLiteral("Kategorie:"));
        QCOMPARE(TooLongMessage(computing),
                 QStringLiteral("Der Kategoriename ist zu lang! Es sind maximal 250 Zeichen möglich!"));
        QCOMPARE(TooLongMessage(ProcessorEntryTexts(TProcessorList::TransferLaw)),
                 QStringLiteral(
                     "Die Bezeichnung der Rechtsgrundlage ist zu lang! Es sind maximal 250 Zeichen möglich!"));
        QCOMPARE(ProcessorEntryTexts(TProcessorList::Software).InitialFlags, (QStringList{X, X, X, E, X, E}));
        // The same pair of lengths as in checkEntry, on both sides of the longer limit. CheckEntry
        // does not know the side, so the caller has to pass the limit from the texts.
        QCOMPARE(CheckEntry(QString(250, QLatin1Char('a')), {}, computing.MaxLength), TEntryCheck::Ok);
        QCOMPARE(CheckEntry(QString(251, QLatin1Char('a')), {}, computing.MaxLength), TEntryCheck::TooLong);
        // Keys are compared as literals, since a changed key would no longer match categories kept
        // under the old one.
        QCOMPARE(ProcessorCategoryKey(TProcessorList::Computing), QStringLiteral("computing"));
        QCOMPARE(ProcessorCategoryKey(TProcessorList::Software), QStringLiteral("software_av"));

        // The processor's delete question lacks the "zukünftig" of the responsible party's.
        QCOMPARE(DeleteQuestion(1, QStringLiteral("Kunden"), sideProcessor),
                 QString(DeleteQuestion(1, QStringLiteral("Kunden")))
                     .replace(QStringLiteral("auch zukünftig"), QStringLiteral("auch")));
        // The plural question shows the number and no caption, so an empty caption is enough.
        // Deriving the expected text from the other side's question proves that the two differ in
        // this one word.
        QCOMPARE(
            DeleteQuestion(2, QString(), sideProcessor),
            QString(DeleteQuestion(2, QString())).replace(QStringLiteral("auch zukünftig"), QStringLiteral("auch")));
    }

    // The row names are the numbers of the checks as used in checkOrder, and there is one row for
    // each of the 16. The texts are compared in full, including the "\r\r" between paragraphs.
    void messages_data()
    {
        QTest::addColumn<TCheck>("check");
        QTest::addColumn<QString>("message");
        QTest::newRow("1") << TCheck::NameEmpty << QStringLiteral("Geben Sie eine Verarbeitungstätigkeit ein!");
        // The one text here that contains the activity's name, in quotes; it comes from the second
        // argument of CheckMessage.
        QTest::newRow("2") << TCheck::NameTaken
                           << QStringLiteral("Verarbeitungstätigkeit \"Lohn\" ist bereits vorhanden!");
        QTest::newRow("3") << TCheck::NoDepartment
                           << QStringLiteral("Legen Sie mindestens eine verantwortliche Fachabteilung an, die mit der "
                                             "Verarbeitung personenbezogener Daten mit dieser Verarbeitungstätigkeit "
                                             "betraut ist und wählen Sie mindestens eine aus!");
        QTest::newRow("4") << TCheck::PurposeEmpty
                           << QStringLiteral("Geben Sie den Zweck der Verarbeitung personenbezogener Daten ein!");
        QTest::newRow("5") << TCheck::NoProfiling
                           << QStringLiteral("Geben Sie an, ob diese Verarbeitungstätigkeit dem Profiling dient!");
        QTest::newRow("6") << TCheck::NoScoring
                           << QStringLiteral("Geben Sie an, ob diese Verarbeitungstätigkeit dem Scoring dient!");
        QTest::newRow("7") << TCheck::NoProcessingLaw
                           << QStringLiteral("Legen Sie mindestens eine Rechtsgrundlage für die Verarbeitung "
                                             "personenbezogener Daten an und wählen Sie mindestens eine aus! Nach der "
                                             "DS-GVO muss für jede Verarbeitung personenbezogener Daten eine "
                                             "Rechtsgrundlage vorliegen. Liegt keine Rechtsgrundlage vor, ist die "
                                             "Verarbeitung nicht möglich!");
        QTest::newRow("8") << TCheck::NoVictims
                           << QStringLiteral(
                                  "Legen Sie mindestens eine Kategorie von betroffenen Personen an, die von "
                                  "dieser Datenverarbeitung betroffen sind und wählen Sie mindestens eine aus!");
        QTest::newRow("9") << TCheck::NoCatNormal
                           << QStringLiteral(
                                  "Legen Sie mindestens eine Kategorie von personenbezogenen Daten, die von "
                                  "dieser Datenverarbeitung betroffen sind und wählen Sie mindestens eine aus!");
        QTest::newRow("10") << TCheck::NoRecipient
                            << QStringLiteral("Legen Sie mindestens einen internen oder externen Empfänger "
                                              "personengezogener Daten zu dieser Datenverarbeitung und wählen Sie "
                                              "mindestens einesn aus!");
        QTest::newRow("11") << TCheck::NoTransferDesc
                            << QStringLiteral("Beschreiben Sie, wie die Datenübermittlung in ein Drittland außerhalb "
                                              "der EU erfolgt!");
        QTest::newRow("12") << TCheck::NoTransferReci
                            << QStringLiteral("Gegen Sie Datenempfänger außerhalb der EU an!");
        // The longest text. It must keep its paragraphs and the quoted field names, because the
        // user is told to type the quoted legal bases into the editor.
        QTest::newRow("13")
            << TCheck::NoTransferLaw
            << QStringLiteral("Die Rechtsgrundlage für die Datenübermittlung in ein Land außerhalb der EU fehlt!\r\r"
                              "Legen und wählen Sie mindestens eine Rechtsgrundlage für die Übermittlung "
                              "personenbezogener Daten in ein Drittland (außerhalb der EU) oder an eine "
                              "internationale Organisation! Existiert für die Übermittlung keine andere "
                              "Rechtsgrundlage, geben sie an, ob die Datenübermittlung auf Grundlage von Artikel 49 "
                              "Absatz 1 Unterabsatz 1 DS-GVO oder Artikel 49 Absatz 1 Unterabsatz 2 DS-GVO erfolgt. "
                              "Treffen diese rechtliche Grundlagen ebenfalls nicht auf die Datenübermittlung zu, ist "
                              "sie grundsätzlich nicht erlaubt und darf nicht durchgeführt werden!\r\r"
                              "Abhilfe kann unter Umständen Artikel 6 Absatz 1 Buchstabe f DS-GVO schaffen. Jedoch "
                              "nur, wenn die Rechte der betreffenden Person, deren personenbezogenen Daten "
                              "verarbeitet werden, nicht dem Verarbeitungszweck überwiegen. Je sensibler die Daten "
                              "sind, desto schwerer wiegen die Rechte der betroffenen Person. Ist diese "
                              "Rechtsgrundlage möglich, tragen Sie in diesem Fall bei \"Rechtsgrundlage der "
                              "Übermittlung in ein Drittland oder an eine internationale Organisation\" "
                              "\"Berechtigtes Interesse im Sinne des Art. 6 Abs. 1 lit. f DS-GVO\" ein.\r\r"
                              "Für weitere Abhilfe könnte der Abschluss eines Auftragsverarbeitungsvertrages nach "
                              "Artikel 28 DS-GVO mit dem Empfänger der Daten sorgen. Sofern dies möglich ist, tragen "
                              "Sie nach Abschluss des Auftragsverarbeitungsvertrags bei \"Rechtsgrundlage der "
                              "Übermittlung in ein Drittland oder eine internationale Organisation\" "
                              "\"Auftragsverarbeitung nach Artikel 28 DS-GVO\" ein!");
        QTest::newRow("14") << TCheck::NoWaranties
                            << QStringLiteral(
                                   "Gegen Sie übernommen angemessenen Garantien zum Schutz personenbezogener "
                                   "Daten beim Datentransfer außerhalb der EU ein!");
        QTest::newRow("15") << TCheck::NoDeadline
                            << QStringLiteral("Legen Sie mindetens eine Löschfrist an. Wählen Sie dann mindestens eine "
                                              "Löschfrist aus!");
        QTest::newRow("16") << TCheck::NoTom
                            << QStringLiteral(
                                   "Legen Sie mindestens eine Anlage zu ergriffenen technischen und "
                                   "organisatorischen Maßnahmen (TOM) zum Schutz personenbezogener Daten an. "
                                   "Wählen Sie dann mindestens eine Anlage aus!");
    }
    void messages()
    {
        QFETCH(TCheck, check);
        QFETCH(QString, message);
        // The name is passed for every check. Apart from NameTaken the expected texts do not
        // contain it, so it must be ignored there.
        QCOMPARE(CheckMessage(check, QStringLiteral("Lohn")), message);
    }

    // Loads the lists for a folder that the test itself puts nothing into, and looks at samples of
    // what the program brings along.
    void builtInLists()
    {
        DataFolderFixture folder;
        const EditorLists::TRespSelectionLists lists = EditorLists::LoadRespSelectionLists(
            TClientFolder::AtPath(folder.Path(), false));
        // The loaded lists form one array indexed by the enum. The cast is needed because a scoped
        // enum does not convert to an index by itself.
        const TCheckList& law = lists[std::size_t(TSelectionList::ProcessingLaw)];
        // The number is fixed on purpose: an entry that is lost or added is noticed even when the
        // first and the last one still fit.
        QCOMPARE(law.Items.size(), 34);
        // The built-in legal bases keep their order, "Art. 6" before "§ 3" before "Kollektiv...".
        QCOMPARE(law.Items.first().Caption,
                 QStringLiteral("Art. 6 Abs. 1 lit. a DS-GVO - Einwilligung der betreffenden Person"));
        QCOMPARE(law.Items.last().Caption, QStringLiteral("Spezialgesetzliche Regelung außerhalb der DS-GVO"));
        const TCheckList& software = lists[std::size_t(TSelectionList::Software)];
        // Without this line an empty list would pass, as the loop below would have nothing to
        // compare.
        QVERIFY(!software.Items.isEmpty());
        for (const TListEntry& e : software.Items) {
            QVERIFY(!e.Checked);
            // Built-in software has the same flags as a newly typed entry, see InitialFlags in
            // entryMessages, and starts without a tick.
            QCOMPARE(e.Columns, (QStringList{X, X, X, E, X, E}));
        }
        const TCheckList& victims = lists[std::size_t(TSelectionList::Victims)];
        QCOMPARE(victims.Items.first().Caption, QStringLiteral("Azubis"));
    }

    // The editors' lists sort by the rules of the language, by any column; equal rows keep their
    // order.
    void listsSortByTheLanguage()
    {
        TCheckList list;
        // Caption and one further column per row. The two spellings of "beschäftigte" have "Nord"
        // and "nord" the other way round in case: lower case comes first in one column, upper case
        // in the other. A rule that ranked case could not leave this pair in the same order in
        // both sorts, so case must count as equal and the sort must be stable.
        const char* const rows[][2] = {{"Zahnärzte", "Ost"},
                                       {"Ärzte", "Übersee"},
                                       {"beschäftigte", "Nord"},
                                       {"_intern", "West"},
                                       {"Beschäftigte", "nord"}};
        for (const auto& row : rows)
            list.Items << TListEntry{QString::fromUtf8(row[0]), {QString::fromUtf8(row[1])}, false};
        // Captures the list by reference, so each call reads the order after the latest sort.
        const auto captions = [&list] {
            QStringList c;
            // qAsConst keeps the range loop from detaching the shared container, which would copy
            // it just for reading.
            for (const TListEntry& e : qAsConst(list.Items))
                c << e.Caption;
            return c;
        };
        // Column 0 is the caption. "Ärzte" comes before the words with "b", although the code of
        // "Ä" lies behind all plain letters.
        EditorLists::SortList(list, 0);
        QCOMPARE(captions(), (QStringList{"_intern", "Ärzte", "beschäftigte", "Beschäftigte", "Zahnärzte"}));
        // Column 1 is the first entry of Columns. The sort starts from the result of the one
        // before, and the values then run Nord, nord, Ost, Übersee, West, with "Ü" between "O" and
        // "W".
        EditorLists::SortList(list, 1);
        QCOMPARE(captions(), (QStringList{"beschäftigte", "Beschäftigte", "Zahnärzte", "Ärzte", "_intern"}));
    }

    // The counterpart of builtInLists: here the fixture is filled with stored data and the lists
    // have to come from the client's folder.
    void storedLists()
    {
        DataFolderFixture folder(QStringLiteral("editor"));
        const QString client = folder.FilePath(QStringLiteral("Muster GmbH"));
        const EditorLists::TRespSelectionLists lists = EditorLists::LoadRespSelectionLists(
            TClientFolder::AtPath(client, false));
        // Takes the captions of one loaded list in their loaded order, so a comparison covers
        // content and order together.
        const auto captions = [&](TSelectionList which) {
            QStringList c;
            for (const TListEntry& e : lists[std::size_t(which)].Items)
                c << e.Caption;
            return c;
        };
        // "Zeta" stands before "Alpha": the stored order of the legal bases is kept and not
        // replaced by an alphabetical one.
        QCOMPARE(captions(TSelectionList::ProcessingLaw),
                 (QStringList{QStringLiteral("Zeta Gesetz"), QStringLiteral("Alpha Gesetz")}));
        QCOMPARE(captions(TSelectionList::Victims),
                 (QStringList{QStringLiteral("Bewerber"), QStringLiteral("Kunden"), QStringLiteral("Mitarbeiter")}));
        QCOMPARE(lists[std::size_t(TSelectionList::ReciExternal)].Items.first().Columns, (QStringList{X, E, E}));

        const TCheckList departments = EditorLists::LoadDepartments(TClientFolder::AtPath(client, false));
        QCOMPARE(departments.Items.size(), 2);
        QCOMPARE(departments.Items[0].Caption, QStringLiteral("Personal"));
        // A department has its name as caption. Behind it come the five columns of the contact:
        // form of address, title, first name, surname and a last value that is kept as text.
        QCOMPARE(departments.Items[0].Columns,
                 (QStringList{QStringLiteral("Frau"), QStringLiteral("Dr."), QStringLiteral("Erika"),
                              QStringLiteral("Muster"), QStringLiteral("1")}));
        // Only "VA_" files, any letter case; the processor's attachment is left out.
        const TCheckList toms = EditorLists::LoadToms(TClientFolder::AtPath(client, false), TTomKind::tkVA);
        // The count comes before the captions: it shows that nothing else from the folder slipped
        // in, and that the two index accesses are in range.
        QCOMPARE(toms.Items.size(), 2);
        QCOMPARE(toms.Items[0].Caption, QStringLiteral("VA DATENSICHERUNG"));
        QCOMPARE(toms.Items[1].Caption, QStringLiteral("VA ZUTRITT"));
    }
};

// Runs with a QCoreApplication and without a GUI, as nothing here needs a window. The moc file is
// included at the end because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestEditorRules)
#include "test_editorrules.moc"
