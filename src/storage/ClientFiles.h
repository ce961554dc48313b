#pragma once

#include "storage/ClientFolder.h"
#include "storage/StoreContext.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

// client.ini (the client's master data, one section per version) and categories.ini (the
// client's selection lists).

struct TClientData {
    QString Client;
    bool RespGroup = false;
    QString RespData;
    QString RespDeputy;
    QString RespAgent;
    QString RespPrivacyOfficer;
    bool PcGroup = false;
    QString PcData;
    QString PcDeputy;
    QString PcAgent;
    QString PcPrivacyOfficer;
    // Read only: who wrote the section and when.
    QString Author;
    QDateTime DateCreated;
};

namespace ClientFiles {

// The longest text a field of the master data holds (the dialogs' limit); longer stored values
// are cut when read.
inline constexpr int TextMaxLength = 4096;

// The section of client.ini that holds a version: "CLIENT" + number.
QString ClientSection(int version);

// Reads the current version of the master data: the section CLIENT<"FILE"/"version">
// (version 1 when absent). A missing file gives empty data.
TClientData ReadClient(const TClientFolder& client);

// Writes client.ini of a new client: "FILE" with every stamp, then CLIENT1.
void CreateClientFile(const QString& clientFolder, const TClientData& data, const TFileMode& mode);
// The same with the moment used for every stamp, taken once by the caller for both files.
void CreateClientFile(const QString& clientFolder, const TClientData& data, const TFileMode& mode,
                      const QDateTime& now);

// Writes a new version of the master data: stamps the change and appends CLIENT<v+1>.
// Returns the new version.
int WriteClientVersion(const QString& clientFolder, const TClientData& data, const TFileMode& mode);
int WriteClientVersion(const QString& clientFolder, const TClientData& data, const TFileMode& mode,
                       const QDateTime& now);

// The selection lists of a new client, key and list text, in the order they are written.
const QList<QPair<QString, QString>>& InitialCategories();

// Writes categories.ini of a new client: "FILE" and "CATEGORIES" with the initial lists.
void CreateCategoriesFile(const QString& clientFolder, const TFileMode& mode);
void CreateCategoriesFile(const QString& clientFolder, const TFileMode& mode, const QDateTime& now);

// The initial list of a key; empty for keys without one.
QString InitialCategory(const QString& key);

// An activity editor's save of its lists: stamps "FILE", copies the current value of every key
// it replaces into "CATEGORIES-BACKUP" (for the keys in `initialWhenAbsent` a missing value is
// backed up as the key's initial list), then writes the new lists into "CATEGORIES".
void ReplaceCategories(const TClientFolder& client, const QList<QPair<QString, QString>>& lists,
                       const QStringList& initialWhenAbsent = QStringList());

} // namespace ClientFiles
