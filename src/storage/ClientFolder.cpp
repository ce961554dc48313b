/*
 * Describes one client's folder as a value and turns it into the paths of the files and subfolders
 * in it. The folder's path is set at construction, either from a data folder and a name or by
 * splitting a given path, and the path methods join their names to it on each call. The store
 * context and the encryption flag travel with the path.
 */
#include "storage/ClientFolder.h"

#include "storage/DataFolder.h"

#include <QFileInfo>

TClientFolder::TClientFolder(const TStoreContext& store, const QString& dataFolder, const QString& name, bool encrypted)
    : FDataFolder(dataFolder)
    , FName(name)
    , FPath(DataFolder::ClientFolder(dataFolder, name))
    , FEncrypted(encrypted)
    , FStore(store)
{
}

TClientFolder::TClientFolder(const QString& dataFolder, const QString& name, bool encrypted)
    : TClientFolder(TStoreContext(), dataFolder, name, encrypted)
{
}

// `path` is kept as given and only its text is split: "D:/Data/Alpha" gives the data folder
// "D:/Data" and the name "Alpha". It must not end in a slash, or the name comes out empty.
TClientFolder TClientFolder::AtPath(const QString& path, bool encrypted, const TStoreContext& store)
{
    TClientFolder folder;
    folder.FStore = store;
    const QFileInfo info(path);
    folder.FDataFolder = info.path();
    folder.FName = info.fileName();
    folder.FPath = path;
    folder.FEncrypted = encrypted;
    return folder;
}

QString TClientFolder::ClientFile() const
{
    return DataFolder::Join(FPath, DataFolder::ClientFile);
}

QString TClientFolder::CategoriesFile() const
{
    return DataFolder::Join(FPath, DataFolder::CategoriesFile);
}

QString TClientFolder::DepartmentsFile() const
{
    return DataFolder::Join(FPath, DataFolder::DepartmentsFile);
}

QString TClientFolder::SubcontractorsFile() const
{
    return DataFolder::Join(FPath, DataFolder::SubcontractorsFile);
}

QString TClientFolder::TodoFile() const
{
    return DataFolder::Join(FPath, DataFolder::ToDoFile);
}

QString TClientFolder::ProcsFolder() const
{
    return DataFolder::Join(FPath, DataFolder::ProcsFolder);
}

QString TClientFolder::IndexFile(TActivitySide side) const
{
    return DataFolder::Join(ProcsFolder(),
                            side == sideResp ? DataFolder::RespIndexFile : DataFolder::ProcessorIndexFile);
}

// Number 3 gives va3.ini for sideResp and av3.ini otherwise, both in the same folder, so the
// prefix alone keeps equal numbers apart.
QString TClientFolder::ActivityFile(TActivitySide side, int n) const
{
    const QLatin1String prefix = side == sideResp ? QLatin1String("va") : QLatin1String("av");
    return DataFolder::Join(ProcsFolder(), QStringLiteral("%1%2.ini").arg(prefix).arg(n));
}

// Takes no side, the prefix is fixed: 3 gives va-risk3.jpg, in the images folder and not beside
// the activity's file.
QString TClientFolder::RiskPicture(int n) const
{
    return DataFolder::Join(DataFolder::Join(FPath, DataFolder::ImagesFolder), QStringLiteral("va-risk%1.jpg").arg(n));
}

QString TClientFolder::TomFolder() const
{
    return DataFolder::Join(FPath, DataFolder::TomFolder);
}

QString TClientFolder::ReportsFolder() const
{
    return DataFolder::Join(FPath, DataFolder::ReportsFolder);
}

QString TClientFolder::SendFolder() const
{
    return DataFolder::Join(FPath, DataFolder::SendFolder);
}

// The store context is not compared, so the same folder reached through different contexts is
// equal. Paths are compared as text: two spellings of one folder count as different.
bool TClientFolder::operator==(const TClientFolder& other) const
{
    return FPath == other.FPath && FName == other.FName && FEncrypted == other.FEncrypted;
}
