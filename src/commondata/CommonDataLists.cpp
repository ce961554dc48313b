/*
 * Reads sections of a client's record files into rows of text and sorts such rows. The two public
 * readers differ only in the file and the key list they pass to readSections, and the order of
 * that list is the order of the columns.
 */
#include "commondata/CommonDataLists.h"

#include "commondata/RecordFile.h"
#include "storage/Common.h"
#include "storage/ZelClasses.h"

#include <algorithm>

namespace CommonDataLists {
namespace {

QVector<TRow> readSections(const QString& path, const TFileMode& mode, const QStringList& keys)
{
    QVector<TRow> rows;
    const TConfigFile file = TConfigFile::ForReading(path, mode);
    for (const QString& section : RecordFile::Sections(file)) {
        TRow row;
        // A missing key still adds an empty text, so the later columns keep their index.
        for (const QString& key : keys)
            row << file.ReadString(section, key, QString());
        rows << row;
    }
    return rows;
}

} // namespace

QVector<TRow> Departments(const TClientFolder& client)
{
    return readSections(client.DepartmentsFile(), client.FileMode(),
                        {QStringLiteral("department"), QStringLiteral("resp_salutation"), QStringLiteral("resp_title"),
                         QStringLiteral("resp_firstname"), QStringLiteral("resp_lastname"), QStringLiteral("id")});
}

QVector<TRow> Subcontractors(const TClientFolder& client)
{
    return readSections(client.SubcontractorsFile(), client.FileMode(),
                        {QStringLiteral("subcontractor"), QStringLiteral("zip"), QStringLiteral("town"),
                         QStringLiteral("service"), QStringLiteral("id")});
}

void SortRows(QVector<TRow>& rows, int column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const TRow& a, const TRow& b) {
        // value() gives an empty text for a row without that column. The stable sort leaves rows
        // with equal texts in their previous order.
        return CompareTextAZ(a.value(column), b.value(column)) < 0;
    });
}

} // namespace CommonDataLists
