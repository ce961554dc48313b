#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Searching the activity grids: the cell test and the stepping from match to match. The grid
// is given as its row count and a function for the text a cell shows; rows count as the grid
// shows them, the column titles in row 0 and the data from row 1.
namespace SearchRules {

enum class TDirection { Whole, Down, Up }; // "gesamt", "nach unten", "nach oben"

struct TOptions {
    bool CaseSensitive = false; // "Groß- und Kleinschreibung"
    bool WholeWords = false;    // "Ganze Wörter suchen"
};

// A character that ends a word: codes below 33 (blank and control characters) and above 255.
// Letters, digits and punctuation up to code 255 belong to words.
bool IsSeparator(QChar c);

// Whether the cell text `cell` matches the search text `text`.
bool CellMatches(const QString& text, const QString& cell, const TOptions& options);

// A scope check box of the window and the grid column it searches.
struct TScope {
    QString Name;
    QString Caption;
    int Column;
};
// In the order the columns are tested.
const QVector<TScope>& Scopes();

struct TGrid {
    int RowCount = 0; // data rows
    // Puts the text of a cell into `text` (a search over many cells uses its room again).
    std::function<void(int row, int column, QString& text)> Cell;
    int SelectedRow = 0; // 0 when no data row is selected
};

enum class TOutcome {
    Found,         // select the row
    FoundSelected, // the row is selected already: tell so, then select it again
    Finished,      // no further match after at least one
    NotFound,      // no match since the last reset
};

struct TStep {
    TOutcome Outcome = TOutcome::NotFound;
    int Row = 0;
};

// Where the next step starts and how many matches were found since the last reset.
class TSearch
{
public:
    // One step from the current position in `direction`, testing `columns` in their order.
    // Without a match the position is reset for the direction.
    TStep Step(const QString& text, TDirection direction, const TOptions& options, const QVector<int>& columns,
               const TGrid& grid);
    // The reset after the last match: "gesamt" starts over before row 1, the other directions at
    // the selected row (`selectedRow`, 1 when no grid shows). The count stays.
    void Reset(TDirection direction, int selectedRow);
    // A new direction: reset, and the count starts anew.
    void ChangeDirection(TDirection direction, int selectedRow);
    // A new text or option: the count starts anew, the position stays.
    void ResetCount() { FSearchCount = 0; }

    int Pos() const { return FSearchPos; }
    int Count() const { return FSearchCount; }

private:
    int FSearchPos = 0;
    int FSearchCount = 0;
};

QString SelectedRowMessage(const QString& text);
QString FinishedMessage(const QString& text);
QString NotFoundMessage(const QString& text);

} // namespace SearchRules
