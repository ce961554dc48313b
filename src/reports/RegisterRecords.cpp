/*
 * Gathers the rows of the registers from a client's files and puts the contact and software lists
 * in order. The getters read through the report context and return plain records; fields that hold
 * HTML are escaped while they are built. The getters for activities walk an index whose entries
 * are the sections "1", "2" and so on, and end at the first missing number or when the run is
 * stopped. Departments and subcontractors come back sorted, but software records come back in
 * reading order and need SortSoftware before GetItemCount can count groups in them.
 */
#include "reports/RegisterRecords.h"

#include "activities/ActivityFiles.h"
#include "activities/Risk.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "reports/ReportHtml.h"
#include "reports/SheetParts.h"
#include "storage/Common.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <algorithm>

using namespace ReportHtml;

namespace RegisterRecords {

namespace {

// "Telefon: " + phone + "<br />" + "Fax: " + fax + "<br />", missing parts left out.
QString phoneFax(const QString& phone, const QString& fax)
{
    // Both values must arrive escaped, because the result is HTML with its own tags.
    return ConcatStr(phone, fax, QStringLiteral("<br />"), QStringLiteral("<br />"), QStringLiteral("Telefon: "),
                     QStringLiteral("Fax: "));
}

// prefix + value + "<br />", or "<br />" alone for an empty value.
QString line(const QString& prefix, const QString& value)
{
    // An empty value still takes up a line, so the lines that follow keep their place.
    return value.isEmpty() ? QStringLiteral("<br />") : prefix + value + QStringLiteral("<br />");
}

// Turns a three-way comparison (below, equal to or above zero) into the "less than" that
// std::stable_sort needs. Records that compare equal keep the order in which they were read.
template <typename T, typename Compare>
void stableSort(QVector<T>& records, Compare compare)
{
    std::stable_sort(records.begin(), records.end(), [&compare](const T& a, const T& b) { return compare(a, b) < 0; });
}

// Packs three neighbouring flags into bits 0 to 2, starting at index `first`; any text that is not
// empty sets its bit. Flags "x", "", "x" give 1 + 4 = 5. A position past the end of the list reads
// as empty and leaves its bit clear.
unsigned flagBits(const QStringList& flags, int first)
{
    unsigned bits = 0;
    for (int i = 0; i < 3; ++i) {
        if (!flags.value(first + i).isEmpty())
            bits |= 1u << i;
    }
    return bits;
}

} // namespace

// The leading field depends on `order`, and the other of the two names breaks ties. That keeps
// equal pairs of software and category next to each other, as GetItemCount needs.
int CompareSoftware(const TSoftware& a, const TSoftware& b, TSoftwareSort order)
{
    int result = order == swsBySoftware ? CompareTextAZ(a.Software, b.Software)
                                        : CompareTextAZ(a.DataCategory, b.DataCategory);
    if (result == 0)
        result = order == swsBySoftware ? CompareTextAZ(a.DataCategory, b.DataCategory)
                                        : CompareTextAZ(a.Software, b.Software);
    // Higher ids come first: of the ids 3 and 7, the record with 7 is placed ahead.
    if (result == 0 && a.ProcessingId != b.ProcessingId)
        result = a.ProcessingId > b.ProcessingId ? -1 : 1;
    if (result == 0)
        result = CompareTextAZ(a.Processing, b.Processing);
    return result;
}

int CompareDepartment(const TDepartment& a, const TDepartment& b)
{
    const int result = CompareTextAZ(a.Department, b.Department);
    return result != 0 ? result : CompareTextAZ(a.Contact, b.Contact);
}

int CompareSubcontractor(const TSubcontractor& a, const TSubcontractor& b)
{
    const int result = CompareTextAZ(a.Subcontractor, b.Subcontractor);
    return result != 0 ? result : CompareTextAZ(a.Contact, b.Contact);
}

void SortSoftware(QVector<TSoftware>& records, TSoftwareSort order)
{
    stableSort(records, [order](const TSoftware& a, const TSoftware& b) { return CompareSoftware(a, b, order); });
}

void SortDepartments(QVector<TDepartment>& records)
{
    stableSort(records, CompareDepartment);
}

void SortSubcontractros(QVector<TSubcontractor>& records)
{
    stableSort(records, CompareSubcontractor);
}

// Counts the run of neighbouring records from `from` on that share its software or category, and
// with `alsoSecond` both. The list must be sorted with the counted field leading, or a group is
// cut short. For (A,x), (A,x), (A,y), (B,x) from 0, swcSoftware gives 3, and 2 with `alsoSecond`.
int GetItemCount(const QVector<TSoftware>& records, int from, TSoftwareCount kind, bool alsoSecond)
{
    // A start outside the list counts as an empty group, so `first` below is not taken from a
    // missing record.
    if (from < 0 || from >= records.size())
        return 0;
    const TSoftware& first = records[from];
    const auto sameGroup = [&](const TSoftware& record) {
        const bool sameSoftware = record.Software == first.Software;
        const bool sameCategory = record.DataCategory == first.DataCategory;
        if (kind == swcSoftware)
            return sameSoftware && (!alsoSecond || sameCategory);
        return sameCategory && (!alsoSecond || sameSoftware);
    };
    int count = 0;
    for (int i = from; i < records.size() && sameGroup(records[i]); ++i)
        ++count;
    return count;
}

QVector<TDepartment> getDepartmentsSorted(TReportContext& ctx)
{
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().DepartmentsFile());
    QVector<TDepartment> records;
    for (const QString& section : RecordFile::Sections(file)) {
        const DepartmentFiles::TDepartment stored = DepartmentFiles::FromSection(file, section);
        TDepartment record;
        record.Department = stored.Department;
        record.PhoneFax = phoneFax(Esc(stored.Phone), Esc(stored.Fax));
        // Without the option neither the person's name nor the mail address enters the record,
        // while phone and fax remain. Departments of the same name then compare equal and stay in
        // file order.
        if (ctx.DepartmentContacts) {
            record.Contact = DepartmentFiles::ContactName(stored);
            record.Mail = line(QStringLiteral("E-Mail: "), Esc(stored.Mail));
        }
        records << record;
    }
    SortDepartments(records);
    return records;
}

