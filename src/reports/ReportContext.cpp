/*
 * Opens client files on demand, keeps them for the run, and decides whether an index entry belongs
 * to the record, now or at an earlier date.
 */
#include "reports/ReportContext.h"

#include "activities/ActivityFiles.h"
#include "platform/Clock.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

TReportFiles::TReportFiles(const TFileMode& mode)
    : FMode(mode)
{
}

// Defined here because unique_ptr needs the complete TConfigFile, which the header only declares.
TReportFiles::~TReportFiles() = default;

bool TReportFiles::Exists(const QString& path)
{
    return QFileInfo(path).isFile();
}

const TConfigFile& TReportFiles::Read(const QString& path)
{
    const auto found = FFiles.find(path);
    if (found != FFiles.end())
        return *found->second;
    // Reports never write a client file.
    std::unique_ptr<TConfigFile> file(new TConfigFile(TConfigFile::ForReading(Exists(path) ? path : QString(), FMode)));
    // A missing file is kept as empty too; if opening throws, nothing is stored and the next
    // request tries again.
    return *FFiles.emplace(path, std::move(file)).first->second;
}

TReportContext::TReportContext(const TClientFolder& folder, TSheduleType side)
    : Now(Clock::Now())
    , FFolder(folder)
    , FSide(side)
    , FFiles(std::make_shared<TReportFiles>(folder.FileMode()))
{
}

bool TReportContext::InRecord(TActivitySide side, const TConfigFile& index, int entry) const
{
    return Versions ? Versions->InRecord(side, index, entry) : ActivityFiles::CountsAsActive(index, entry);
}
