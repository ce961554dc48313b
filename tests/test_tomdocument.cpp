/*
 * Checks the catalogue of measures and the attachment document built from it. The catalogue tests
 * come first: headings, list lengths, sort order, insert position and acceptance of new measures.
 * The document tests then fill a TTomDocumentData, pass it to TomDocument::Build and inspect the
 * resulting QTextDocument, either by counting paragraphs or by comparing its description with a
 * golden file. Sections are addressed by position throughout, so reordering the catalogue shifts
 * the expectations of several tests at once. The fixed clock and the default locale are
 * process-wide state, reset after every test.
 */
#include "commondata/TomCatalog.h"
#include "commondata/TomDocument.h"
#include "commondata/TomMeasures.h"
#include "platform/Clock.h"
#include "storage/ClientFiles.h"
#include "tom/DescribeDocument.h"

#include <QtTest>

namespace {

// The small case of the golden file: a few ticks, an added measure, a third-country text.
TTomDocumentData smallCase()
{
    // The vectors are indexed by section position, not by the printed number: 0 is 1.1, 1 is 1.2
    // and 12 is 5.1. They must be resized before the assignments, because operator[] does not grow
    // them. The address breaks its lines with CRLF and the third-country text with LF alone, so
    // the golden file covers both.
    TTomDocumentData data;
    data.Kind = TTomKind::tkVA;
    data.Title = QStringLiteral("Standard TOM");
    data.ClientAddress = QStringLiteral("Muster GmbH\r\nHauptstraße 1\r\n12345 Musterstadt");
    data.TickedTechnical.resize(TomCatalog::MeasureSectionCount());
    data.TickedOrganisational.resize(TomCatalog::MeasureSectionCount());
    data.TickedTechnical[0] = QStringList{"Alarmanlage", "Sicherheitsschlösser"};
    data.TickedOrganisational[1] = QStringList{"Richtlinie \"Clean Desk\""};
    data.TickedOrganisational[12] = QStringList{"Wir setzen Auftragsverarbeiter ein", "...für Webhosting",
                                                "...für Schulungen"};
    data.ThirdCountry = QStringLiteral("USA: Standardvertragsklauseln\nKanada: Angemessenheitsbeschluss");
    return data;
}

// Compares the whole text of each block, case included, so a paragraph that merely contains the
// text is not counted. A count of 1 for an address line therefore also proves that the line became
// a paragraph of its own.
int countParagraphs(const QTextDocument& document, const QString& text)
{
    int n = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        n += block.text() == text ? 1 : 0;
    return n;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row; cleanup() is called after
// each of these runs.
class TestTomDocument : public QObject
{
    Q_OBJECT

private slots:
    // The reset lives here and not at the end of the tests that change the state, because a
    // failing QVERIFY or QCOMPARE returns from the test at once and would skip it.
    void cleanup()
    {
        Clock::SetFixed(QDateTime());
        QLocale::setDefault(QLocale::c());
    }

    void sections()
    {
        const QVector<TomCatalog::TTomSection>& sections = TomCatalog::Sections();
        QStringList headings;
        for (const TomCatalog::TTomSection& section : sections)
            headings << section.Heading;
        // The parentheses around the list are needed: the preprocessor would otherwise take its
        // commas as separators of macro arguments. The comparison is exact, down to the two spaces
        // before the dash in 1.5.
        QCOMPARE(headings, (QStringList{
                               "1.1. Zutrittskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "1.2. Zugangskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "1.3. Zugriffskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "1.4. Trennungskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "1.5. Pseudonymisierung  - Art. 32 Abs. 1 lit. a und Art. 25 Abs. 1 DS-GVO",
                               "2.1. Weitergabekontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "2.2. Eingabekontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "3.1. Verfügbarkeitskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
                               "4.1. Datenschutz-Management - Art. 32 Abs. 1 lit. d DS-GVO",
                               "4.2. Incident-Response-Management - Art. 32 Abs. 1 lit. d DS-GVO",
                               "4.3. Datenschutzfreundliche Voreinstellungen - Art. 25 Abs. 2 DS-GVO",
                               "4.4. Auftragskontrolle (Auftragsverarbeiter) - Art. 28 DS-GVO",
                               "5.1. Nach DS-GVO, BDSG und den Datenschutzgesetzen der Länder",
                               "6.1. Begründung der Datenübermittlung in ein Drittland",
                           }));
        // There are fourteen sections but thirteen with measures. The last one, 6.1, holds only
        // the third-country text, so loops over measures stop before it.
        QCOMPARE(TomCatalog::MeasureSectionCount(), 13);
        QVERIFY(!sections.last().HasMeasures);
        QVERIFY(sections.at(9).Description.startsWith(
            QStringLiteral("Maßnehmen zur Vorsorge vor und Reaktion auf Sicherheitsverletzungen. ")));
        QVERIFY(sections.last().Description.endsWith(QLatin1Char(':')));
    }

    void measureCounts_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("technical");
        QTest::addColumn<int>("organisational");
        // One row per measure section, technical count first. The last two sections have no
        // technical measures at all. Adding a built-in measure means changing its count here, and
        // possibly the positions expected in insertIndex_data().
        const int counts[13][2] = {{11, 10}, {22, 11}, {8, 8}, {5, 4}, {5, 2},  {7, 14}, {5, 9},
                                   {16, 9},  {9, 12},  {8, 7}, {3, 2}, {0, 10}, {0, 40}};
        for (int i = 0; i < 13; ++i)
            QTest::newRow(qPrintable(TomCatalog::Sections().at(i).Number)) << i << counts[i][0] << counts[i][1];
    }

    void measureCounts()
    {
        QFETCH(int, section);
        QFETCH(int, technical);
        QFETCH(int, organisational);
        QCOMPARE(TomCatalog::Sections().at(section).Technical.size(), technical);
        QCOMPARE(TomCatalog::Sections().at(section).Organisational.size(), organisational);
    }

    // The stored lists were kept in the platform's order: sorting them must not move an item.
    void builtInListsInCollationOrder()
    {
        const QVector<TomCatalog::TBuiltInLists> stored = TomCatalog::BuiltInMeasures();
        for (int i = 0; i < stored.size(); ++i) {
            const TomCatalog::TTomSection& section = TomCatalog::Sections().at(i);
            QCOMPARE(section.Technical, stored.at(i).Technical);
            QCOMPARE(section.Organisational, stored.at(i).Organisational);
        }
        // The list of 5.1 is exempt from sorting because its order carries meaning: the items
        // beginning with "..." continue the sentence that stands first.
        QVERIFY(!TomCatalog::Sections().at(12).OrganisationalSorted);
        QCOMPARE(TomCatalog::Sections().at(12).Organisational.first(),
                 QStringLiteral("Wir setzen Auftragsverarbeiter ein"));
        // Hyphens do not count in the comparison, so here "e" is compared with "F". By character
        // code the hyphen would come first and reverse the result.
        QVERIFY(TomCatalog::MeasureLess("Datenschutzerklärung", "Datenschutz-Folgenabschätzung"));
        QVERIFY(TomCatalog::MeasureLess("Regelung der Zuständigkeiten", "Übersicht"));
        QVERIFY(TomCatalog::MeasureLess("Übersicht", "Vergabe"));
        QVERIFY(TomCatalog::MeasureLess("alarm", "Besucher"));
        // With the hyphen skipped, the space after "Feuer" meets the "l" of "Feuerlöscher" and
        // sorts before it.
        QVERIFY(TomCatalog::MeasureLess("Feuer- und Rauchmeldeanlagen", "Feuerlöscher Serverraum"));
        // An umlaut follows directly after its base letter, and letter case does not separate "b"
        // from "C". Ordering by character code would give "C", "a", "b", "Ä".
        QCOMPARE(TomCatalog::SortedMeasures({"b", "C", "a", "Ä"}), (QStringList{"a", "Ä", "b", "C"}));
    }

    void quotedItems()
    {
        const QStringList& list = TomCatalog::Sections().at(1).Organisational;
        for (const char* item : {"Anleitung \"Manuelle Desktopsperre\"", "Richtlinie \"Clean Desk\"",
                                 "Richtlinie \"Löschen/Vernichten\"", "Richtlinie \"Sicheres Passwort\""})
            QVERIFY2(list.contains(QString::fromUtf8(item)), item);
        for (const TomCatalog::TTomSection& section : TomCatalog::Sections())
            for (const QString& item : section.Technical + section.Organisational)
                QVERIFY2(!item.contains(QChar(0x27E8)) && !item.contains(QChar(0x27E9)), qPrintable(item));
        // The trailing space belongs to the item. contains() on a string list matches whole items,
        // so trimming the catalogue text would make this fail.
        QVERIFY(TomCatalog::Sections().at(11).Organisational.contains("Schriftliche Weisungen an den Auftragnehmer "));
    }

    void insertIndex_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("index");
        QTest::newRow("before all") << 0 << "Aufzugsschlüssel" << 0; // organisational 1.1 starts with "Besucher..."
        // Eight of the ten organisational measures of 1.1 sort before this item. The two rows
        // below expect 10, the position after the last one.
        QTest::newRow("between") << 0 << "Schlüsseltresor" << 8;
        QTest::newRow("letter case ignored") << 0 << "zutrittsliste" << 10;
        QTest::newRow("umlaut as its base letter") << 0 << "Überwachung" << 10;
        // The list has 40 items and its sorted flag is false, so the new item is appended,
        // whatever its first letter.
        QTest::newRow("unsorted list: at the end") << 12 << "Aaa" << 40;
    }

