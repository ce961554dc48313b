#include "review/SearchRules.h"

namespace SearchRules {

namespace {
const QString Q = QStringLiteral("\"");
}

bool IsSeparator(QChar c)
{
    return c.unicode() < 33 || c.unicode() > 255;
}

namespace {

// `text` in lower case, in place. Up to U+00FF a character's lower case is one character, the
// same as the whole text's; beyond, the text's own conversion decides.
void toLower(QString& text)
{
    const int n = text.size();
    const QChar* from = text.constData();
    for (int i = 0; i < n; ++i) {
        if (from[i].unicode() > 0xFF) {
            text = text.toLower();
            return;
        }
    }
    QChar* to = text.data();
    for (int i = 0; i < n; ++i) {
        const ushort c = to[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                to[i] = QChar(ushort(c + 32));
        } else {
            to[i] = to[i].toLower();
        }
    }
}

// The cell test with the search text already in the case it is compared in (`t`); `c` is the
// cell's text in that case.
bool matches(const QString& t, const QString& c, bool wholeWords)
{
    if (t == c)
        return true;
    if (!wholeWords)
        return c.contains(t);
    // An empty text occurs everywhere and would never let the rest shrink.
    if (t.isEmpty())
        return false;
    // After an occurrence inside a word the search goes on in the rest, whose start then counts
    // like the start of the cell.
    QString rest = c;
    for (int p = rest.indexOf(t); p >= 0; p = rest.indexOf(t)) {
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

} // namespace

bool CellMatches(const QString& text, const QString& cell, const TOptions& options)
{
    if (options.CaseSensitive)
        return matches(text, cell, options.WholeWords);
    QString lowered = cell;
    toLower(lowered);
    return matches(text.toLower(), lowered, options.WholeWords);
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
    // The text in its case once; each cell into one buffer.
    const QString t = options.CaseSensitive ? text : text.toLower();
    QString cell;
    const auto rowMatches = [&](int row) {
        for (int column : columns) {
            grid.Cell(row, column, cell);
            if (!options.CaseSensitive)
                toLower(cell);
            if (matches(t, cell, options.WholeWords))
                return true;
        }
        return false;
    };
    int found = 0;
    if (direction == TDirection::Up) {
        for (int row = FSearchPos - 1; row >= 1 && !found; --row) {
            if (row <= grid.RowCount && rowMatches(row))
                found = row;
        }
    } else {
        for (int row = FSearchPos + 1; row <= grid.RowCount && !found; ++row) {
            if (rowMatches(row))
                found = row;
        }
    }
    if (found) {
        const TOutcome outcome = found == grid.SelectedRow ? TOutcome::FoundSelected : TOutcome::Found;
        ++FSearchCount;
        FSearchPos = found;
        return {outcome, found};
    }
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
