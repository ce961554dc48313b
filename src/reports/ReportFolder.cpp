/*
 * Derives the paths of a client's files from the one stored folder path. Activity files go through
 * ActivityFiles, since their names depend on side and number, while the fixed names are joined
 * from the DataFolder constants. Paths are composed anew on each call.
 */
#include "reports/ReportFolder.h"

#include "activities/ActivityFiles.h"
#include "storage/DataFolder.h"

TReportFolder::TReportFolder(const QString& folderPath, bool encrypted)
    : FPath(folderPath)
    , FEncrypted(encrypted)
{
}

QString TReportFolder::IndexFile(TActivitySide side) const
{
    return ActivityFiles::IndexFileName(FPath, side);
}

QString TReportFolder::ActivityFile(TActivitySide side, int number) const
{
    return ActivityFiles::ActivityFileName(FPath, side, number);
}

// There is no side parameter: the picture's name starts from the activity file of sideResp with
// the same number, which is why the number is passed twice.
QString TReportFolder::RiskPicture(int number) const
{
    return ActivityFiles::RiskPictureFileName(ActivityFile(sideResp, number), number);
}

QString TReportFolder::TomFolder() const
{
    return DataFolder::Join(FPath, DataFolder::TomFolder);
}

QString TReportFolder::DepartmentsFile() const
{
    return DataFolder::Join(FPath, DataFolder::DepartmentsFile);
}

QString TReportFolder::SubcontractorsFile() const
{
    return DataFolder::Join(FPath, DataFolder::SubcontractorsFile);
}

QString TReportFolder::CategoriesFile() const
{
    return DataFolder::Join(FPath, DataFolder::CategoriesFile);
}

QString TReportFolder::ClientFile() const
{
    return DataFolder::Join(FPath, DataFolder::ClientFile);
}

QString TReportFolder::TodoFile() const
{
    return DataFolder::Join(FPath, DataFolder::ToDoFile);
}

QString TReportFolder::ReportsFolder() const
{
    return DataFolder::Join(FPath, DataFolder::ReportsFolder);
}

QString TReportFolder::SendFolder() const
{
    return DataFolder::Join(FPath, DataFolder::SendFolder);
}
