#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The small rendering helpers every section builder uses, and the splitting of stored lists.
// Values read from the client files go through Esc() before they meet the markup; the markup
// the program makes itself is inserted as it is.
namespace ReportHtml {

// "&", "<", ">" and '"' as entities, so that a stored value is shown as typed and never read as
// markup.
QString Esc(const QString& value);

// A fixed text of the program with its umlauts and "ß" as entities ("&auml;", "&szlig;"), as
// the record has always written them; its markup and every other character stay as they are.
QString Entities(const QString& text);

// Every CR becomes "<br />", every LF goes.
QString nl2br(const QString& text);
// The list of `text` (one item); an empty text stays empty.
QString mkList(const QString& text);
// "<ul>", "<li>" + text + "</li>", "</ul>" on three lines.
QString ListOf(const QString& text);
// "-" for an empty or blank text, "-<br />" for exactly "<br />", else the text.
QString noEmptyText(const QString& text);
// The text when it is not blank and not exactly "-", else the list of "-".
QString noEmptyTextListed(const QString& text);
// "<li>" + entry + "</li>" for every non-empty entry inside "<ul>" ... "</ul>"; empty when
// there is none. The entries are inserted as given.
QString getList(const QVector<QString>& entries);
QString getYesNoToBool(bool value);
QString getCrossToBool(bool value);
// Joins two optional parts: suffix alone when both are empty, prefix + part + suffix when one is
// set, prefixA + a + separator + prefixB + b + suffix when both are.
QString ConcatStr(const QString& a, const QString& b, const QString& separator = QString(),
                  const QString& suffix = QString(), const QString& prefixA = QString(),
                  const QString& prefixB = QString());

// A stored list cut at "|": only pieces followed by "|" are entries, each at most 255
// characters ("a|b|c" gives a and b).
QVector<QString> SplitList(const QString& stored);
// The same entries escaped for the document.
QVector<QString> EscapedEntries(const QString& stored);

// An entry with flag columns: the caption before the first ";" and the pieces after it that
// are followed by ";", padded with empty flags or cut to `flagCount`. An entry without ";" is a caption
// without flags.
struct TFlaggedEntry {
    QString Caption;
    QStringList Flags;
};
TFlaggedEntry SplitFlagged(const QString& entry, int flagCount);

// "dd.mm.yyyy".
QString DateText(const QDateTime& value);

} // namespace ReportHtml
