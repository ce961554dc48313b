/*
 * Lists the clients of a data folder as a table with the number of active activities on each side
 * and the date of the last change. RunClients opens the session, drops the names of staging
 * folders, gathers one row per client and prints only when the rows are complete, because the
 * column widths depend on the longest cell. A client that cannot be read gets a row of question
 * marks and turns the exit status into exError, but the others are still listed.
 */
#include "cli/Commands.h"

#include "activities/ActivityIndex.h"
#include "backup/RestoreStaging.h"
#include "cli/CliSession.h"
#include "exchange/ExchangeStaging.h"
#include "storage/DataFolder.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>

namespace Cli {

namespace {

// The cells are text, so that "?" and "-" fit where a number or date is not known and the headings
// can be the first row.
struct TRow {
    QString Name;
    QString Resp;
    QString Processor;
    QString Changed;
};

int activeCount(const TClientFolder& client, TActivitySide side)
{
    int count = 0;
    for (const ActivityIndex::TActivityEntry& entry : ActivityIndex::Read(client, side).Entries)
        count += entry.CountsAsActive() ? 1 : 0;
    return count;
}

// The newest stamp of the client's versioned files ("date_edited", else "date_created"). The TOM
// attachments carry none, and the time of their files changes with every copy and restore.
QDateTime lastChange(const TClientFolder& client)
{
    // Stays invalid when no file gives a date; the table then shows "-".
    QDateTime last;
    const auto take = [&last](const QDateTime& moment) {
        if (moment.isValid() && (!last.isValid() || moment > last))
            last = moment;
    };
    const QString section = QString::fromLatin1(Stamps::Section);
    for (const QString& path :
         {client.ClientFile(), client.CategoriesFile(), client.DepartmentsFile(), client.SubcontractorsFile(),
          client.IndexFile(sideResp), client.IndexFile(sideProcessor)}) {
        if (!QFileInfo(path).isFile())
            continue;
        const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
        // The order matters: the first valid date ends the loop for this file, and a "date_edited"
        // that is missing or damaged leads on to "date_created".
        for (const QString& key : {QStringLiteral("date_edited"), QStringLiteral("date_created")}) {
            try {
                const QDateTime moment = file.ReadDate(section, key, QDateTime());
                if (moment.isValid()) {
                    take(moment);
                    break;
                }
            } catch (const EConvertError&) {
                // "vellox-cli pruefen" names it; the date is not known.
            }
        }
    }
    return last;
}

// Only widens: a text longer than width is left whole.
QString padded(const QString& text, int width, bool right)
{
    return right ? text.rightJustified(width) : text.leftJustified(width);
}

} // namespace

int RunClients(const TArguments& arguments, const TContext&, const TConsole& console)
{
    const TSession session = OpenSession(arguments, console);
    QStringList refused;
    QStringList names = DataFolder::EnumerateClients(session.DataFolder, &refused);
    // What interrupted imports and restores of earlier versions left is no client.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& name) {
                                   return ExchangeStaging::IsStagingName(name)
                                          || RestoreStaging::IsWorkingFolderName(name);
                               }),
                names.end());
    if (!refused.isEmpty())
        console.Err(DataFolder::RefusedClientsMessage(refused));
    if (names.isEmpty()) {
        console.Out(QStringLiteral("Kein Mandant angelegt"));
        return exOk;
    }
    int status = exOk;
    QVector<TRow> rows{{QStringLiteral("Mandant"), QStringLiteral("Verantwortlicher"),
                        QStringLiteral("Auftragsverarbeiter"), QStringLiteral("Letzte Änderung")}};
    for (const QString& name : names) {
        // This stands outside the try, so an EExit from Client ends the command instead of giving
        // a row.
        const TClientFolder client = session.Client(name);
        try {
            const QDateTime changed = lastChange(client);
            rows.append(
                {name, QString::number(activeCount(client, sideResp)),
                 QString::number(activeCount(client, sideProcessor)),
                 changed.isValid() ? changed.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QStringLiteral("-")});
        } catch (const EVelloxError& e) {
            // The cells are worked out before append is called, so the failed client has left no
            // partial row behind.
            rows.append({name, QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")});
            console.Err(QStringLiteral("Der Mandant \"%1\" kann nicht gelesen werden: %2").arg(name, e.Message()));
            status = exError;
        }
    }
    int widths[4] = {0, 0, 0, 0};
    for (const TRow& row : rows) {
        const QString* cells[4] = {&row.Name, &row.Resp, &row.Processor, &row.Changed};
        // The cast gives std::max two arguments of the same type. The heading row takes part, so a
        // column is never narrower than its heading.
        for (int i = 0; i < 4; ++i)
            widths[i] = std::max(widths[i], int(cells[i]->size()));
    }
    for (const TRow& row : rows) {
        // Counts are set to the right. The last column is not padded, which keeps trailing blanks
        // off the lines.
        console.Out(padded(row.Name, widths[0], false) + QStringLiteral("  ") + padded(row.Resp, widths[1], true)
                    + QStringLiteral("  ") + padded(row.Processor, widths[2], true) + QStringLiteral("  ")
                    + row.Changed);
    }
    return status;
}

} // namespace Cli
