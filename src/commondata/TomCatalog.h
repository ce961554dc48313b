#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The fixed chapter structure of a TOM attachment: chapters, sections, their descriptions
// and the built-in measures of the wizard's check lists.
namespace TomCatalog {

struct TTomSection {
    QString Number;          // "1.1."
    QString ChapterHeading;  // "1. Vertraulichkeit"; a chapter starts where this changes
    QString Heading;         // "1.1. Zutrittskontrolle - Art. 32 Abs. 1 lit. b DS-GVO"
    QString Description;     // paragraphs separated by "\n"
    bool HasMeasures = true; // false for 6.1, which has a free-text field instead
    // The built-in items in the order the wizard shows them.
    QStringList Technical;
    QStringList Organisational;
    bool OrganisationalSorted = true; // false for 5.1, which keeps its order
};

// Sections 1.1 to 5.1 with measures, then 6.1.
const QVector<TTomSection>& Sections();
// The number of sections with check lists (1.1 to 5.1); 6.1 follows them.
int MeasureSectionCount();

// The introduction of the document, one entry per paragraph.
const QStringList& Introduction();

extern const QString TechnicalListName;      // "Technische Maßnahmen"
extern const QString OrganisationalListName; // "Organisatorische Maßnahmen"
extern const QString TickHint;               // last line of a section page's description

// ---- the check lists ----

// Alphabetical as the platform's list boxes sort: German collation, letter case ignored,
// hyphens and apostrophes not counted (then the full text decides).
bool MeasureLess(const QString& a, const QString& b);
QStringList SortedMeasures(QStringList items);

// Where a new item goes: its sorted place, or the end of an unsorted list.
int InsertIndex(const QStringList& items, const QString& item, bool sorted);

// mcInvalid: an escape word of the file store ("chr:#13", "chr:#10"), refused as in every list.
enum class TMeasureCheck { mcEmpty, mcInvalid, mcDuplicate, mcOk };
// "Maßnahme hinzufügen": `text` as typed; it is checked trimmed, and duplicates are found
// without regard to letter case.
TMeasureCheck CheckNewMeasure(const QStringList& items, const QString& text);

extern const QString AddMeasureCaption; // "TOM hinzufügen"
extern const QString AddMeasurePrompt;  // "Maßnahme:"
QString DuplicateMeasureMessage(const QString& text);
QString InvalidMeasureMessage(const QString& text);

} // namespace TomCatalog