    void insertIndex()
    {
        QFETCH(int, section);
        QFETCH(QString, item);
        QFETCH(int, index);
        const TomCatalog::TTomSection& s = TomCatalog::Sections().at(section);
        QCOMPARE(TomCatalog::InsertIndex(s.Organisational, item, s.OrganisationalSorted), index);
    }

    void checkNewMeasure()
    {
        const QStringList& list = TomCatalog::Sections().at(0).Technical;
        QCOMPARE(TomCatalog::CheckNewMeasure(list, QString()), TomCatalog::TMeasureCheck::mcEmpty);
        QCOMPARE(TomCatalog::CheckNewMeasure(list, "   "), TomCatalog::TMeasureCheck::mcEmpty);
        // Surrounding spaces and letter case are ignored when looking for a duplicate, so this
        // matches "Alarmanlage".
        QCOMPARE(TomCatalog::CheckNewMeasure(list, " alarmANLAGE "), TomCatalog::TMeasureCheck::mcDuplicate);
        QCOMPARE(TomCatalog::CheckNewMeasure(list, "Bewegungsmelder"), TomCatalog::TMeasureCheck::mcOk);
        // The store's escape words, which would read back as a line break in the stored list.
        QCOMPARE(TomCatalog::CheckNewMeasure(list, " chr:#13 "), TomCatalog::TMeasureCheck::mcInvalid);
        QCOMPARE(TomCatalog::CheckNewMeasure(list, "chr:#10"), TomCatalog::TMeasureCheck::mcInvalid);
        // An escape word is refused only when it is the entire trimmed text; followed by other
        // words it is accepted.
        QCOMPARE(TomCatalog::CheckNewMeasure(list, "chr:#10 Tür"), TomCatalog::TMeasureCheck::mcOk);
        QCOMPARE(TomCatalog::DuplicateMeasureMessage("Alarmanlage"),
                 QStringLiteral("Maßnahme \"Alarmanlage\" ist bereits vorhanden!"));
    }

