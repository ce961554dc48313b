/*
 * Builds a client folder whose contents follow from the activity number alone, so each run works
 * on the same data. Make is the entry: it writes the lists, the client file and the attachments,
 * then both indexes, and last the files of each activity. The other functions compose the contents
 * or write text, and they are tied together by arithmetic: the ids an activity names are
 * remainders that fall into the lists Make writes. Whoever changes the length of a list has to
 * change the matching remainder in activity() as well.
 */
#pragma once

// The client the benchmarks work on: 1,000 activities (or as many as asked) on each side with their risk pictures,
// 20 departments, 10 subcontractors and three TOM attachments of some pages.

#include "activities/JpegFile.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace BenchClient {

constexpr int Activities = 1000;

// Creates the parent folder first, so the first file that Make writes also brings the client
// folder into being. An existing file is replaced.
inline void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    // With the byte-order mark, as the program writes its files: without it they read as Windows-1252.
    if (file.open(QIODevice::WriteOnly))
        file.write("\xEF\xBB\xBF" + text.toUtf8());
}

// Two versions for each activity: the first is a stub with the name "alt", the second holds the
// full set of values. `resp` chooses the fields that differ between the two sides.
inline QString activity(int n, bool resp)
{
    QString text = QStringLiteral("[FILE]\nversion=2\nrevision=1\n\n[VERSION1]\nprocess_id=%1\nprocess_name=alt\n\n"
                                  "[VERSION2]\nauthor=erste\ncreated=01.02.2026 10:00:00\nprocess_id=%1\n"
                                  "process_name=Verarbeitungstätigkeit Nr. %1\nprocess_start=15.01.2026 08:00:00\n"
                                  "process_changed=01.02.2026 10:00:00\n")
                       .arg(n);
    if (resp) {
        // Two different departments out of 1 to 20: activity 1 names 2 and 9, activity 13 names 14
        // and 1. They cannot coincide, because the offset of 7 is no multiple of 20.
        text += QStringLiteral("responsible=%1|%2|\npurpose=Zweck der Verarbeitung %1|chr:#13||chr:#10|zweite Zeile\n"
                               "profiling=0\nscoring=1\nmethod=Verfahren mit Portal\n"
                               "processing_law=Art. 6 Abs. 1 lit. b DS-GVO|Art. 88 DS-GVO, § 26 BDSG|\n"
                               "reci_internal=Buchhaltung;x;x;;|Personal;x;x;x;|\nreci_external=Steuerberater;x;;;|\n")
                    .arg(n % 20 + 1)
                    .arg((n + 7) % 20 + 1);
    } else {
        // On this side `responsible` is the customer's address as text and `purpose` is a list,
        // the reverse of the branch above. The two subcontractors lie in 1 to 10: activity 1 names
        // 2 and 5, activity 7 names 8 and 1.
        text += QStringLiteral(
                    "responsible=Kunde %1 AG|chr:#13||chr:#10|Kundenweg 1\npurpose=Lohnabrechnung|Datensicherung|\n"
                    "subcontractors=%2|%3|\n")
                    .arg(n)
                    .arg(n % 10 + 1)
                    .arg((n + 3) % 10 + 1);
    }
    // The total risk runs through 0 to 3 with the number: activity 3 gets 3, activity 4 gets 0.
    text += QStringLiteral(
                "victims=Mitarbeiter|Bewerber|Kunden|\ncat_normal=Bankverbindungen|Adressdaten|\n"
                "cat_special=Gesundheitsdaten|\ntransfer=1\ntransfer_desc=Dienstleister in der Schweiz\n"
                "transfer_reci=Lohn AG, Zürich\ntransfer_reason=Auslagerung\ntransfer_law=Angemessenheitsbeschluss|\n"
                "transfer_law_4911=0\ntransfer_law_4912=1\ntransfer_waranties=Standardvertragsklauseln\n"
                "del_deadline=10 Jahre nach Ablauf des Kalenderjahres|\n"
                "software=DATEV;x;x;;;x;;|Excel;x;x;x;;x;;|\nrisk_total=%1\ntoms=VA DATENSICHERUNG|VA ZUTRITT|\n")
                .arg(n % 4);
    return text;
}

// Lists the numbers 1 to `activities`, so it must be called with the count for which Make writes
// files. The agent is filled only on the other side, with the customer's name that activity() uses
// there.
inline QString index(bool resp, int activities = Activities)
{
    QString text = QStringLiteral("[FILE]\nversion=1\nids=%1\n").arg(activities);
    for (int n = 1; n <= activities; ++n) {
        text += QStringLiteral(
                    "\n[%1]\nstate=active\nid=%1\nprocess=Verarbeitungstätigkeit Nr. %1\nagent=%2\n"
                    "purpose=Zweck %1\nvictims=Mitarbeiter, Bewerber, Kunden\n"
                    "cat=Bankverbindungen, Adressdaten, Gesundheitsdaten\nreci=Buchhaltung, Personal\n"
                    "transfer=Dienstleister in der Schweiz\ndel=10 Jahre\ntom=VA DATENSICHERUNG, VA ZUTRITT\n")
                    .arg(n)
                    .arg(resp ? QString() : QStringLiteral("Kunde %1 AG").arg(n));
    }
    return text;
}

