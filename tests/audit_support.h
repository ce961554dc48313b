/*
 * Builds one client on disk inside a data folder fixture, with a history that tests can check
 * against. The constructor of TAuditClient plays that history forward from 05.01. to 20.03.2026:
 * the record builders supply the contents, while Save and Delete first fix the clock at a given
 * moment and then write as a given user. Later steps rest on earlier ones, since an edit or a
 * deletion names the number of an activity saved before. The fixed clock is state shared beyond
 * the object, so the constructor passes it a null moment at the end.
 */
#pragma once

// Shared by the audit suites: a client whose activities have several versions on known dates,
// made through the program's own saves with the clock set.

#include "activities/ActivityFiles.h"
#include "activities/ActivityIndex.h"
#include "commondata/DepartmentFiles.h"
#include "platform/Clock.h"
#include "storage/ClientFiles.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"
#include "support/DataFolderFixture.h"

#include <QtTest>

#include <memory>

namespace AuditSupport {

// Serves both as the folder name below the data folder and as the client's name in its master
// data. MasterData() spells the name out again in the address, so change the two together.
inline const QString ClientName = QStringLiteral("Audit GmbH");
inline const QString Application = QStringLiteral("DS-GVO - Vellox Verarbeitungverzeichnis");
inline const QString Version = QStringLiteral("1.3.0.131");

// The year is 2026 throughout and the time is local: At(3, 15) is 15.03.2026, 09:00. A day the
// month lacks, as in At(2, 30), gives an invalid moment.
inline QDateTime At(int month, int day, int hour = 9, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

// Each item gets the same flags. flagCount is not compared with them, so callers keep the two in
// step: 3 goes with three strings, 6 with six.
inline TCheckList Ticked(const QStringList& captions, int flagCount = 0, const QStringList& flags = {})
{
    TCheckList list;
    list.FlagCount = flagCount;
    for (const QString& caption : captions)
        list.Items.append({caption, flags, true});
    return list;
}

// An activity that the completeness check finds complete.
inline TActivityRecord Complete(const QString& name)
{
    TActivityRecord r;
    r.ProcessName = name;
    // Both dates stay at 10.01. whatever the moment of the save: Nr. 5, saved on 05.03., still
    // carries 10.01.
    r.ProcessStart = At(1, 10);
    r.ProcessChanged = At(1, 10);
    r.Responsible = QStringLiteral("1|");
    r.Purpose = QStringLiteral("Zweck: ") + name;
    r.ProcessingLaw = Ticked({QStringLiteral("Art. 6 Abs. 1 lit. b DS-GVO")});
    r.Victims = Ticked({QStringLiteral("Mitarbeiter"), QStringLiteral("Auszubildende")});
    r.CatNormal = Ticked({QStringLiteral("Adressdaten")});
    r.ReciInternal = Ticked({QStringLiteral("Personal")}, 3, {QStringLiteral("x"), QStringLiteral("x"), QString()});
    r.ReciExternal = Ticked({QStringLiteral("Steuerberater")}, 3, {QStringLiteral("x"), QString(), QString()});
    r.DelDeadline = Ticked({QStringLiteral("nach Ablauf von 10 Jahren")});
    r.Software = Ticked({QStringLiteral("DATEV")}, 6,
                        {QStringLiteral("x"), QStringLiteral("x"), QString(), QString(), QStringLiteral("x"),
                         QString()});
    // Only the first rating pair is filled, and the total is set by hand beside it, not worked out
    // from 90 and 60.
    r.RiskSev[0] = 90;
    r.RiskProhab[0] = 60;
    r.RiskTotal = rskMedium;
    // Matches the attachment VA_Datensicherung.rtf that the constructor writes: the file name in
    // capitals, with a space for the underscore and without the ending.
    r.Toms = Ticked({QStringLiteral("VA DATENSICHERUNG")});
    return r;
}

// Both address fields and both officer fields get equal values, so the results of two calls differ
// in the officer alone.
inline TClientData MasterData(const QString& officer)
{
    TClientData data;
    data.Client = ClientName;
    data.RespData = QStringLiteral("Audit GmbH\r\nHauptstraße 1\r\n12345 Musterstadt");
    data.RespPrivacyOfficer = officer;
    data.PcData = data.RespData;
    data.PcPrivacyOfficer = officer;
    return data;
}

// The client of the audit suites, its files written at these moments:
//   05.01. client.ini (version 1), departments 1 "Personal" and 2 "Buchhaltung", TOM attachment
//   10.01. Nr. 1 "Lohnabrechnung" version 1; 11.01. Nr. 2 "Altverfahren"; 12.01. Nr. 3 "Bewerbermanagement";
//   15.01. Nr. 4 "Videoüberwachung" (no risk assessment, no deletion period: incomplete)
//   01.02. Nr. 1 version 2 (purpose)
//   02.03. client.ini version 2 (new data protection officer)
//   05.03. Nr. 5 "Newsletter"; 10.03. Nr. 3 deleted; 15.03. Nr. 1 version 3 (purpose, data
//          subjects, rights of the internal recipient)
//   Nr. 2 is deleted without a date, as deletions were before the index kept one.
class TAuditClient
{
public:
    TAuditClient()
        : FFolder(std::make_unique<DataFolderFixture>())
    {
        FClient = TClientFolder(TStoreContext(), FFolder->Path(), ClientName, false);
        QDir().mkpath(FClient.Path());
        ClientFiles::CreateClientFile(FClient.Path(),
                                      MasterData(QStringLiteral("Dr. Daten Schutz\r\nds@audit.example")),
                                      FClient.FileMode(), At(1, 5));
        for (const char* name : {"Personal", "Buchhaltung"}) {
            DepartmentFiles::TDepartment d;
            d.Department = QString::fromLatin1(name);
            d.FirstName = QStringLiteral("Erika");
            d.LastName = QStringLiteral("Muster");
            DepartmentFiles::Add(FClient, d, At(1, 5));
        }
        FFolder->WriteFile(ClientName + QStringLiteral("/TOM/VA_Datensicherung.rtf"),
                           "{\\rtf1\\ansi Sicherung jede Nacht.\\par}");

        Save(1, skNew, Lohn(1), At(1, 10), QStringLiteral("erste"));
        Save(2, skNew, Complete(QStringLiteral("Altverfahren")), At(1, 11), QStringLiteral("erste"));
        Save(3, skNew, Complete(QStringLiteral("Bewerbermanagement")), At(1, 12), QStringLiteral("erste"));
        TActivityRecord video = Complete(QStringLiteral("Videoüberwachung"));
        // Takes back what Complete() filled in, which makes Nr. 4 incomplete. RiskTotal keeps
        // rskMedium; only the single ratings return to their start values.
        video.DelDeadline = TCheckList();
        video.RiskSev = RiskCriteria::StartRatings();
        video.RiskProhab = RiskCriteria::StartRatings();
        Save(4, skNew, video, At(1, 15), QStringLiteral("erste"));
        Save(1, skEdited, Lohn(2), At(2, 1), QStringLiteral("erste"));
        // The moment is passed as an argument here instead of through the clock, and the user
        // comes in only through the file mode of As().
        ClientFiles::WriteClientVersion(FClient.Path(), MasterData(QStringLiteral("Dr. Neu\r\nds-neu@audit.example")),
                                        As(QStringLiteral("erste")).FileMode(), At(3, 2));
        Save(5, skNew, Complete(QStringLiteral("Newsletter")), At(3, 5), QStringLiteral("zweite"));
        Delete(3, At(3, 10), QStringLiteral("zweite"));
        Save(1, skEdited, Lohn(3), At(3, 15), QStringLiteral("zweite"));
        Delete(2, At(3, 20), QStringLiteral("zweite"));
        // Must follow the deletion of Nr. 2, because it removes the date and author keys from an
        // entry already marked as deleted.
        ForgetDeletionDate(2);
        // Save and Delete leave the clock fixed, last at 20.03.; without this line that moment
        // would outlive the constructor.
        Clock::SetFixed(QDateTime());
    }

    // The three versions of Nr. 1.
    static TActivityRecord Lohn(int version)
    {
        TActivityRecord r = Complete(QStringLiteral("Lohnabrechnung"));
        // Versions 2 and 3 both take the longer text, and version 3 then replaces it below.
        // Version 2 therefore differs from version 1 in the purpose alone and keeps 10.01. as its
        // change date.
        r.Purpose = version == 1 ? QStringLiteral("Löhne") : QStringLiteral("Löhne und Gehälter");
        if (version == 3) {
            r.Purpose = QStringLiteral("Löhne, Gehälter und Reisekosten");
            // One data subject goes and one comes: "Auszubildende" gives way to "Praktikanten",
            // while "Mitarbeiter" stays. For the internal recipient only the third flag changes,
            // from empty to "x".
            r.Victims = Ticked({QStringLiteral("Mitarbeiter"), QStringLiteral("Praktikanten")});
            r.ReciInternal = Ticked({QStringLiteral("Personal")}, 3,
                                    {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")});
            r.ProcessChanged = At(3, 15);
        }
        return r;
    }

    void Save(int number, TSaveKind kind, const TActivityRecord& record, const QDateTime& moment, const QString& user,
              TActivitySide side = sideResp)
    {
        // SaveActivity is given no moment, so the clock has to be set before the call. It stays
        // fixed afterwards.
        Clock::SetFixed(moment);
        const ActivityFiles::TActivitySaveResult saved = ActivityFiles::SaveActivity(As(user), side, kind, number,
                                                                                     record);
        // Ends the test program at once, since later steps and the suites count on each version
        // being there.
        if (!saved.Saved)
            qFatal("fixture: activity %d not saved: %s", number, qPrintable(saved.Message));
    }

    void Delete(int number, const QDateTime& moment, const QString& user, TActivitySide side = sideResp)
    {
        Clock::SetFixed(moment);
        ActivityIndex::MarkDeleted(As(user), side, number);
    }

    // An index written before deletions were dated.
    void ForgetDeletionDate(int number, TActivitySide side = sideResp)
    {
        // The entry is addressed by the activity's number as plain text, "2" for Nr. 2. Only these
        // two keys are removed.
        TConfigFile index(FClient.IndexFile(side), FClient.FileMode());
        index.DeleteKey(QString::number(number), ActivityIndex::DeletedDateKey);
        index.DeleteKey(QString::number(number), ActivityIndex::DeletedAuthorKey);
    }

    // The client as `user` writes it: the stamps name that user.
    TClientFolder As(const QString& user) const
    {
        // Makes a new folder object for the same path on each call; FClient keeps the default
        // store context, with no login name set here.
        TStoreContext store;
        store.LoginName = user;
        return TClientFolder(store, FFolder->Path(), ClientName, false);
    }

    const TClientFolder& Client() const { return FClient; }
    const DataFolderFixture& Folder() const { return *FFolder; }

private:
    // Declared before FClient and so destroyed after it: the data folder fixture outlives the
    // client object that points into it.
    std::unique_ptr<DataFolderFixture> FFolder;
    TClientFolder FClient;
};

} // namespace AuditSupport
