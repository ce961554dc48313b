#pragma once

#include "reports/PrintTypes.h"
#include "storage/ClientFolder.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class TConfigFile;

// The record as it stood at an earlier moment ("Verzeichnis zum Stichtag"): which index entries
// belong to it and which version of a versioned file is printed. A run without one prints the
// record as it is now.
class IRecordVersions
{
public:
    virtual ~IRecordVersions() = default;
    // The day the record shows; the cover sheets name it ("Stand:").
    virtual QDate AsOf() const = 0;
    // Whether index entry `entry` of `side` belongs to the record.
    virtual bool InRecord(TActivitySide side, const TConfigFile& index, int entry) const = 0;
    // The version to print of an activity file (section "VERSION<n>") or of client.ini
    // ("CLIENT<n>"), given the latest; 0 prints no sheet.
    virtual int ActivityVersion(const TConfigFile& file, int latest) const = 0;
    virtual int ClientVersion(const TConfigFile& file, int latest) const = 0;
};

// The client files one run reads, each opened once and only for reading.
class TReportFiles
{
public:
    explicit TReportFiles(const TFileMode& mode);
    ~TReportFiles();
    TReportFiles(const TReportFiles&) = delete;
    TReportFiles& operator=(const TReportFiles&) = delete;

    // The file, read on the first request; a missing file reads as empty. Throws EFileError
    // when it is there but cannot be read.
    const TConfigFile& Read(const QString& path);
    // Whether a file of that name is there (a folder of that name is no file).
    static bool Exists(const QString& path);
    int OpenedCount() const { return int(FFiles.size()); }

private:
    TFileMode FMode;
    std::map<QString, std::unique_ptr<TConfigFile>> FFiles;
};

// What every section builder is given: the client, the side the page showing stands for, the
// contact options of the run, the stop flag and the pending-events hook.
class TReportContext
{
public:
    TReportContext(const TClientFolder& folder, TSheduleType side);

    const TClientFolder& Folder() const { return FFolder; }
    TSheduleType Side() const { return FSide; }

    // Contact names in every department listing of the document.
    bool DepartmentContacts = false;
    // Addresses in the subcontractor listings of processor activities.
    bool SubcontractorContacts = false;
    // The moment of the run: the date "Erstellt:" and missing dates of activities.
    QDateTime Now;
    // The application title: the generator named in the HTML of the TOM attachments.
    QString Application;

    // The user asked to stop: the builders end their loops early.
    std::function<bool()> StopRequested;
    // Lets the user interface react inside long loops; null without one.
    std::function<void()> PendingEvents;

    // An attachment that cannot be printed ends its section, and the run goes on; the message
    // says which file and why. Null: nobody is told.
    std::function<void(const QString& message)> OnAttachmentFailure;

    // The record as of a date; null: as it is now.
    std::shared_ptr<const IRecordVersions> Versions;
    bool InRecord(TActivitySide side, const TConfigFile& index, int entry) const;
    int ActivityVersion(const TConfigFile& file, int latest) const
    {
        return Versions ? Versions->ActivityVersion(file, latest) : latest;
    }
    int ClientVersion(const TConfigFile& file, int latest) const
    {
        return Versions ? Versions->ClientVersion(file, latest) : latest;
    }

    bool Stopped() const { return StopRequested && StopRequested(); }
    void ProcessEvents() const
    {
        if (PendingEvents)
            PendingEvents();
    }

    TReportFiles& Files() { return *FFiles; }

private:
    TClientFolder FFolder;
    TSheduleType FSide;
    std::shared_ptr<TReportFiles> FFiles;
};