    // The generated document paragraph by paragraph with its formatting.
    void generatedDocument()
    {
        QTextDocument document;
        // The date is passed in, so the output does not depend on the day of the run.
        TomDocument::Build(&document, smallCase(), QDate(2024, 2, 5));
        const QString actual = DescribeDocument(document).join(QLatin1Char('\n')) + QLatin1Char('\n');
        const QString path = QStringLiteral(VELLOX_TEST_DATA "/tom/generated_va.txt");
        // With the variable set, the golden file is overwritten first and then compared with
        // itself, so such a run passes and proves nothing. The inner scope matters: it closes the
        // file, and so flushes it, before it is read again.
        if (qEnvironmentVariableIsSet("VELLOX_REGENERATE")) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(actual.toUtf8());
        }
        QFile expected(path);
        QVERIFY(expected.open(QIODevice::ReadOnly));
        const QStringList want = QString::fromUtf8(expected.readAll()).split(QLatin1Char('\n'));
        const QStringList got = actual.split(QLatin1Char('\n'));
        // Comparing up to the shorter length names the first paragraph that differs; the sizes are
        // compared afterwards to catch missing or extra ones. The paragraph text is filled in last
        // so that a "%1" inside it is not taken for a placeholder.
        for (int i = 0; i < qMin(want.size(), got.size()); ++i)
            QVERIFY2(got.at(i) == want.at(i), qPrintable(QStringLiteral("paragraph %1: %2").arg(i + 1).arg(got.at(i))));
        QCOMPARE(got.size(), want.size());
        // A freshly built document must not look edited, and undo must not be able to take the
        // generated content apart.
        QVERIFY(!document.isModified());
        QVERIFY(!document.isUndoAvailable());
    }

    // Nothing ticked and no third-country text: every list reads "• nicht zutreffend".
    void nothingTicked()
    {
        // The ticked vectors stay unsized here, unlike in smallCase(), so Build has to cope with
        // vectors shorter than the number of sections. The kind is not set either; the title
        // expected below relies on its default being tkVA.
        TTomDocumentData data;
        data.Title = QStringLiteral("Leer");
        data.ThirdCountry = QStringLiteral("  ");
        QTextDocument document;
        TomDocument::Build(&document, data, QDate(2024, 2, 5));
        // Two lists for each of the 13 measure sections plus the third-country text give 27. Text
        // made only of spaces counts as none.
        QCOMPARE(countParagraphs(document, TomDocument::NotApplicable), 2 * 13 + 1);
        QCOMPARE(countParagraphs(document, TomCatalog::TechnicalListName), 13);
        QCOMPARE(document.begin().text(), QString());
        QCOMPARE(document.begin().next().text(), QStringLiteral("ANLAGE VA LEER"));
    }

    void rebuildReplacesTheDocument()
    {
        QTextDocument document;
        TomDocument::Build(&document, smallCase(), QDate(2024, 2, 5));
        const QStringList first = DescribeDocument(document);
        // The cursor starts at the beginning of the document, so this text would show up in the
        // first paragraph if the second Build kept any old content.
        QTextCursor(&document).insertText(QStringLiteral("Änderung"));
        QVERIFY(document.isModified());
        TomDocument::Build(&document, smallCase(), QDate(2024, 2, 5));
        QCOMPARE(DescribeDocument(document), first);
        QVERIFY(!document.isModified());
    }

    void standDateIsGermanWhateverTheLocale()
    {
        // Under this default locale a weekday name taken from the default would read "Monday".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(TomDocument::StandDate(QDate(2024, 2, 5)), QStringLiteral("Montag, 05.02.2024"));
        QCOMPARE(TomDocument::StandDate(QDate(2023, 12, 31)), QStringLiteral("Sonntag, 31.12.2023"));
        // Without a date argument Build takes the day from the clock, which is pinned here to a
        // Saturday.
        Clock::SetFixed(QDateTime(QDate(2024, 3, 9), QTime(10, 0)));
        QTextDocument document;
        TomDocument::Build(&document, smallCase());
        QCOMPARE(countParagraphs(document, QStringLiteral("Samstag, 09.03.2024")), 1);
    }

    void titleLineUpperCasesAtoZOnly()
    {
        QCOMPARE(TomDocument::TitleLine(TTomKind::tkVA, QStringLiteral("Standard TOM")),
                 QStringLiteral("ANLAGE VA STANDARD TOM"));
        // Only a to z are raised. QString::toUpper() would also turn "ö" into "Ö" and "ß" into
        // "SS".
        QCOMPARE(TomDocument::TitleLine(TTomKind::tkAV, QStringLiteral("Größe (äußere)")),
                 QStringLiteral("ANLAGE AV GRößE (äUßERE)"));
    }

    // From a processor activity editor the wizard makes "AV" attachments with the processor's address.
    void processorSide()
    {
        const TTomKindChoice choice = TomKindChoice(TTomOpener::toProcessorEditor);
        QCOMPARE(choice.Kind, TTomKind::tkAV);
        QVERIFY(choice.Fixed);
        QCOMPARE(TomKindChoice(TTomOpener::toRespEditor).Kind, TTomKind::tkVA);
        QVERIFY(TomKindChoice(TTomOpener::toRespEditor).Fixed);
        QVERIFY(!TomKindChoice(TTomOpener::toMainWindow).Fixed);
        QCOMPARE(TomKindChoice(TTomOpener::toMainWindow).Kind, TTomKind::tkVA);

        // Both addresses are filled so that the test can tell which one is used. The kind picks
        // it: tkAV takes PcData and tkVA takes RespData, so data.Kind has to be set before
        // ClientAddress is called.
        TClientData client;
        client.RespData = QStringLiteral("Verantwortlicher");
        client.PcData = QStringLiteral("Auftragsverarbeiter AG\nWeg 2");
        TTomDocumentData data;
        data.Kind = choice.Kind;
        data.Title = QStringLiteral("Hosting");
        data.ClientAddress = TomDocument::ClientAddress(client, data.Kind);
        QTextDocument document;
        TomDocument::Build(&document, data, QDate(2024, 2, 5));
        QCOMPARE(countParagraphs(document, QStringLiteral("ANLAGE AV HOSTING")), 1);
        QCOMPARE(countParagraphs(document, QStringLiteral("Auftragsverarbeiter AG")), 1);
        QCOMPARE(countParagraphs(document, QStringLiteral("Weg 2")), 1);
        QCOMPARE(countParagraphs(document, QStringLiteral("Verantwortlicher")), 0);
        QCOMPARE(TomDocument::ClientAddress(client, TTomKind::tkVA), QStringLiteral("Verantwortlicher"));
    }
};

// The Q_OBJECT class is defined in a source file and not in a header, so the generated moc code is
// included here, after the class it refers to.
QTEST_MAIN(TestTomDocument)
#include "test_tomdocument.moc"
