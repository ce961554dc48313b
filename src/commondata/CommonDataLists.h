#pragma once

#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The three lists of the common-data page, read from the client's files.
namespace CommonDataLists {

// One list row: the caption first, then the sub-items.
using TRow = QStringList;

// "departments.ini": every section except "FILE": "department", "resp_salutation",
// "resp_title", "resp_firstname", "resp_lastname", "id".
QVector<TRow> Departments(const TClientFolder& client);
// "subcontractors.ini": every section except "FILE": "subcontractor", "zip", "town",
// "service", "id".
QVector<TRow> Subcontractors(const TClientFolder& client);

// Ascending by the given column, comparing with A-Z case ignored.
void SortRows(QVector<TRow>& rows, int column);

} // namespace CommonDataLists
