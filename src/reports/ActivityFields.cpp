/*
 * Turns one version of a stored activity into the TActivityFields a report works with. Read
 * settles which version to take, puts a TVersionReader on that version's section and fetches the
 * keys, some of which differ in meaning between the two sides. Department and subcontractor
 * numbers are resolved by namedRecords against their own files, and flagged splits entries that
 * carry flags. The context supplies the files, the choice of version, the contact switches and the
 * stop signal.
 */
#include "reports/ActivityFields.h"

#include "activities/ActivityFiles.h"
#include "commondata/DepartmentFiles.h"
#include "commondata/SubcontractorFiles.h"
#include "reports/SheetParts.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QSet>

using namespace ReportHtml;

namespace ActivityFields {

namespace {

const QString FileSection = QString::fromLatin1(Stamps::Section);

// Holds a reference to the file, not a copy, so it must not outlive it. Flag takes any number but
// 0 as set and passes 0 as the default.
class TVersionReader
{
public:
    TVersionReader(const TConfigFile& file, const QString& section)
        : FFile(file)
        , FSection(section)
    {
    }
    QString Text(const QString& key, const QString& def = QString()) const
    {
        return FFile.ReadString(FSection, key, def);
    }
    QString Text(const char* key) const { return Text(QString::fromLatin1(key)); }
    QVector<QString> List(const char* key) const { return SplitList(Text(key)); }
    bool Flag(const char* key) const { return Number(key, 0) != 0; }
    int Number(const char* key, int def) const
    {
        return SheetParts::ReadNumber(FFile, FSection, QString::fromLatin1(key), def);
    }
    QDateTime Date(const char* key) const
    {
        return SheetParts::ReadDateOr(FFile, FSection, QString::fromLatin1(key), QDateTime());
    }

private:
    const TConfigFile& FFile;
    QString FSection;
};

// Entries without a caption are dropped. After a stop the entries gathered so far are returned, so
// the result may be cut short.
QVector<TFlaggedEntry> flagged(const TReportContext& ctx, const QString& stored, int flagCount)
{
    QVector<TFlaggedEntry> entries;
    for (const QString& entry : SplitList(stored)) {
        if (ctx.Stopped())
            break;
        TFlaggedEntry split = SplitFlagged(entry, flagCount);
        if (!split.Caption.isEmpty())
            entries << split;
    }
    return entries;
}

// The records of a departments or subcontractors file whose "id" (as stored) is one of the
// stored numbers, in file order, each made by `make` from the file and its section.
template <typename Record, typename Make>
QVector<Record> namedRecords(TReportContext& ctx, const QString& fileName, const QString& stored, Make make)
{
    // A number stored twice counts once. Numbers are compared as text, so "07" does not find a
    // record with the id "7", and a number without a record is left out silently.
    QSet<QString> ids;
    for (const QString& id : SplitList(stored))
        ids.insert(id);
    QVector<Record> records;
    if (ids.isEmpty())
        return records;
    const TConfigFile& file = ctx.Files().Read(fileName);
    for (const QString& section : RecordFile::Sections(file)) {
        if (ids.contains(file.ReadString(section, QStringLiteral("id"), QString())))
            records << make(file, section);
    }
    return records;
}

QVector<TSheetDepartment> departments(TReportContext& ctx, const QString& stored)
{
    // With the switch off Contact stays unset and only the name is filled in.
    const bool contacts = ctx.DepartmentContacts;
    return namedRecords<TSheetDepartment>(
        ctx, ctx.Folder().DepartmentsFile(), stored, [contacts](const TConfigFile& file, const QString& section) {
            const DepartmentFiles::TDepartment record = DepartmentFiles::FromSection(file, section);
            TSheetDepartment d;
            d.Name = record.Department;
            if (contacts)
                d.Contact = DepartmentFiles::ContactName(record);
            return d;
        });
}

QVector<TSheetSubcontractor> subcontractors(TReportContext& ctx, const QString& stored)
{
    const bool contacts = ctx.SubcontractorContacts;
    return namedRecords<TSheetSubcontractor>(
        ctx, ctx.Folder().SubcontractorsFile(), stored, [contacts](const TConfigFile& file, const QString& section) {
            const SubcontractorFiles::TSubcontractor record = SubcontractorFiles::FromSection(file, section);
            TSheetSubcontractor s;
            s.Name = record.Name;
            if (contacts)
                s.Address = SubcontractorFiles::Address(record);
            s.Service = record.Service;
            return s;
        });
}

} // namespace

TActivityFields Read(TReportContext& ctx, TActivitySide side, const QString& fileName)
{
    const TConfigFile& file = ctx.Files().Read(fileName);
    // 1 is the default for a file that names no version. The value is needed again below for the
    // risk picture.
    const int latest = SheetParts::ReadNumber(file, FileSection, QStringLiteral("version"), 1);
    TActivityFields f;
    f.Side = side;
    f.Version = ctx.ActivityVersion(file, latest);
    // No version to read: only Side and Version are set, so a caller must look at Version before
    // using the rest.
    if (f.Version <= 0)
        return f;
    // r goes on reading from file while departments and subcontractors fetch other files through
    // the same ctx.Files(), so a later Read must leave earlier references valid.
    const TVersionReader r(file, ActivityFiles::VersionSection(f.Version));
    f.Number = r.Text("process_id");
    // Only the responsible party's sheet takes the number as a number (for its picture).
    f.NumberValue = side == sideResp ? r.Number("process_id", 0) : f.Number.toInt();
    f.Name = r.Text("process_name");
    f.Start = r.Date("process_start");
    f.Changed = r.Date("process_changed");
    // Two keys change their meaning with the side: "responsible" holds department numbers here but
    // the client's text for the processor, and "purpose" is one text here but a list there.
    if (side == sideResp) {
        f.Departments = departments(ctx, r.Text("responsible"));
        f.Purpose = r.Text("purpose");
        f.Profiling = r.Flag("profiling");
        f.Scoring = r.Flag("scoring");
        f.Method = r.Text("method");
        f.ProcessingLaw = r.List("processing_law");
        f.ReciInternal = flagged(ctx, r.Text("reci_internal"), 3);
        f.ReciExternal = flagged(ctx, r.Text("reci_external"), 3);
        f.RiskTotal = r.Number("risk_total", 0);
        const QString fifty = QString::number(RiskCriteria::StartValue);
        for (int i = 0; i < RiskCriteria::Count; ++i) {
            // A criterion without a stored rating gets the start value.
            f.RiskSev[std::size_t(i)] = r.Text(RiskCriteria::SeverityKey(i), fifty);
            f.RiskProhab[std::size_t(i)] = r.Text(RiskCriteria::LikelihoodKey(i), fifty);
        }
        // The picture shows the latest version's ratings: an older version printed goes without it.
        if (f.Version == latest && TReportFiles::Exists(ctx.Folder().RiskPicture(f.NumberValue)))
            f.RiskPicture = ctx.Folder().RiskPicture(f.NumberValue);
    } else {
        f.Client = r.Text("responsible");
        f.Computing = r.List("purpose");
        f.Subcontractors = subcontractors(ctx, r.Text("subcontractors"));
    }
    f.Victims = r.List("victims");
    f.CatNormal = r.List("cat_normal");
    f.CatSpecial = r.List("cat_special");
    f.Transfer = r.Flag("transfer");
    f.TransferDesc = r.Text("transfer_desc");
    f.TransferReci = r.Text("transfer_reci");
    f.TransferReason = r.Text("transfer_reason");
    f.TransferLaw = r.List("transfer_law");
    f.TransferLaw4911 = r.Flag("transfer_law_4911");
    f.TransferLaw4912 = r.Flag("transfer_law_4912");
    f.TransferWaranties = r.Text("transfer_waranties");
    f.DelDeadline = r.List("del_deadline");
    // The count must be the one the entries were stored with: six flags for software, three for
    // recipients.
    f.Software = flagged(ctx, r.Text("software"), 6);
    for (const QString& tom : r.List("toms")) {
        if (!tom.isEmpty())
            f.Toms << tom;
    }
    return f;
}

} // namespace ActivityFields