QVector<TSubcontractor> getSubcontractorsSorted(TReportContext& ctx)
{
    const TConfigFile& file = ctx.Files().Read(ctx.Folder().SubcontractorsFile());
    QVector<TSubcontractor> records;
    for (const QString& section : RecordFile::Sections(file)) {
        const SubcontractorFiles::TSubcontractor stored = SubcontractorFiles::FromSection(file, section);
        TSubcontractor record;
        record.Subcontractor = stored.Name;
        record.Contact = stored.Contact;
        // Address, phone, mail and service become HTML here and so pass through Esc. Name and
        // contact are copied unchanged, and the sort compares them in that form.
        record.Address = Esc(SubcontractorFiles::Address(stored)) + QStringLiteral("<br />");
        record.PhoneFax = phoneFax(Esc(stored.Phone), Esc(stored.Fax));
        record.Mail = line(QStringLiteral("E-Mail: "), Esc(stored.Mail));
        record.Service = line(QStringLiteral("Leistung: "), Esc(stored.Service));
        records << record;
    }
    SortSubcontractros(records);
    return records;
}

// Makes one record for each pair of software entry and data category of an activity: 2 programs
// and 3 categories give 6 records. An activity without categories adds none.
QVector<TSoftware> getSoftwareAll(TReportContext& ctx, TSheduleType side)
{
    QVector<TSoftware> records;
    if (side == shtNone)
        return records;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    if (!TReportFiles::Exists(indexFile))
        return records;
    // The index is still read after Read has been called for activity files, so a file obtained
    // earlier must stay valid across later calls.
    const TConfigFile& index = ctx.Files().Read(indexFile);
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        // The file is found by the id stored in the entry, not by the entry's position `n`.
        const QString fileName = ctx.Folder().ActivityFile(
            activitySide, SheetParts::ReadNumber(index, QString::number(n), QStringLiteral("id"), 0));
        if (!TReportFiles::Exists(fileName))
            continue;
        const TConfigFile& file = ctx.Files().Read(fileName);
        ctx.ProcessEvents();
        // Values come from the version named in the file's stamp section, or from version 1 when
        // it names none.
        const QString section = ActivityFiles::VersionSection(
            SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1));
        if (!file.SectionExists(section))
            continue;
        const auto raw = [&](const char* key) { return file.ReadString(section, QString::fromLatin1(key), QString()); };
        QVector<QString> categories = SplitList(raw("cat_normal"));
        categories += SplitList(raw("cat_special"));
        const int id = SheetParts::ReadNumber(file, section, QStringLiteral("process_id"), 0);
        const QString processing = raw("process_name");
        for (const QString& entry : SplitList(raw("software"))) {
            if (ctx.Stopped())
                break;
            // Six flags follow the caption: indexes 0 to 2 become SoftwarePerm, 3 to 5
            // SoftwareType.
            const TFlaggedEntry flagged = SplitFlagged(entry, 6);
            TSoftware record;
            record.Software = flagged.Caption;
            record.ProcessingId = id;
            record.Processing = processing;
            record.SoftwarePerm = flagBits(flagged.Flags, 0);
            record.SoftwareType = flagBits(flagged.Flags, 3);
            for (const QString& category : categories) {
                // Empty pieces of the two category lists would otherwise give records without a
                // category.
                if (category.isEmpty())
                    continue;
                record.DataCategory = category;
                records << record;
            }
        }
    }
    return records;
}

