/*
 * Supplies the fixed texts and built-in lists of technical and organisational measures, and the
 * rules for adding a measure to a list. On its first call, Sections joins the static text table
 * with the lists of BuiltInMeasures by position, and it keeps the result until the program ends.
 * Sorting and inserting share one comparison, MeasureLess, so an item placed at InsertIndex leaves
 * a sorted list sorted. CheckNewMeasure judges an entered text before it is added, and the two
 * message functions word the refusals for duplicates and invalid words.
 */
#include "commondata/TomCatalog.h"

#include "commondata/TomMeasures.h"
#include "storage/Common.h"
#include "storage/ZelClasses.h"

#include <QLocale>

#include <algorithm>

namespace TomCatalog {

// These strings are built during static initialisation, so initialisers of globals in other source
// files cannot count on them being filled yet.
const QString TechnicalListName = QStringLiteral("Technische Maßnahmen");
const QString OrganisationalListName = QStringLiteral("Organisatorische Maßnahmen");
const QString TickHint = QStringLiteral("Zutreffendes ankreuzen oder ergänzen:");
const QString AddMeasureCaption = QStringLiteral("TOM hinzufügen");
const QString AddMeasurePrompt = QStringLiteral("Maßnahme:");

namespace {

// One row of the table below, kept as plain UTF-8 literals until Sections converts them. The
// position of a row matters: row n receives entry n of BuiltInMeasures, so a row inserted in the
// middle without a matching entry there would shift the lists of the sections after it. Chapter is
// repeated in each row of the same chapter.
struct TSectionText {
    const char* Number;
    const char* Chapter;
    const char* Heading;
    const char* Description;
};

// Headings exactly as they have always been printed (1.5 with two blanks before its dash).
const TSectionText SectionTexts[] = {
    {"1.1.", "1. Vertraulichkeit", "1.1. Zutrittskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die geeignet sind, Unbefugten den Zutritt zu Datenverarbeitungsanlagen, mit denen "
     "personenbezogene Daten verarbeitet oder genutzt werden, zu verwehren. Dazu zählen etwa automatische "
     "Zutrittskontrollsysteme, Chipkarten und Transpondersysteme, Pförtner und Alarmanlagen. Server und "
     "Netzwerkkomponenten sollten in abschließbaren Schränken untergebracht sein. Organisatorische Maßnahmen "
     "wie Schlüsselregelungen und die Begleitung von Besuchern unterstützen den Schutz."},
    {"1.2.", "1. Vertraulichkeit", "1.2. Zugangskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die geeignet sind zu verhindern, dass Datenverarbeitungssysteme (Computer) von Unbefugten "
     "genutzt werden. Beispiele sind Boot-Passwörter, Benutzerkennungen mit Passwort, kennwortgeschützte "
     "Bildschirmschoner, die Anmeldung mit Chipkarte und Rückrufverfahren. Organisatorische Maßnahmen "
     "verhindern zudem, dass Unbefugte Einsicht in Bildschirme und Unterlagen nehmen."},
    {"1.3.", "1. Vertraulichkeit", "1.3. Zugriffskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die gewährleisten, dass nur Berechtigte auf personenbezogene Daten zugreifen können und "
     "nicht unbefugt gelesen, kopiert, verändert oder entfernt werden. Grundlage ist ein "
     "Berechtigungskonzept, das die Rechte nach dem Inhalt der Daten und nach der Art des Zugriffs (Lesen, "
     "Ändern, Löschen) festlegt. Vergabe und Entzug von Rechten werden dokumentiert; Administratoren "
     "erhalten nur die Rechte, die sie für ihre Aufgaben benötigen."},
    {"1.4.", "1. Vertraulichkeit", "1.4. Trennungskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die gewährleisten, dass zu unterschiedlichen Zwecken erhobene Daten getrennt verarbeitet "
     "werden können. Zugänglich sind jeweils nur die Daten, die für den Zweck ihrer Erhebung benötigt "
     "werden. Die Trennung kann logisch, etwa durch Mandantenfähigkeit und Zweckattribute, oder physisch "
     "durch getrennte Systeme und Datenträger erfolgen."},
    {"1.5.", "1. Vertraulichkeit", "1.5. Pseudonymisierung  - Art. 32 Abs. 1 lit. a und Art. 25 Abs. 1 DS-GVO",
     "Maßnahmen zur Unkenntlichmachung und Anonymisierung personenbezogener Daten, sodass sie ohne "
     "zusätzliche Daten nicht einer Person zugeordnet werden können. Personenbezogene Daten sollten so früh "
     "wie möglich pseudonymisiert und die Zuordnungsdaten getrennt und gesondert geschützt aufbewahrt "
     "werden. Das gilt insbesondere für IP-Adressen."},
    {"2.1.", "2. Integrität", "2.1. Weitergabekontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die gewährleisten, dass personenbezogene Daten bei der elektronischen Übertragung oder "
     "während ihres Transports oder ihrer Speicherung auf Datenträger nicht unbefugt gelesen, kopiert, "
     "verändert oder entfernt werden. Die Empfänger von Übermittlungen müssen sich überprüfen lassen. Dazu "
     "gehören die Verschlüsselung von Daten und Verbindungen (z. B. VPN), verschließbare Transportbehälter "
     "und die ordnungsgemäße Vernichtung nicht mehr benötigter Datenträger."},
    {"2.2.", "2. Integrität", "2.2. Eingabekontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die gewährleisten, dass nachträglich überprüft und festgestellt werden kann, ob und von "
     "wem personenbezogene Daten eingegeben, verändert oder entfernt wurden. Protokolliert werden kann auf "
     "der Ebene des Betriebssystems, des Netzwerks, der Firewall, der Datenbank und der Anwendung. "
     "Festzulegen ist, wer die Protokolle einsehen darf, wann sie ausgewertet und wie lange sie aufbewahrt "
     "werden."},
    {"3.1.", "3. Verfügbarkeit und Belastbarkeit", "3.1. Verfügbarkeitskontrolle - Art. 32 Abs. 1 lit. b DS-GVO",
     "Maßnahmen, die gewährleisten, dass personenbezogene Daten gegen zufällige Zerstörung oder Verlust "
     "geschützt sind. Dazu gehören eine unterbrechungsfreie Stromversorgung, Klimatisierung und "
     "Brandschutz, regelmäßige Datensicherungen und ihre sichere Aufbewahrung, Virenschutz sowie "
     "RAID-Systeme und Festplattenspiegelung."},
    {"4.1.", "4. Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung",
     "4.1. Datenschutz-Management - Art. 32 Abs. 1 lit. d DS-GVO",
     "Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung zum Schutz personenbezogener "
     "Daten."},
    {"4.2.", "4. Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung",
     "4.2. Incident-Response-Management - Art. 32 Abs. 1 lit. d DS-GVO",
     "Maßnehmen zur Vorsorge vor und Reaktion auf Sicherheitsverletzungen. Festgelegt ist, wie in der "
     "gesamten Organisation auf erkannte oder vermutete Sicherheitsvorfälle reagiert wird. Vorsorgende "
     "Prozesse sorgen dafür, dass Vorfälle früh erkannt, gemeldet und nachbearbeitet werden."},
    {"4.3.", "4. Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung",
     "4.3. Datenschutzfreundliche Voreinstellungen - Art. 25 Abs. 2 DS-GVO",
     "Verfahren zur Einhaltung der Grundsätze Privacy by design und Privacy by default. Daten werden nur "
     "für einen bestimmten Zweck und nur in dem Umfang erhoben, der dafür erforderlich ist. Voreinstellungen "
     "sind datenschutzfreundlich gewählt; Einwilligungen lassen sich einfach erteilen und ebenso einfach "
     "widerrufen."},
    {"4.4.", "4. Verfahren zur regelmäßigen Überprüfung, Bewertung und Evaluierung",
     "4.4. Auftragskontrolle (Auftragsverarbeiter) - Art. 28 DS-GVO",
     "Maßnahmen, die gewährleisten, dass personenbezogene Daten, die im Auftrag verarbeitet werden, nur "
     "entsprechend den Weisungen des Auftraggebers verarbeitet werden. Das betrifft auch Wartung und "
     "Fernwartung sowie alle Fälle, in denen Dienstleister personenbezogene Daten im Auftrag der "
     "Organisation verarbeiten."},
    {"5.1.", "5. Weitere Maßnahmen und Erklärungen", "5.1. Nach DS-GVO, BDSG und den Datenschutzgesetzen der Länder",
     "Weitere Maßnahmen zum Schutz personenbezogener Daten, die nicht in die vorgenannten Kategorien "
     "fallen."},
    {"6.1.", "6. Datenübermittlung außerhalb der EU", "6.1. Begründung der Datenübermittlung in ein Drittland",
     "Begründung der Datenübermittlung in ein Land außerhalb der Europäischen Union (Drittland), sofern die "
     "Übermittlung nicht bereits ausreichend begründet ist. Das kann etwa eine Übermittlung auf Grundlage "
     "von Art. 6 Abs. 1 lit. f DS-GVO oder eine Übermittlung im Rahmen einer Auftragsverarbeitung nach "
     "Art. 28 DS-GVO sein. Führen Sie alle Übermittlungen in ein Drittland mit ihrer Begründung auf und "
     "nennen Sie die Maßnahmen zu ihrem Schutz, soweit sie nicht bereits oben beschrieben sind:"},
};

} // namespace

// The reference stays valid until the program ends, and later calls return the same vector without
// building it again.
const QVector<TTomSection>& Sections()
{
    // The lambda is called on the spot, so the vector can be filled step by step and still be
    // const. As a local static it is initialised once, even if several threads make the first call
    // together.
    static const QVector<TTomSection> sections = [] {
        const QVector<TBuiltInLists> measures = BuiltInMeasures();
        QVector<TTomSection> result;
        for (const TSectionText& text : SectionTexts) {
            TTomSection section;
            // The literals contain umlauts, "ß" and the like, so they are decoded as UTF-8; a
            // Latin-1 conversion would garble words such as "Maßnahmen".
            section.Number = QString::fromUtf8(text.Number);
            section.ChapterHeading = QString::fromUtf8(text.Chapter);
            section.Heading = QString::fromUtf8(text.Heading);
            section.Description = QString::fromUtf8(text.Description);
            // The section is not appended yet, so the size is the index of the current row: 0 for
            // "1.1.", 12 for "5.1.", 13 for "6.1.".
            const int index = result.size();
            // Rows beyond the end of the measure lists become sections of text only. With 13
            // lists, for example, "5.1." at index 12 would still get its lists and "6.1." at index
            // 13 would not. The test also keeps the at() calls below within range.
            section.HasMeasures = index < measures.size();
            if (section.HasMeasures) {
                // Technical measures are sorted in every section that has lists, "5.1." included;
                // the exception below concerns the organisational ones alone.
                section.Technical = SortedMeasures(measures.at(index).Technical);
                // The organisational list of "5.1." keeps its built-in order. The flag is stored
                // with the section so that code adding a measure can tell whether to sort it in or
                // append it, the choice InsertIndex takes as its `sorted` argument. The comparison
                // depends on the exact text of Number, closing dot included, so renumbering that
                // row would silently make its list sorted.
                section.OrganisationalSorted = section.Number != QLatin1String("5.1.");
                section.Organisational = section.OrganisationalSorted
                                             ? SortedMeasures(measures.at(index).Organisational)
                                             : measures.at(index).Organisational;
            }
            // Has to stay at the end of the loop, since the index above is taken from the size
            // before this append.
            result << section;
        }
        return result;
    }();
    return sections;
}

// Counted from the finished sections rather than from BuiltInMeasures, so lists without a row in
// the text table do not count. The result is the smaller of the two sizes: 14 rows and 13 lists
// would give 13.
int MeasureSectionCount()
{
    const QVector<TTomSection>& sections = Sections();
    return static_cast<int>(
        std::count_if(sections.begin(), sections.end(), [](const TTomSection& s) { return s.HasMeasures; }));
}

// Each entry is one paragraph. The empty third one sets the closing sentence, which ends in a
// colon and leads over to the measures, apart from the text above; a caller that skips empty
// entries loses that gap.
const QStringList& Introduction()
{
    static const QStringList paragraphs = {
        QStringLiteral("Jede Organisationen und jede Privatperson, die unter den Anwendungsbereich der "
                       "Datenschutzgrundverordnung (DS-GVO) fällt und selbst oder im Auftrag personenbezogene Daten "
                       "erhebt, verarbeit oder nutzt, hat technische und organisatorische Maßnahmen zum Schutz "
                       "ebendieser Daten zu treffen. Gegenstand und Ziele, sachlicher und räumlicher Anwendungsbereich "
                       "sowie die Ausnahmen ergeben sich aus Art. 1 bis 3 DS-GVO."),
        QStringLiteral("Zu treffen sind alle Maßnahmen, die erforderlich sind, um die Anforderungen der DS-GVO zu "
                       "gewährleisten. Erforderlich ist eine Maßnahme nur, wenn ihr Aufwand in einem angemessenen "
                       "Verhältnis zu dem angestrebten Schutzzweck steht."),
        QString(),
        QStringLiteral("Die oben genannte Organisation erfüllt diesen Anspruch durch folgende Maßnahmen:"),
    };
    return paragraphs;
}

// Must be true only for strictly smaller items. Sorting and searching need equal items to compare
// as false both ways, so "<= 0" would break their contract.
bool MeasureLess(const QString& a, const QString& b)
{
    return CompareTextLocale(a, b) < 0;
}

// Takes the list by value, so the caller's own list keeps its order. The sort is stable: items
// that compare equal stay in the order they came in.
QStringList SortedMeasures(QStringList items)
{
    std::stable_sort(items.begin(), items.end(), MeasureLess);
    return items;
}

// For a sorted list the items must already be in the order of MeasureLess, as SortedMeasures
// leaves them; otherwise the binary search gives a meaningless position. An unsorted list always
// gets the new item at its end, and an empty list gives 0 either way.
int InsertIndex(const QStringList& items, const QString& item, bool sorted)
{
    if (!sorted)
        return items.size();
    // upper_bound finds the place behind all equal items, so a new item follows its equals: "C"
    // put into "A", "C", "D" gets index 2.
    return static_cast<int>(std::upper_bound(items.begin(), items.end(), item, MeasureLess) - items.begin());
}

// The tests run on the trimmed text, but only the verdict is returned, so the caller has to trim
// the text itself before storing it.
TMeasureCheck CheckNewMeasure(const QStringList& items, const QString& text)
{
    // Trimming first makes a text of nothing but blanks count as empty, and keeps blanks at the
    // ends from hiding a duplicate.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return TMeasureCheck::mcEmpty;
    // Comes before the search for duplicates, so a word that TConfigFile treats as an escape is
    // reported as invalid even if the list already contains it.
    if (TConfigFile::IsEscapeWord(trimmed))
        return TMeasureCheck::mcInvalid;
    // Compares whole entries without regard to case: "alarmanlage" is a duplicate of
    // "Alarmanlage", while "Alarm" is not.
    if (items.contains(trimmed, Qt::CaseInsensitive))
        return TMeasureCheck::mcDuplicate;
    return TMeasureCheck::mcOk;
}

// Quotes the text exactly as passed, so blanks at its ends would show up between the quotation
// marks.
QString DuplicateMeasureMessage(const QString& text)
{
    return QStringLiteral("Maßnahme \"") + text + QStringLiteral("\" ist bereits vorhanden!");
}

// The reason comes from TConfigFile, which also decides what an escape word is, so rule and
// wording stay in one place. Nothing is put between the closing quotation mark and that reason;
// any blank has to be part of EscapeWordRefusal's own text.
QString InvalidMeasureMessage(const QString& text)
{
    return QStringLiteral("Maßnahme \"") + text + QLatin1Char('"') + TConfigFile::EscapeWordRefusal();
}

} // namespace TomCatalog
