/*
 * Finds the next grid row that matches a search text. TSearch::Step moves row by row from the
 * stored position and tests the chosen columns with CellMatches, which handles case and whole
 * words. A match becomes the new position, so repeated calls walk from match to match; a miss
 * resets the position. The match count survives that reset and decides whether a miss is reported
 * as the end of the search or as nothing found, so callers must restart the count when the text or
 * options change.
 */
#include "review/SearchRules.h"

namespace SearchRules {

namespace {
const QString Q = QStringLiteral("\"");
}

bool IsSeparator(QChar c)
{
    return c.unicode() < 33 || c.unicode() > 255;
}

bool CellMatches(const QString& text, const QString& cell, const TOptions& options)
{
    const QString t = options.CaseSensitive ? text : text.toLower();
    const QString c = options.CaseSensitive ? cell : cell.toLower();
    if (t == c)
        return true;
    // An empty text is contained in every cell, so without whole words it matches everything.
    if (!options.WholeWords)
        return c.contains(t);
    // An empty text occurs everywhere and would never let the rest shrink.
    if (t.isEmpty())
        return false;
    // After an occurrence inside a word the search goes on in the rest, whose start then counts
    // like the start of the cell.
    QString rest = c;
    // Searching "amt" in "bauamt amt": the first hit at 3 follows "u" and fails, the rest becomes
    // " amt", and the hit there follows a blank and ends the rest, so the cell matches.
    for (int p = rest.indexOf(t); p >= 0; p = rest.indexOf(t)) {
        // Can only hold after at least one cut, since equality with the full cell was handled
        // above.
        if (rest == t)
            return true;
        const int end = p + t.size();
        const bool endsRest = end == rest.size();
        const bool separatorBefore = p > 0 && IsSeparator(rest[p - 1]);
        const bool separatorAfter = !endsRest && IsSeparator(rest[end]);
        if (p == 0 && separatorAfter)
            return true;
        if (endsRest && separatorBefore)
            return true;
        if ((p == 0 || separatorBefore) && separatorAfter)
            return true;
        rest = rest.mid(end);
    }
    return false;
}

const QVector<TScope>& Scopes()
{
    static const QVector<TScope> scopes{
        {QStringLiteral("chbSearchProcess"), QStringLiteral("Verarbeitung"), 1},
        {QStringLiteral("chbSearchAgent"), QStringLiteral("Gemeinsam Verantwortliche"), 2},
        {QStringLiteral("chbSearchPurpose"), QStringLiteral("Zweck"), 3},
        {QStringLiteral("chbSearchVictims"), QStringLiteral("Betroffenengruppe"), 4},
        {QStringLiteral("chbSearchCat"), QStringLiteral("Datenkategorien"), 5},
        {QStringLiteral("chbSearchReci"), QStringLiteral("Empfänger"), 6},
        {QStringLiteral("chbSearchTransfer"), QStringLiteral("Export Drittstaaten"), 7},
        {QStringLiteral("chbSearchDel"), QStringLiteral("Löschfrist"), 8},
        {QStringLiteral("chbSearchTom"), QStringLiteral("TOM Anlage"), 9},
    };
    return scopes;
}

TStep TSearch::Step(const QString& text, TDirection direction, const TOptions& options, const QVector<int>& columns,
                    const TGrid& grid)
{
    const auto matches = [&](int row) {
        const QStringList cells = grid.Cells(row);
        for (int column : columns) {
            // value() yields an empty string for a column the row lacks, so short rows are
            // harmless.
            if (CellMatches(text, cells.value(column), options))
                return true;
        }
        return false;
    };
    int found = 0;
    if (direction == TDirection::Up) {
        for (int row = FSearchPos - 1; row >= 1 && !found; --row) {
            // The grid may have shrunk since the last match. With position 10 and 5 rows, rows 9
            // to 6 are skipped without asking Cells for them.
            if (row <= grid.RowCount && matches(row))
                found = row;
        }
    } else {
        for (int row = FSearchPos + 1; row <= grid.RowCount && !found; ++row) {
            if (matches(row))
                found = row;
        }
    }
    if (found) {
        const TOutcome outcome = found == grid.SelectedRow ? TOutcome::FoundSelected : TOutcome::Found;
        ++FSearchCount;
        FSearchPos = found;
        return {outcome, found};
    }
    // Must be chosen from the count of earlier matches; Reset() leaves that count alone, so a
    // further miss still reports Finished.
    const TOutcome outcome = FSearchCount > 0 ? TOutcome::Finished : TOutcome::NotFound;
    Reset(direction, grid.SelectedRow);
    return {outcome, 0};
}

void TSearch::Reset(TDirection direction, int selectedRow)
{
    // Step() begins beside this position, so the selected row itself is not tested first; 0 makes
    // the next downward step begin at row 1.
    FSearchPos = direction == TDirection::Whole ? 0 : selectedRow;
}

void TSearch::ChangeDirection(TDirection direction, int selectedRow)
{
    Reset(direction, selectedRow);
    FSearchCount = 0;
}

QString SelectedRowMessage(const QString& text)
{
    return Q + text + Q + QStringLiteral(" befindet sich in der aktuell markieren Zeile!");
}

QString FinishedMessage(const QString& text)
{
    return QStringLiteral("Suche nach ") + Q + text + Q + QStringLiteral(" beendet!");
}

QString NotFoundMessage(const QString& text)
{
    return Q + text + Q + QStringLiteral(" nicht gefunden!");
}

} // namespace SearchRules
