#pragma once

#include "activities/ActivityRecord.h"

#include <QString>

// The client whose record is printed: its folder and whether its files are scrambled, with the
// paths of the files the reports read and write.
class TReportFolder
{
public:
    TReportFolder() = default;
    TReportFolder(const QString& folderPath, bool encrypted);

    const QString& Path() const { return FPath; }
    bool Encrypted() const { return FEncrypted; }

    QString IndexFile(TActivitySide side) const;
    QString ActivityFile(TActivitySide side, int number) const;
    QString RiskPicture(int number) const;
    QString TomFolder() const;
    QString DepartmentsFile() const;
    QString SubcontractorsFile() const;
    QString CategoriesFile() const;
    QString ClientFile() const;
    QString TodoFile() const;
    QString ReportsFolder() const;
    QString SendFolder() const;

private:
    QString FPath;
    bool FEncrypted = false;
};
