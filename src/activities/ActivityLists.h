#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The editors' tick lists as plain data, and the two text forms in which they are stored:
//   list text form   "Kunden|Mitarbeiter|", "Buchhaltung;x;x;;|" (ticked entries, flags)
//   index-list form  "Kunden, Mitarbeiter" (ticked captions only)

// One row of a list. Column 0 is the caption, column n (n >= 1) is Columns[n - 1]: the flags
// ("x" or empty) of a flagged list, or the further texts of a department or subcontractor row.
struct TListEntry {
    QString Caption;
    QStringList Columns;
    bool Checked = false;
};

struct TCheckList {
    int FlagCount = 0; // flag columns after the caption
    QVector<TListEntry> Items;
};

namespace ActivityLists {
inline const QString EntrySeparator = QStringLiteral("|");
inline const QString FlagSeparator = QStringLiteral(";");
inline const QString IndexSeparator = QStringLiteral(", ");
inline const QString FlagSet = QStringLiteral("x");
// Flags of the recipient lists: read, change, delete; of the software list also individual,
// standard and cloud.
inline constexpr int RecipientFlags = 3;
inline constexpr int SoftwareFlags = 6;
// The number column of the department list (department, salutation, title, first name,
// last name, number) and of the subcontractor list (name, zip, town, service, id).
inline constexpr int DepartmentIdColumn = 5;
inline constexpr int SubcontractorIdColumn = 4;

// The text of a column, empty when the row has no such column.
QString ColumnText(const TListEntry& entry, int column);
} // namespace ActivityLists

// The ticked entries: with `captionsOnly` false each as caption, then flagSeparator + flag for
// every flag column and one more flagSeparator when the list has flags, then entrySeparator;
// with `captionsOnly` true the captions joined by entrySeparator, nothing at the end.
QString GetListViewCheckedData(const TCheckList& list, bool captionsOnly, const QString& entrySeparator,
                               const QString& flagSeparator);

// The captions of all entries, ticked or not, each followed by `separator`.
QString GetListViewCaptionData(const TCheckList& list, const QString& separator);

// The texts of `column` of the ticked rows, each followed by `separator`.
QString GetResponsibleId(const TCheckList& list, int column, const QString& separator);

// The non-empty texts in order, joined by `separator`.
QString ConcatStrings(const QStringList& texts, const QString& separator);

// Ticks the entries of a stored list text: a known caption is ticked and takes the stored flags
// as far as both reach; an unknown one is appended, ticked, its missing flags empty. Text after
// the last entry separator is dropped; each entry is cut to 255 characters.
void LoadCheckedData(const QString& stored, TCheckList& list, const QString& entrySeparator,
                     const QString& flagSeparator);

// Ticks the first row whose `column` equals each stored number; unknown numbers are skipped.
void CheckById(const QString& stored, TCheckList& list, int column, const QString& separator);