// A TOM attachment of some pages as the wizard makes them: headings, measures, bullets.
inline QByteArray attachment(const QString& title)
{
    // The title goes in as Latin-1 without RTF escapes, so it should hold no backslashes or
    // braces. Umlauts in the fixed text are written as hex escapes of code page 1252, which the
    // header declares.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\n"
                     "\\pard\\qc\\b\\i\\ul\\fs20 ANLAGE "
                     + title.toUpper().toLatin1() + "\\b0\\i0\\ulnone\\par\n\\pard\\par\n";
    // Six chapters of 25 measures make 150 lines of text.
    for (int chapter = 1; chapter <= 6; ++chapter) {
        rtf += "\\pard\\b\\fs18 " + QByteArray::number(chapter) + ". Kapitel\\b0\\par\n\\fs16 ";
        for (int measure = 1; measure <= 25; ++measure)
            rtf += "\\'95 Ma\\'dfnahme " + QByteArray::number(measure) + " mit einer l\\'e4ngeren Beschreibung\\par\n";
    }
    return rtf + "}\n";
}

// Files of the same name are overwritten, but nothing is deleted: after a call with fewer
// activities in the same folder, the files with higher numbers remain. An empty folder gives a
// clean count.
inline void Make(const QString& folder, int activities = Activities)
{
    QString departments = QStringLiteral("[FILE]\nversion=1\nids=20\n");
    // The ids must cover 1 to 20, the range of n % 20 + 1 in activity().
    for (int id = 1; id <= 20; ++id) {
        departments += QStringLiteral(
                           "\n[Abteilung %1-Erika-Muster]\nid=%1\ndepartment=Abteilung %1\nresp_salutation=Frau\n"
                           "resp_title=Dr.\nresp_firstname=Erika\nresp_lastname=Muster\n")
                           .arg(id);
    }
    writeText(folder + QStringLiteral("/departments.ini"), departments);
    QString subcontractors = QStringLiteral("[FILE]\nversion=1\nids=10\n");
    // Likewise 1 to 10, for the subcontractors of the activities.
    for (int id = 1; id <= 10; ++id) {
        subcontractors += QStringLiteral(
                              "\n[Dienstleister %1-]\nid=%1\nsubcontractor=Dienstleister %1 GmbH\n"
                              "street=Weg %1\nzip=10115\ntown=Berlin\ncountry=Deutschland\nservice=Hosting\n")
                              .arg(id);
    }
    writeText(folder + QStringLiteral("/subcontractors.ini"), subcontractors);
    writeText(folder + QStringLiteral("/client.ini"),
              QStringLiteral("[FILE]\nversion=1\n\n[CLIENT1]\nresp_group=1\nresp_data=Muster GmbH|chr:#13||chr:#10|"
                             "Hauptstraße 1\npc_data=Muster GmbH\n"));
    // The toms lines of the activities name the first two; AV_Kunden is present without being
    // named by any of them.
    for (const QString& name :
         {QStringLiteral("VA_Datensicherung"), QStringLiteral("VA_Zutritt"), QStringLiteral("AV_Kunden")}) {
        QDir().mkpath(folder + QStringLiteral("/TOM"));
        QFile file(folder + QStringLiteral("/TOM/") + name + QStringLiteral(".rtf"));
        // Without its first three characters the name serves as the title: "VA_Zutritt" gives the
        // heading "ANLAGE ZUTRITT".
        if (file.open(QIODevice::WriteOnly))
            file.write(attachment(name.mid(3)));
    }
    writeText(folder + QStringLiteral("/PROCS/vaindex.ini"), index(true, activities));
    writeText(folder + QStringLiteral("/PROCS/avindex.ini"), index(false, activities));
    // A stand-in for the risk matrix of the size the editor saves.
    QImage picture(433, 322, QImage::Format_RGB32);
    picture.fill(QColor(255, 192, 0));
    QString error;
    // The numbers run as in the indexes above, so each entry has its file on both sides. All
    // activities share the one picture drawn before the loop.
    for (int n = 1; n <= activities; ++n) {
        writeText(folder + QStringLiteral("/PROCS/va%1.ini").arg(n), activity(n, true));
        writeText(folder + QStringLiteral("/PROCS/av%1.ini").arg(n), activity(n, false));
        JpegFile::Write(folder + QStringLiteral("/PROCS/IMG/va-risk%1.jpg").arg(n), picture, 90, TWriteGuard(), &error);
    }
}

} // namespace BenchClient
