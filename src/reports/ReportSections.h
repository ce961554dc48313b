#pragma once

#include "reports/PrintTypes.h"

#include <QString>
#include <QVector>

#include <array>

// The check boxes of the report dialog as data: the twelve sections in the order the run builds
// them, then the four contact options that belong to a section above them.
enum TReportBox {
    boxGeneralForm,    // "Vorblatt"
    boxOverview,       // "Verzeichnisübersicht"
    boxShedule,        // "Nur ausgewählte Verarbeitungstätigkeit"
    boxShedules,       // "Verarbeitungstätigkeiten"
    boxTOMs,           // "TOM Anlagen"
    boxEvaluate,       // "Evaluierungsverzeichnis"
    boxProfiling,      // "Profilingverzeichnis"
    boxScoring,        // "Scoringverzeichnis"
    boxRisks,          // "Risikoverzeichnis"
    boxSoftware,       // "Softwareverzeichnis"
    boxDepartments,    // "Abteilungsverzeichnis"
    boxSubcontractors, // "Verzeichnis der Subunternehmer"
    boxShedulesWithContact,
    boxSheduleWithContact,
    boxDepartmentsWithContact,
    boxSubcontractorsWithContact,
    boxCount
};

constexpr int SectionBoxCount = boxShedulesWithContact;

// Which boxes are ticked.
struct TReportSelection {
    std::array<bool, boxCount> Ticked{};

    bool operator[](TReportBox box) const { return Ticked[std::size_t(box)]; }
    void Set(TReportBox box, bool on) { Ticked[std::size_t(box)] = on; }
};

namespace ReportSections {

inline bool IsSection(TReportBox box)
{
    return box < SectionBoxCount;
}

// The box's caption and control name ("chbGeneralForm", ...).
QString Caption(TReportBox box);
QString ObjectName(TReportBox box);

// Whether the box is enabled when the dialog shows, by the page the main window shows.
bool EnabledFor(TReportBox box, TSheduleType page);

// The boxes a report kind ticks, and whether it starts the run by itself.
QVector<TReportBox> Presets(TPrintMode mode);
bool AutoStart(TPrintMode mode);

// The number of ticked section boxes (the contact options do not count).
int SectionCount(const TReportSelection& selection);

// The document's title: the caption of the single ticked section, else "Verarbeitungsverzeichnis".
QString Title(const TReportSelection& selection);

// The signature block that follows a ticked section: the side's after the cover sheet (only
// when it is the only section), the selected and all activity sheets, the evaluation and the
// software register; the responsible party's after the profiling, scoring and risk registers,
// whatever page shows; none (shtNone) after the others. The TOM attachments sign themselves.
TSheduleType SignatureAfter(TReportBox box, TSheduleType side, int sectionCount);

// Contact names in the department listings: one of the three contact options in force.
bool DepartmentContacts(const TReportSelection& selection);

} // namespace ReportSections

// The zoom of the PDF output in percent.
namespace ZoomRule {

constexpr int Min = 10;
constexpr int Max = 500;
constexpr int Default = 120;

// The edit's text after it lost the focus: trimmed, empty gives 120, below 10 gives 10, above
// 500 gives 500.
QString Clamp(const QString& text);
// One step of the arrows from the value the edit shows.
int Step(const QString& text, int delta);

} // namespace ZoomRule