namespace {

// The current version section of an activity file.
QString currentSection(const TConfigFile& file, int* version = nullptr)
{
    // A file without a version number counts as version 1. The number itself goes out through
    // `version` for callers that walk back through older versions.
    const int n = SheetParts::ReadNumber(file, QString::fromLatin1(Stamps::Section), QStringLiteral("version"), 1);
    if (version)
        *version = n;
    return ActivityFiles::VersionSection(n);
}

bool qualifies(const TConfigFile& file, const QString& section, TActivityListKind kind)
{
    switch (kind) {
    case TActivityListKind::Profiling:
        return SheetParts::ReadNumber(file, section, QStringLiteral("profiling"), 0) != 0;
    case TActivityListKind::Scoring:
        return SheetParts::ReadNumber(file, section, QStringLiteral("scoring"), 0) != 0;
    case TActivityListKind::Risks:
        // Strictly above: an activity at rskMedium itself is not listed.
        return SheetParts::ReadNumber(file, section, QStringLiteral("risk_total"), 0) > rskMedium;
    }
    return false;
}

TEvalItem evalItem(TReportContext& ctx, const TConfigFile& index, int n, TActivitySide side)
{
    const QString entry = QString::number(n);
    TEvalItem item;
    item.ProcessId = SheetParts::ReadNumber(index, entry, QStringLiteral("id"), 0);
    item.Process = index.ReadString(entry, QStringLiteral("process"), QStringLiteral("-nicht gefunden-"));
    item.State = TranslateProcessState(index.ReadString(entry, QStringLiteral("state"), ActivityFiles::StateActive));
    const QString fileName = ctx.Folder().ActivityFile(side, item.ProcessId);
    // Without its file the entry still appears in the register, with what the index holds and with
    // no change dates.
    if (!TReportFiles::Exists(fileName))
        return item;
    const TConfigFile& file = ctx.Files().Read(fileName);
    ctx.ProcessEvents();
    int version = 1;
    const QString current = currentSection(file, &version);
    // Counts down from the current version, so the newest date comes first, and skips versions
    // whose section is missing. With version 3 and no section for 2, the dates are those of 3 and
    // 1.
    for (int v = version; v >= 1; --v) {
        const QString section = ActivityFiles::VersionSection(v);
        if (file.SectionExists(section))
            item.SubItems << file.ReadString(section, QStringLiteral("process_changed"), QString());
    }
    // The risk is the current version's alone, whereas the dates cover the older ones too; a
    // missing value is read as 0.
    item.Risk = GetRiskLabel(SheetParts::ReadNumber(file, current, QStringLiteral("risk_total"), 0));
    return item;
}

} // namespace

QVector<TListedActivity> getListedActivities(TReportContext& ctx, TActivityListKind kind)
{
    const TConfigFile& index = ctx.Files().Read(ctx.Folder().IndexFile(sideResp));
    QVector<TListedActivity> listed;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n) {
        if (!ActivityFiles::CountsAsActive(index, n))
            continue;
        const QString fileName = ctx.Folder().ActivityFile(sideResp, n);
        if (!TReportFiles::Exists(fileName))
            continue;
        const TConfigFile& file = ctx.Files().Read(fileName);
        const QString section = currentSection(file);
        if (!qualifies(file, section, kind))
            continue;
        // Id and name are taken from the current version in the activity's file, not from the
        // index.
        listed << TListedActivity{file.ReadString(section, QStringLiteral("process_id"), QString()),
                                  file.ReadString(section, QStringLiteral("process_name"), QString())};
    }
    return listed;
}

// Keeps "no register" apart from "empty register": nullopt for shtNone or a missing index, an
// empty list for an index without a section "1". A stopped run returns the items gathered so far.
std::optional<QVector<TEvalItem>> getEvaluation(TReportContext& ctx, TSheduleType side)
{
    if (side == shtNone)
        return std::nullopt;
    const TActivitySide activitySide = SideOf(side);
    const QString indexFile = ctx.Folder().IndexFile(activitySide);
    if (!TReportFiles::Exists(indexFile))
        return std::nullopt;
    const TConfigFile& index = ctx.Files().Read(indexFile);
    QVector<TEvalItem> items;
    for (int n = 1; index.SectionExists(QString::number(n)) && !ctx.Stopped(); ++n)
        items << evalItem(ctx, index, n, activitySide);
    return items;
}

} // namespace RegisterRecords
