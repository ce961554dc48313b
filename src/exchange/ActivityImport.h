#pragma once

#include "activities/ActivityFiles.h"
#include "exchange/SheetReader.h"
#include "storage/ClientFolder.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Activities from a table: the tables of the export (src/export/ActivityTable.h describes their
// columns, which are matched by their headers) or a user's own, whose columns the user assigns.
// Every row becomes a new activity of one side with the editor's rules: required fields, the
// name field's characters and length, list entries as the lists take them, names unique among
// the active activities and the rows before. The import saves each accepted row as version 1 of
// a new activity through the session's save, as the editor does.
namespace ActivityImport {

// What a column can fill.
struct TField {
    QString Key;    // the record's field ("process_name", "risk_sev_a", ...)
    QString Header; // the column of the export that fills it
    bool Required = false;
};

// The fields of a side in the order of the export's columns.
const QVector<TField>& Fields(TActivitySide side);

// The first row that names at least one field's header: the header row (-1 for none).
int HeaderRow(const TSheet& sheet, TActivitySide side);

// Column per field (-1: none), matched by the export's headers (blanks and letter case
// ignored).
QVector<int> AutoMapping(const QStringList& headers, TActivitySide side);

// The side whose export's headers the row names best.
TActivitySide GuessSide(const TSheet& sheet);

struct TRowResult {
    int Row = 0; // 1-based, as a spreadsheet counts
    bool Accepted = false;
    QString Reason; // why refused
    TActivityRecord Record;
};

struct TCheckResult {
    QVector<TRowResult> Rows; // every data row that is not empty
    int Accepted() const;
    int Refused() const;
    // "n neue Tätigkeiten, m abgelehnt", then "Zeile k: reason" for every refused row.
    QString Summary() const;
};

// The dry run: every row after `headerRow` checked against the client's files as they are now.
// The records of later rows hold the entries that earlier rows add to the selection lists, so
// that saving them in order keeps every entry in categories.ini.
TCheckResult Check(const TClientFolder& client, TActivitySide side, const TSheet& sheet, int headerRow,
                   const QVector<int>& mapping);

// Saves the accepted rows in order, each under the next number, through `save` (the session's
// SaveActivity). Stops at the first failed save; returns the rows saved and sets `error`.
using TSave = std::function<ActivityFiles::TActivitySaveResult(TActivitySide, TSaveKind, int, const TActivityRecord&)>;
int Import(const TClientFolder& client, TActivitySide side, const TCheckResult& checked, const TSave& save,
           QString* error);

QString DoneMessage(int imported);

} // namespace ActivityImport
