/*
 * Builds the HTML fragments of a report from stored values and fixed texts. Stored lists are cut
 * at "|" into entries, and an entry at ";" into a caption and its flags; texts are escaped,
 * wrapped as list items, joined with separators or replaced by a dash when blank. The functions
 * share no state, so the order of calls is up to the caller. The list and join helpers insert
 * their arguments unescaped, so stored values have to be escaped first.
 */
#include "reports/ReportHtml.h"

#include "commondata/ZelHTML.h"
#include "reports/ReportDocument.h"
#include "storage/Common.h"

#include <QDateTime>

namespace ReportHtml {

namespace {
// nl2br() inserts this spelling and noEmptyText() compares with it, so both must use the same
// constant.
const QString Br = QStringLiteral("<br />");
} // namespace

QString Esc(const QString& value)
{
    QString out;
    out.reserve(value.size() + value.size() / 8);
    // One pass over the input: the "&" of an entity just written is never escaped again, as it
    // would be with replacements run one after the other.
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString Entities(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        // LetterEntity() gives the bare entity name, and an empty one for a character that stays
        // as it is.
        if (const QLatin1String entity = LetterEntity(c); entity.size() > 0)
            out += QLatin1Char('&') + entity + QLatin1Char(';');
        else
            out += c;
    }
    return out;
}

QString nl2br(const QString& text)
{
    QString out = text;
    // A CR LF pair gives one break, since the LF is dropped afterwards; a lone LF vanishes, so
    // "a\nb" becomes "ab".
    out.replace(QLatin1Char('\r'), Br);
    out.remove(QLatin1Char('\n'));
    return out;
}

QString ListOf(const QString& text)
{
    return QStringLiteral("<ul>") + TReportDocument::NL + QStringLiteral("\t<li>") + text + QStringLiteral("</li>")
           + TReportDocument::NL + QStringLiteral("</ul>");
}

QString mkList(const QString& text)
{
    return text.isEmpty() ? QString() : ListOf(text);
}

QString noEmptyText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("-");
    if (text == Br)
        return QStringLiteral("-<br />");
    return text;
}

QString noEmptyTextListed(const QString& text)
{
    if (!text.trimmed().isEmpty() && text != QLatin1String("-"))
        return text;
    return ListOf(QStringLiteral("-"));
}

QString getList(const QVector<QString>& entries)
{
    QString items;
    for (const QString& entry : entries) {
        if (!entry.isEmpty())
            items += QStringLiteral("\t<li>") + entry + QStringLiteral("</li>") + TReportDocument::NL;
    }
    // Tests the items, not the entries: a list holding nothing but empty strings must not leave an
    // empty "<ul>" either.
    if (items.isEmpty())
        return QString();
    return QStringLiteral("<ul>") + TReportDocument::NL + items + QStringLiteral("</ul>");
}

QString getYesNoToBool(bool value)
{
    return value ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

QString getCrossToBool(bool value)
{
    return value ? QStringLiteral("X") : QString();
}

QString ConcatStr(const QString& a, const QString& b, const QString& separator, const QString& suffix,
                  const QString& prefixA, const QString& prefixB)
{
    // The suffix stands even without any part, while the separator needs both: "12" and "" with
    // "/" give "12", not "12/".
    if (a.isEmpty() && b.isEmpty())
        return suffix;
    if (b.isEmpty())
        return prefixA + a + suffix;
    if (a.isEmpty())
        return prefixB + b + suffix;
    return prefixA + a + separator + prefixB + b + suffix;
}

QVector<QString> SplitList(const QString& stored)
{
    return Explode(QStringLiteral("|"), stored);
}

QVector<QString> EscapedEntries(const QString& stored)
{
    // Cut before escaping. The entities bring in ";" of their own, so an escaped entry no longer
    // suits SplitFlagged().
    QVector<QString> entries = SplitList(stored);
    for (QString& entry : entries)
        entry = Esc(entry);
    return entries;
}

TFlaggedEntry SplitFlagged(const QString& entry, int flagCount)
{
    TFlaggedEntry result;
    const int first = entry.indexOf(QLatin1Char(';'));
    if (first < 0) {
        result.Caption = entry;
    } else {
        result.Caption = entry.left(first);
        QStringList flags;
        // With "A;1;0;" and three flags, "1;0;" gives "1" and "0", and the padding below adds an
        // empty third.
        Explode(QStringLiteral(";"), entry.mid(first + 1), flags);
        result.Flags = flags;
    }
    while (result.Flags.size() < flagCount)
        result.Flags.append(QString());
    while (result.Flags.size() > flagCount)
        result.Flags.removeLast();
    return result;
}

QString DateText(const QDateTime& value)
{
    // An invalid date gives an empty string.
    return value.date().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace ReportHtml
