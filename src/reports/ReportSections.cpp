/*
 * Holds the rules for the report dialog's boxes and for the zoom as functions of their arguments,
 * with no state kept between calls. A box value is the index into the caption table and into a
 * selection alike, and sections come before contact options, so a loop up to SectionBoxCount sees
 * sections only. Title and the run both build on SectionCount, and the run passes that number back
 * to SignatureAfter.
 */
#include "reports/ReportSections.h"

namespace ReportSections {

namespace {

struct TBoxInfo {
    const char* Name;
    const char* Caption;
};

// Indexed by TReportBox.
const TBoxInfo Boxes[boxCount] = {
    {"chbGeneralForm", "Vorblatt"},
    {"chbOverview", "Verzeichnisübersicht"},
    {"chbShedule", "Nur ausgewählte Verarbeitungstätigkeit"},
    {"chbShedules", "Verarbeitungstätigkeiten"},
    {"chbTOMs", "TOM Anlagen"},
    {"chbEvaluate", "Evaluierungsverzeichnis"},
    {"chbProfiling", "Profilingverzeichnis"},
    {"chbScoring", "Scoringverzeichnis"},
    {"chbRisks", "Risikoverzeichnis"},
    {"chbSoftware", "Softwareverzeichnis"},
    {"chbDepartments", "Abteilungsverzeichnis"},
    {"chbSubcontractors", "Verzeichnis der Subunternehmer"},
    {"chbShedulesWithContact", "Fachabteilung mit Ansprechpartner"},
    {"chbSheduleWithContact", "Fachabteilung mit Ansprechpartner"},
    {"chbDepartmentsWithContact", "Mit Ansprechpartner"},
    {"chbSubcontractorsWithContact", "Subunternehmer mit Ansprechpartner"},
};

} // namespace

// The box is used as an index unchecked, so boxCount must not be passed.
QString Caption(TReportBox box)
{
    // Captions contain umlauts and need UTF-8; the control names are plain ASCII.
    return QString::fromUtf8(Boxes[box].Caption);
}

QString ObjectName(TReportBox box)
{
    return QString::fromLatin1(Boxes[box].Name);
}

// Has no default label, so a compiler can warn about a new box without a case. On shtPC, for
// example, the software register is enabled and the risk register is not.
bool EnabledFor(TReportBox box, TSheduleType page)
{
    switch (box) {
    case boxTOMs:
    case boxDepartments:
    case boxDepartmentsWithContact:
    case boxSubcontractors:
    case boxSubcontractorsWithContact:
        return true;
    case boxShedulesWithContact:
    case boxSheduleWithContact:
    case boxProfiling:
    case boxScoring:
    case boxRisks:
        return page == shtResp;
    case boxGeneralForm:
    case boxShedules:
    case boxOverview:
    case boxEvaluate:
    case boxSoftware:
    case boxShedule:
        return page != shtNone;
    case boxCount:
        break;
    }
    return false;
}

// The order within a list has no effect on the document, which follows the run's own table. No
// mode ticks a contact option.
QVector<TReportBox> Presets(TPrintMode mode)
{
    switch (mode) {
    case prComplete:
        return {boxGeneralForm, boxShedules, boxTOMs};
    case prGeneralForm:
        return {boxGeneralForm};
    case prShedules:
        return {boxShedules};
    case prShedule:
        return {boxShedule};
    case prTOMs:
        return {boxTOMs};
    case prOverview:
        return {boxOverview};
    case prEvaluation:
        return {boxEvaluate};
    case prProfiling:
        return {boxProfiling};
    case prScoring:
        return {boxScoring};
    case prRisks:
        return {boxRisks};
    case prSoftware:
        return {boxSoftware};
    case prDepart:
        return {boxDepartments};
    case prSubcontractors:
        return {boxSubcontractors};
    case prCoreData:
        return {boxTOMs, boxDepartments, boxSubcontractors};
    }
    return {};
}

bool AutoStart(TPrintMode mode)
{
    // The two modes held back are those that tick more than one box.
    return mode != prComplete && mode != prCoreData;
}

int SectionCount(const TReportSelection& selection)
{
    int count = 0;
    for (int box = 0; box < SectionBoxCount; ++box)
        count += selection.Ticked[std::size_t(box)] ? 1 : 0;
    return count;
}

// Contact options do not count, so one section with its option ticked still gives that section's
// caption. No section at all gives the general title.
QString Title(const TReportSelection& selection)
{
    if (SectionCount(selection) == 1) {
        for (int box = 0; box < SectionBoxCount; ++box) {
            if (selection.Ticked[std::size_t(box)])
                return Caption(TReportBox(box));
        }
    }
    return QStringLiteral("Verarbeitungsverzeichnis");
}

TSheduleType SignatureAfter(TReportBox box, TSheduleType side, int sectionCount)
{
    switch (box) {
    case boxGeneralForm:
        return sectionCount == 1 ? side : shtNone;
    case boxShedule:
    case boxShedules:
    case boxEvaluate:
    case boxSoftware:
        return side;
    case boxProfiling:
    case boxScoring:
    case boxRisks:
        return shtResp;
    // Overview, TOMs, departments and subcontractors end here, as would a new box until it gets a
    // case.
    default:
        return shtNone;
    }
}

// An option counts only together with its section. The result is one flag for the whole run:
// departments ticked with contacts set it even if the activity sheets were ticked without.
bool DepartmentContacts(const TReportSelection& selection)
{
    return (selection[boxShedules] && selection[boxShedulesWithContact])
           || (selection[boxShedule] && selection[boxSheduleWithContact])
           || (selection[boxDepartments] && selection[boxDepartmentsWithContact]);
}

} // namespace ReportSections

namespace ZoomRule {

QString Clamp(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString::number(Default);
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    // A number too large for int fails here as well, so 99999999999 gives 120 and not 500.
    if (!ok)
        return QString::number(Default);
    return QString::number(qBound(Min, value, Max));
}

int Step(const QString& text, int delta)
{
    // Clamp returns a number in range for whatever text, so toInt cannot fail. "5" with a delta of
    // 10 gives 20, as 5 is raised to 10 first; "495" gives 500.
    return qBound(Min, Clamp(text).toInt() + delta, Max);
}

} // namespace ZoomRule
