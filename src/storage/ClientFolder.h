#pragma once

#include "storage/StoreContext.h"

#include <QString>

// Whose activity: the client's own as responsible party ("va" files) or one it carries out as a
// processor for others ("av" files). Both share the file layouts; the keys differ a little.
enum TActivitySide { sideResp, sideProcessor };

// One client's folder and the paths of its files. A value: copy it freely; it reads and writes
// nothing itself. `Encrypted` tells whether the client's files are written scrambled; the store
// (the session's) how they are read and written.
class TClientFolder
{
public:
    TClientFolder() = default;
    // The folder of client `name` below the data folder; throws EVelloxError for a name that would
    // leave the data folder.
    TClientFolder(const TStoreContext& store, const QString& dataFolder, const QString& name, bool encrypted);
    // The same with a default store (no write guard, the default key, no pauses), for tools and
    // tests that work on a folder of their own.
    TClientFolder(const QString& dataFolder, const QString& name, bool encrypted);
    // A client folder given by its path (its name is the last part of the path).
    static TClientFolder AtPath(const QString& path, bool encrypted, const TStoreContext& store = TStoreContext());

    const QString& DataFolder() const { return FDataFolder; }
    const QString& Name() const { return FName; }
    const QString& Path() const { return FPath; }
    bool Encrypted() const { return FEncrypted; }
    bool IsValid() const { return !FPath.isEmpty(); }
    const TStoreContext& Store() const { return FStore; }
    // How the client's config files are read and written.
    TFileMode FileMode() const { return FStore.Mode(FEncrypted); }

    QString ClientFile() const;                            // client.ini
    QString CategoriesFile() const;                        // categories.ini
    QString DepartmentsFile() const;                       // departments.ini
    QString SubcontractorsFile() const;                    // subcontractors.ini
    QString TodoFile() const;                              // todo.ini
    QString ProcsFolder() const;                           // PROCS
    QString IndexFile(TActivitySide side) const;           // PROCS/vaindex.ini, PROCS/avindex.ini
    QString ActivityFile(TActivitySide side, int n) const; // PROCS/va<n>.ini, PROCS/av<n>.ini
    QString RiskPicture(int n) const;                      // PROCS/IMG/va-risk<n>.jpg
    QString TomFolder() const;                             // TOM
    QString ReportsFolder() const;                         // REPORTS
    QString SendFolder() const;                            // SEND

    bool operator==(const TClientFolder& other) const;
    bool operator!=(const TClientFolder& other) const { return !(*this == other); }

private:
    QString FDataFolder;
    QString FName;
    QString FPath;
    bool FEncrypted = true;
    TStoreContext FStore;
};
