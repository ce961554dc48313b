/*
 * Turns the rows of a spreadsheet into new activity records, in two passes: Check reads and judges
 * each row without saving it, and Import then saves the accepted ones through the caller's save
 * function. Before that, GuessSide, HeaderRow and AutoMapping find out which kind of activity the
 * sheet holds, where its headers are and which column feeds which field. A mapping runs parallel
 * to Fields(side), so position f in one belongs to position f in the other. Inside Check one
 * TRowReader serves all rows, and a problem in a row is thrown as a TRefusal that ends that row
 * only.
 */
#include "exchange/ActivityImport.h"

#include "activities/EditorLists.h"
#include "activities/EditorRules.h"
#include "activities/Risk.h"
#include "activities/RiskMatrix.h"
#include "export/ActivityTable.h"
#include "platform/Clock.h"
#include "platform/PendingEvents.h"
#include "storage/Common.h"
#include "storage/ZelClasses.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ActivityImport {

namespace {

using EditorRules::TProcessorList;
using EditorRules::TSelectionList;

// A refused row: the reason travels up to the row's loop.
struct TRefusal {
    // Shown to the user as it stands, after the row number, in TCheckResult::Summary.
    QString Reason;
};

// Being noreturn, it lets functions such as yesNo, date and the switch in list() end in a refusal
// without a return or break after it.
[[noreturn]] void refuse(const QString& reason)
{
    throw TRefusal{reason};
}

// Headers are compared without case and without any white space, so a header wrapped inside its
// cell still matches: "Name der\nTätigkeit" and "name der tätigkeit" both become
// "namedertätigkeit".
QString normalized(const QString& header)
{
    QString text = header.toLower();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// The order is binding: makeFields pairs these keys by position with
// ActivityTable::Headers(sideResp). A key added, dropped or moved here without the same change in
// the headers shifts every later pair, and cells would land in the wrong fields.
QStringList respKeys()
{
    QStringList keys{QStringLiteral("id"),
                     QStringLiteral("state"),
                     QStringLiteral("process_name"),
                     QStringLiteral("process_start"),
                     QStringLiteral("process_changed"),
                     QStringLiteral("responsible"),
                     QStringLiteral("contacts"),
                     QStringLiteral("purpose"),
                     QStringLiteral("profiling"),
                     QStringLiteral("scoring"),
                     QStringLiteral("method"),
                     QStringLiteral("processing_law"),
                     QStringLiteral("victims"),
                     QStringLiteral("cat_normal"),
                     QStringLiteral("cat_special"),
                     QStringLiteral("reci_internal"),
                     QStringLiteral("reci_external")};
    keys << QStringLiteral("transfer") << QStringLiteral("transfer_desc") << QStringLiteral("transfer_reci")
         << QStringLiteral("transfer_reason") << QStringLiteral("transfer_law") << QStringLiteral("transfer_law_4911")
         << QStringLiteral("transfer_law_4912") << QStringLiteral("transfer_waranties")
         << QStringLiteral("del_deadline") << QStringLiteral("software") << QStringLiteral("toms")
         << QStringLiteral("risk_label") << QStringLiteral("risk_total");
    // Severity and likelihood alternate criterion by criterion, not as two blocks, and the headers
    // have to follow the same pattern.
    for (int i = 0; i < RiskCriteria::Count; ++i)
        keys << RiskCriteria::SeverityKey(i) << RiskCriteria::LikelihoodKey(i);
    return keys;
}

// Bound by position to ActivityTable::Headers(sideProcessor) in the same way as respKeys. Keys
// shared with the other side have the same spelling, so Read can handle the transfer fields and
// TOMs of both sides with the same code.
QStringList processorKeys()
{
    return {QStringLiteral("id"),
            QStringLiteral("state"),
            QStringLiteral("process_name"),
            QStringLiteral("process_start"),
            QStringLiteral("process_changed"),
            QStringLiteral("responsible"),
            QStringLiteral("computing"),
            QStringLiteral("victims"),
            QStringLiteral("cat_normal"),
            QStringLiteral("cat_special"),
            QStringLiteral("transfer"),
            QStringLiteral("transfer_desc"),
            QStringLiteral("transfer_reci"),
            QStringLiteral("transfer_reason"),
            QStringLiteral("transfer_law"),
            QStringLiteral("transfer_law_4911"),
            QStringLiteral("transfer_law_4912"),
            QStringLiteral("transfer_waranties"),
            QStringLiteral("del_deadline"),
            QStringLiteral("software"),
            QStringLiteral("subcontractors"),
            QStringLiteral("toms")};
}

// Columns of the export that the import does not read: numbers are given anew, the contact
// persons belong to the departments, the risk level follows from the ratings.
bool isRead(const QString& key)
{
    // The state column is not in this list because Read needs it to refuse activities that are not
    // active.
    return key != QLatin1String("id") && key != QLatin1String("contacts") && key != QLatin1String("risk_label")
           && key != QLatin1String("risk_total");
}

// Keys and headers are paired before the unread columns are dropped; filtering either list first
// would break the pairing by position. The last member is true for the process name alone.
QVector<TField> makeFields(TActivitySide side)
{
    const QStringList keys = side == sideResp ? respKeys() : processorKeys();
    const QStringList headers = ActivityTable::Headers(side);
    QVector<TField> fields;
    for (int i = 0; i < keys.size() && i < headers.size(); ++i) {
        if (isRead(keys[i]))
            fields << TField{keys[i], headers[i], keys[i] == QLatin1String("process_name")};
    }
    return fields;
}

// One entry per line, trimmed, with blank lines dropped: "A\r\n\r\n B " gives "A" and "B". An
// empty cell gives an empty list, so callers that loop over the lines simply do nothing.
QStringList cellLines(const QString& cell)
{
    QStringList lines;
    for (QString line : cell.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

// Multi-line texts as the editor keeps them: without the list separators, line breaks CR LF.
QString memo(const QString& cell, const QString& label, int maxLength = EditorRules::MemoMaxLength)
{
    QString text = TrimExBlacklist(cell.trimmed(), EditorRules::ListSeparatorChars);
    // CR LF has to be replaced before the lone CR, otherwise one line break would turn into two.
    // The length check below therefore counts a line break as one character: "a\r\nb" counts as 3,
    // though it is kept with 4.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.size() > maxLength)
        refuse(QStringLiteral("\"%1\" ist mit %2 Zeichen zu lang; möglich sind %3.")
                   .arg(label)
                   .arg(text.size())
                   .arg(maxLength));
    // Only LF is left at this point, so each break becomes exactly one CR LF and none is doubled.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Tested on the final text, after the line breaks have their stored form.
    if (!TConfigFile::IsStorable(text))
        refuse(
            QStringLiteral("\"%1\" enthält die Zeichenfolge \"|chr:#13|\" oder \"|chr:#10|\", die in den Dateien für "
                           "einen Zeilenumbruch steht.")
                .arg(label));
    return text;
}

// Yes or no: empty when not answered.
std::optional<bool> yesNo(const QString& cell, const QString& label)
{
    // Three outcomes besides a refusal: yes, no and not answered. Read needs the third one,
    // because the editor's rules are told whether profiling and scoring were answered at all. " JA
    // " and "x" give yes, "-" gives no, and any other text refuses the row.
    const QString text = cell.trimmed().toLower();
    if (text.isEmpty())
        return std::nullopt;
    static const QStringList yes{QStringLiteral("ja"),  QStringLiteral("j"),   QStringLiteral("x"),
                                 QStringLiteral("1"),   QStringLiteral("yes"), QStringLiteral("true"),
                                 QStringLiteral("wahr")};
    static const QStringList no{QStringLiteral("nein"), QStringLiteral("n"),     QStringLiteral("0"),
                                QStringLiteral("no"),   QStringLiteral("false"), QStringLiteral("falsch"),
                                QStringLiteral("-")};
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    refuse(QStringLiteral("\"%1\" ist weder \"Ja\" noch \"Nein\": \"%2\".").arg(label, cell.trimmed()));
}

// An empty cell gives an invalid QDateTime and no refusal; the caller decides what takes its
// place. Text that fits neither a listed form nor a day number refuses the row.
QDateTime date(const QString& cell, const QString& label)
{
    const QString text = cell.trimmed();
    if (text.isEmpty())
        return QDateTime();
    // The forms are tried in turn and the first that fits the whole text wins. Those without a
    // time give midnight.
    for (const char* form : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm", "yyyy-MM-dd",
                             "yyyy-MM-dd'T'hh:mm:ss", "yyyy-MM-dd hh:mm:ss"}) {
        QDateTime value = QDateTime::fromString(text, QString::fromLatin1(form));
        if (value.isValid())
            return value;
    }
    // A date cell of a spreadsheet: days since 30 December 1899.
    bool ok = false;
    // Example: "45292.5" is 45292 days and half a day, 3913272000 seconds in all; divided by 86400
    // that leaves 43200 seconds, so the result is 1 January 2024, 12:00. The upper bound keeps the
    // day within the year 9999.
    const double serial = text.toDouble(&ok);
    if (ok && serial >= 1 && serial < 2958466) {
        // Rounded to whole seconds before day and time are split, so a fraction that binary
        // numbers cannot hold exactly does not come out a second short, and a value just below
        // midnight carries into the next day.
        const qint64 seconds = qRound64(serial * 86400.0);
        return QDateTime(QDate(1899, 12, 30).addDays(seconds / 86400), QTime(0, 0).addSecs(int(seconds % 86400)));
    }
    refuse(QStringLiteral("\"%1\" ist kein Datum (erwartet wird TT.MM.JJJJ): \"%2\".").arg(label, text));
}

// Reads one row after another against the client's lists, which are loaded once. For each row the
// order is Read, then ProfilingChosen and ScoringChosen, then Keep if the row was accepted. The
// lists grow through Keep, so the result for a row can depend on the rows accepted before it.
class TRowReader
{
public:
    // Only the lists of the given side are loaded; those of the other side stay as constructed.
    // Code that calls resp() or processor() must therefore branch on FSide first, as Read and Keep
    // do.
    TRowReader(const TClientFolder& client, TActivitySide side)
        : FSide(side)
    {
        if (side == sideResp) {
            FResp = EditorLists::LoadRespSelectionLists(client);
            FDepartments = EditorLists::LoadDepartments(client);
        } else {
            FProcessor = EditorLists::LoadProcessorSelectionLists(client);
            FSubcontractors = EditorLists::LoadSubcontractors(client);
        }
        FToms = EditorLists::LoadToms(client, side == sideResp ? TTomKind::tkVA : TTomKind::tkAV);
    }

    // The row's record; refuses with the reason.
    TActivityRecord Read(const QHash<QString, QString>& cells)
    {
        // Only the address is kept, so the hash has to live until Read returns. The cell functions
        // must not be used outside a running Read.
        FCells = &cells;
        // An empty state passes, as do the translated word for active that the export may show and
        // the raw word "active". The comparison is exact, including case.
        const QString state = cell("state").trimmed();
        if (!state.isEmpty() && state != TranslateProcessState(QStringLiteral("active"))
            && state != QLatin1String("active"))
            refuse(QStringLiteral("Die Tätigkeit ist nicht aktiv (Status \"%1\").").arg(state));

        TActivityRecord r;
        // An empty name is not refused here; it goes on to the editor's check, which Check calls
        // once the row is read.
        r.ProcessName = cell("process_name").trimmed();
        if (r.ProcessName.size() > EditorRules::NameMaxLength)
            refuse(QStringLiteral("Der Name ist mit %1 Zeichen zu lang; möglich sind %2.")
                       .arg(r.ProcessName.size())
                       .arg(EditorRules::NameMaxLength));
        // The name may hold only characters that could be pasted into the editor's name field; the
        // first other one is quoted in the refusal.
        for (const QChar c : r.ProcessName) {
            if (!EditorRules::NamePasteChars.contains(c))
                refuse(QStringLiteral("Der Name enthält das Zeichen \"%1\", das das Namensfeld nicht annimmt.").arg(c));
        }
        // A missing start date becomes the current time, while an unreadable one refuses the row
        // inside date().
        r.ProcessStart = date(cell("process_start"), label("process_start"));
        if (!r.ProcessStart.isValid())
            r.ProcessStart = Clock::Now();
        // Must come after the start date is settled, since that is both the fallback and the lower
        // limit. With start 01.05.2024 and change 01.03.2024, the change date becomes 01.05.2024;
        // an empty cell gives the same.
        r.ProcessChanged = date(cell("process_changed"), label("process_changed"));
        // The change date is never before the start.
        if (!r.ProcessChanged.isValid() || r.ProcessChanged < r.ProcessStart)
            r.ProcessChanged = r.ProcessStart;

        if (FSide == sideResp) {
            // On this side the field holds department ids looked up in the client's list, not the
            // text of the cell.
            r.Responsible = departments();
            r.Purpose = memo(cell("purpose"), label("purpose"));
            // The answers are kept twice: the optional members remember whether the question was
            // answered, while the record can hold only yes or no and gets no for an empty cell.
            FProfiling = yesNo(cell("profiling"), label("profiling"));
            FScoring = yesNo(cell("scoring"), label("scoring"));
            r.Profiling = FProfiling.value_or(false);
            r.Scoring = FScoring.value_or(false);
            r.Method = memo(cell("method"), label("method"));
            r.ProcessingLaw = list("processing_law", resp(TSelectionList::ProcessingLaw),
                                   EditorRules::RespEntryTexts(TSelectionList::ProcessingLaw));
            r.Victims = list("victims", resp(TSelectionList::Victims),
                             EditorRules::RespEntryTexts(TSelectionList::Victims));
            r.CatNormal = list("cat_normal", resp(TSelectionList::CatNormal),
                               EditorRules::RespEntryTexts(TSelectionList::CatNormal));
            r.CatSpecial = list("cat_special", resp(TSelectionList::CatSpecial),
                                EditorRules::RespEntryTexts(TSelectionList::CatSpecial));
            r.ReciInternal = list("reci_internal", resp(TSelectionList::ReciInternal),
                                  EditorRules::RespEntryTexts(TSelectionList::ReciInternal));
            r.ReciExternal = list("reci_external", resp(TSelectionList::ReciExternal),
                                  EditorRules::RespEntryTexts(TSelectionList::ReciExternal));
            r.TransferLaw = list("transfer_law", resp(TSelectionList::TransferLaw),
                                 EditorRules::RespEntryTexts(TSelectionList::TransferLaw));
            r.DelDeadline = list("del_deadline", resp(TSelectionList::Deadline),
                                 EditorRules::RespEntryTexts(TSelectionList::Deadline));
            r.Software = list("software", resp(TSelectionList::Software),
                              EditorRules::RespEntryTexts(TSelectionList::Software));
            for (int i = 0; i < RiskCriteria::Count; ++i) {
                r.RiskSev[std::size_t(i)] = rating(RiskCriteria::SeverityKey(i));
                r.RiskProhab[std::size_t(i)] = rating(RiskCriteria::LikelihoodKey(i));
            }
            // Needs all ratings filled in by the loop above. The level is always worked out anew,
            // because the risk columns of the sheet are not read.
            r.RiskTotal = totalRisk(r.RiskSev, r.RiskProhab);
        } else {
            // A processor activity answers no profiling or scoring question.
            FProfiling = FScoring = false;
            // On this side the responsible party is free text with its own length limit and is not
            // looked up in a list.
            r.Responsible = memo(cell("responsible"), label("responsible"), EditorRules::ClientTextMaxLength);
            r.Computing = list("computing", processor(TProcessorList::Computing),
                               EditorRules::ProcessorEntryTexts(TProcessorList::Computing));
            r.Victims = list("victims", processor(TProcessorList::Victims),
                             EditorRules::ProcessorEntryTexts(TProcessorList::Victims));
            r.CatNormal = list("cat_normal", processor(TProcessorList::CatNormal),
                               EditorRules::ProcessorEntryTexts(TProcessorList::CatNormal));
            r.CatSpecial = list("cat_special", processor(TProcessorList::CatSpecial),
                                EditorRules::ProcessorEntryTexts(TProcessorList::CatSpecial));
            r.TransferLaw = list("transfer_law", processor(TProcessorList::TransferLaw),
                                 EditorRules::ProcessorEntryTexts(TProcessorList::TransferLaw));
            r.DelDeadline = list("del_deadline", processor(TProcessorList::Deadline),
                                 EditorRules::ProcessorEntryTexts(TProcessorList::Deadline));
            r.Software = list("software", processor(TProcessorList::Software),
                              EditorRules::ProcessorEntryTexts(TProcessorList::Software));
            subcontractors(r);
        }
        // An unanswered question about the transfer counts as no, and unlike profiling and scoring
        // the record keeps no trace that the cell was empty.
        r.Transfer = yesNo(cell("transfer"), label("transfer")).value_or(false);
        r.TransferDesc = memo(cell("transfer_desc"), label("transfer_desc"));
        r.TransferReci = memo(cell("transfer_reci"), label("transfer_reci"));
        r.TransferReason = memo(cell("transfer_reason"), label("transfer_reason"));
        r.TransferLaw4911 = yesNo(cell("transfer_law_4911"), label("transfer_law_4911")).value_or(false);
        r.TransferLaw4912 = yesNo(cell("transfer_law_4912"), label("transfer_law_4912")).value_or(false);
        // Both may be no, but not both yes.
        if (r.TransferLaw4911 && r.TransferLaw4912)
            refuse(QStringLiteral("Art. 49 Abs. 1 Unterabsatz 1 und Unterabsatz 2 schließen einander aus."));
        r.TransferWaranties = memo(cell("transfer_waranties"), label("transfer_waranties"));
        r.Toms = toms();
        return r;
    }

    // Speaks of the row last read and holds only after Read has returned. A Read that refuses
    // early leaves the answers of an earlier row in place.
    bool ProfilingChosen() const { return FProfiling.has_value(); }
    bool ScoringChosen() const { return FScoring.has_value(); }

    // An accepted row's new entries stay in the lists for the rows after it.
    void Keep(const TActivityRecord& r)
    {
        // Entries are told apart by exact caption, as in list(). The record's list is a full copy
        // of the base plus this row's additions, so mostly known entries come by and are passed
        // over.
        const auto keep = [](TCheckList& list, const TCheckList& from) {
            for (const TListEntry& entry : from.Items) {
                const bool known = std::any_of(list.Items.begin(), list.Items.end(),
                                               [&](const TListEntry& e) { return e.Caption == entry.Caption; });
                if (!known) {
                    TListEntry kept = entry;
                    // The tick belongs to the row just accepted. Left set, it would show up in
                    // every later record, since list() starts each one from a copy of this list.
                    kept.Checked = false;
                    list.Items << kept;
                }
            }
        };
        // The pairs must mirror those in Read: a list filled there but left out here would lose
        // its new entries between rows.
        if (FSide == sideResp) {
            keep(resp(TSelectionList::ProcessingLaw), r.ProcessingLaw);
            keep(resp(TSelectionList::Victims), r.Victims);
            keep(resp(TSelectionList::CatNormal), r.CatNormal);
            keep(resp(TSelectionList::CatSpecial), r.CatSpecial);
            keep(resp(TSelectionList::ReciInternal), r.ReciInternal);
            keep(resp(TSelectionList::ReciExternal), r.ReciExternal);
            keep(resp(TSelectionList::TransferLaw), r.TransferLaw);
            keep(resp(TSelectionList::Deadline), r.DelDeadline);
            keep(resp(TSelectionList::Software), r.Software);
        } else {
            keep(processor(TProcessorList::Computing), r.Computing);
            keep(processor(TProcessorList::Victims), r.Victims);
            keep(processor(TProcessorList::CatNormal), r.CatNormal);
            keep(processor(TProcessorList::CatSpecial), r.CatSpecial);
            keep(processor(TProcessorList::TransferLaw), r.TransferLaw);
            keep(processor(TProcessorList::Deadline), r.DelDeadline);
            keep(processor(TProcessorList::Software), r.Software);
        }
    }

private:
    // A key without a mapped column gives an empty text, so a missing column behaves just like an
    // empty cell throughout Read.
    QString cell(const char* key) const { return FCells->value(QString::fromLatin1(key)); }
    QString cell(const QString& key) const { return FCells->value(key); }
    // The column header as the user knows it, for the refusal texts. A key that is not among the
    // fields stands for itself.
    QString label(const char* key) const
    {
        for (const TField& field : Fields(FSide)) {
            if (field.Key == QLatin1String(key))
                return field.Header;
        }
        return QString::fromLatin1(key);
    }
    // The enum value is the index into the loaded lists.
    TCheckList& resp(TSelectionList list) { return FResp[std::size_t(list)]; }
    TCheckList& processor(TProcessorList list) { return FProcessor[std::size_t(list)]; }

    // "Buchhaltung (R, M)": the caption and the letters of the set flags.
    QStringList flags(const QString& line, int flagCount, const QStringList& initial, QString* caption) const
    {
        // The first group is greedy, so only the last pair of brackets counts: "Amt (Nord) (R)"
        // has the caption "Amt (Nord)". Brackets holding digits, as in "Programm (64)", do not
        // match and stay part of the caption. Brackets holding only letters are always taken as
        // flags, so "Amt (Nord)" on its own is refused for the unknown flag "NORD".
        static const QRegularExpression form(QStringLiteral("^(.*\\S)\\s*\\(([A-Za-z,\\s-]*)\\)$"));
        const QRegularExpressionMatch match = form.match(line);
        if (!match.hasMatch()) {
            *caption = line;
            // Without flags in brackets the entry gets those that a new one starts with.
            // "Buchhaltung ()" or "Buchhaltung (-)" does match, and begins with all flags cleared
            // instead.
            return initial;
        }
        *caption = match.captured(1);
        // The position of a letter is the index of its flag column: R, M and D are the rights, I,
        // S and C the kinds of software. A list with fewer flags accepts only the first flagCount
        // letters.
        static const QString letters = QStringLiteral("RMDISC");
        QStringList result;
        for (int i = 0; i < flagCount; ++i)
            result << QString();
        for (QString letter : match.captured(2).split(QLatin1Char(','))) {
            letter = letter.trimmed().toUpper();
            if (letter.isEmpty() || letter == QLatin1String("-"))
                continue;
            // The length test is needed because indexOf also finds longer pieces: "RM" without a
            // comma would be found at 0 and pass as R.
            const int at = letters.indexOf(letter);
            if (letter.size() != 1 || at < 0 || at >= flagCount)
                refuse(
                    QStringLiteral("\"%1\": unbekanntes Kennzeichen \"%2\" (möglich: %3).")
                        .arg(line, letter,
                             letters.left(flagCount).split(QString(), Qt::SkipEmptyParts).join(QStringLiteral(", "))));
            result[at] = ActivityLists::FlagSet;
        }
        // Change and delete include read, as the rights buttons set them.
        if (!result[1].isEmpty() || !result[2].isEmpty())
            result[0] = ActivityLists::FlagSet;
        // Software ends up with exactly one of columns 3 to 5 set. Example: "Programm (M)" sets
        // column 1, the rule above adds column 0, and as no kind is named column 4 (S) is set,
        // giving R, M and S. "Programm (I, C)" is refused.
        if (flagCount == ActivityLists::SoftwareFlags) {
            const int provisions = int(!result[3].isEmpty()) + int(!result[4].isEmpty()) + int(!result[5].isEmpty());
            if (provisions > 1)
                refuse(QStringLiteral("\"%1\": eine Software ist entweder Individual- (I), Standard- (S) oder "
                                      "Cloud-Software (C).")
                           .arg(line));
            if (provisions == 0)
                result[4] = ActivityLists::FlagSet;
        }
        return result;
    }

    // The side's selection list with the cell's entries ticked, new ones added as the editor's
    // "Neu" adds them.
    TCheckList list(const char* key, const TCheckList& base, const EditorRules::TEntryTexts& texts)
    {
        // Works on a copy, so the ticks and new entries of a row that is refused later disappear
        // with its record. Only Keep changes the reader's own lists.
        TCheckList result = base;
        for (const QString& line : cellLines(cell(key))) {
            QString caption = line;
            QStringList entryFlags = texts.InitialFlags;
            if (base.FlagCount > 0)
                entryFlags = flags(line, base.FlagCount, texts.InitialFlags, &caption);
            // Cleaned before the search, so that a caption is compared in the form in which a new
            // one would be added.
            caption = EditorRules::CleanEntry(caption);
            auto found = std::find_if(result.Items.begin(), result.Items.end(),
                                      [&](const TListEntry& e) { return e.Caption == caption; });
            if (found == result.Items.end()) {
                // The list of existing captions is left empty because the search above has already
                // shown that this one is new; Exists is therefore treated like Ok.
                switch (EditorRules::CheckEntry(caption, QStringList(), texts.MaxLength)) {
                case EditorRules::TEntryCheck::Ok:
                case EditorRules::TEntryCheck::Exists:
                    break;
                case EditorRules::TEntryCheck::Empty:
                    // Goes on with the next line of the cell: a line with nothing left after
                    // cleaning is skipped and does not refuse the row.
                    continue;
                case EditorRules::TEntryCheck::Invalid:
                    refuse(EditorRules::InvalidMessage(texts, caption));
                case EditorRules::TEntryCheck::TooLong:
                    refuse(QStringLiteral("\"%1\": ").arg(caption) + EditorRules::TooLongMessage(texts));
                }
                TListEntry entry;
                entry.Caption = caption;
                result.Items << entry;
                // Appending may move the items in memory, so the iterator has to be taken again
                // and now points at the new entry.
                found = result.Items.end() - 1;
            }
            // A caption named twice in one cell finds the same entry again, so it is ticked once
            // and the flags of the later line win.
            found->Checked = true;
            if (base.FlagCount > 0)
                found->Columns = entryFlags;
        }
        return result;
    }

    // Builds the ids of the named departments, each followed by the separator, the last one too.
    // Unlike list(), it never creates an entry: an unknown department refuses the row.
    QString departments()
    {
        QString ids;
        for (const QString& line : cellLines(cell("responsible"))) {
            // All matches are collected, because one department can be listed several times with
            // different contact persons. The bare caption is enough while it is unique; otherwise
            // the line must give the longer form put together from columns 3 and 4. The pointers
            // stay valid since the list is not changed meanwhile.
            QVector<const TListEntry*> matches;
            for (const TListEntry& row : FDepartments.Items) {
                const QString section = row.Caption + QLatin1Char('-') + ActivityLists::ColumnText(row, 3)
                                        + QLatin1Char('-') + ActivityLists::ColumnText(row, 4);
                if (row.Caption == line || section == line)
                    matches << &row;
            }
            if (matches.isEmpty())
                refuse(QStringLiteral("Die Fachabteilung \"%1\" ist beim Mandanten nicht angelegt.").arg(line));
            if (matches.size() > 1)
                refuse(QStringLiteral("Die Fachabteilung \"%1\" ist mit mehreren Ansprechpartnern angelegt; nennen Sie "
                                      "sie als \"Abteilung-Vorname-Nachname\".")
                           .arg(line));
            ids += ActivityLists::ColumnText(*matches.first(), ActivityLists::DepartmentIdColumn)
                   + ActivityLists::EntrySeparator;
        }
        return ids;
    }

    // Fills two fields from the same lines in the same order: the ids, each followed by a
    // separator, and the names, with the separator only between them. The caption has to match
    // exactly, and an unknown one refuses the row.
    void subcontractors(TActivityRecord& r)
    {
        QStringList names;
        for (const QString& line : cellLines(cell("subcontractors"))) {
            const auto found = std::find_if(FSubcontractors.Items.begin(), FSubcontractors.Items.end(),
                                            [&](const TListEntry& e) { return e.Caption == line; });
            if (found == FSubcontractors.Items.end())
                refuse(QStringLiteral("Der Subunternehmer \"%1\" ist beim Mandanten nicht angelegt.").arg(line));
            r.Subcontractors += ActivityLists::ColumnText(*found, ActivityLists::SubcontractorIdColumn)
                                + ActivityLists::EntrySeparator;
            names << found->Caption;
        }
        r.SubcontractorNames = names.join(ActivityLists::IndexSeparator);
    }

    TCheckList toms()
    {
        TCheckList list = FToms;
        // The attachments' captions may start with the side's prefix, and the cell may leave it
        // out: on the responsible side "zutritt" finds both "Zutritt" and "VA Zutritt". This
        // prefix goes with the TTomKind chosen in the constructor.
        const QString prefix = (FSide == sideResp ? QStringLiteral("VA") : QStringLiteral("AV")) + QLatin1Char(' ');
        for (const QString& line : cellLines(cell("toms"))) {
            const auto found = std::find_if(list.Items.begin(), list.Items.end(), [&](const TListEntry& e) {
                return e.Caption.compare(line, Qt::CaseInsensitive) == 0
                       || e.Caption.compare(prefix + line, Qt::CaseInsensitive) == 0;
            });
            if (found == list.Items.end())
                refuse(QStringLiteral("Die TOM-Anlage \"%1\" gibt es beim Mandanten nicht.").arg(line));
            found->Checked = true;
        }
        return list;
    }

    // An empty cell gives the start value. Only whole numbers are taken, so "12.0" is refused just
    // like a number outside the range.
    int rating(const QString& key)
    {
        const QString text = cell(key).trimmed();
        if (text.isEmpty())
            return RiskCriteria::StartValue;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < RiskCriteria::MinValue || value > RiskCriteria::MaxValue) {
            QString header = key;
            for (const TField& field : Fields(FSide)) {
                if (field.Key == key)
                    header = field.Header;
            }
            // The range is written out in this text, so it has to be changed together with
            // MinValue and MaxValue.
            refuse(QStringLiteral("\"%1\" ist keine Zahl von 0 bis 99: \"%2\".").arg(header, text));
        }
        return value;
    }

    // The risk level as the editor's matrix gives it: the highest zone any criterion falls in.
    static int totalRisk(const RiskCriteria::TRatings& severity, const RiskCriteria::TRatings& likelihood)
    {
        // The zones are read from the picture itself: each pair of ratings is turned into a pixel,
        // and the pixel's colour decides the level. A changed picture or zone colour therefore
        // changes the imported levels as well.
        const QImage& picture = RiskMatrix::Picture();
        int total = rskNone;
        for (int i = 0; i < RiskCriteria::Count; ++i) {
            const QPoint at = RiskMatrix::RatingPixel(severity[std::size_t(i)], likelihood[std::size_t(i)]);
            // Taking the maximum relies on the risk constants rising with the severity of the
            // level, starting from rskNone.
            total = std::max(total, int(GetRisk(picture, at.x(), at.y(), GetRiskColor(rskLow), GetRiskColor(rskMedium),
                                                GetRiskColor(rskHigh))));
        }
        return total;
    }

    // Decides which of the list members below are filled and which branch Read and Keep take; it
    // stays the same for the reader's life.
    TActivitySide FSide;
    EditorLists::TRespSelectionLists FResp;
    EditorLists::TProcessorSelectionLists FProcessor;
    TCheckList FDepartments;
    TCheckList FSubcontractors;
    TCheckList FToms;
    // Not owned; set anew by each Read.
    const QHash<QString, QString>* FCells = nullptr;
    // Empty means the question was not answered. On the processor side both are set to no, so they
    // count as answered.
    std::optional<bool> FProfiling;
    std::optional<bool> FScoring;
};

} // namespace

// Both tables are built on the first call and then kept, so the returned reference and the
// positions in it stay valid while the program runs.
const QVector<TField>& Fields(TActivitySide side)
{
    static const QVector<TField> resp = makeFields(sideResp);
    static const QVector<TField> processor = makeFields(sideProcessor);
    return side == sideResp ? resp : processor;
}

// Gives one number per field, in the order of Fields(side): the column it is read from, or -1 when
// no header matches. If a header occurs twice, the leftmost column is used.
QVector<int> AutoMapping(const QStringList& headers, TActivitySide side)
{
    QVector<int> mapping;
    for (const TField& field : Fields(side)) {
        int column = -1;
        for (int i = 0; i < headers.size() && column < 0; ++i) {
            if (normalized(headers[i]) == normalized(field.Header))
                column = i;
        }
        mapping << column;
    }
    return mapping;
}

// Gives the index of the header row, counted from 0, or -1 when the sheet holds no text at all.
// One recognised header is enough, so title lines above the table are passed over as long as the
// headers are within the first 50 rows.
int HeaderRow(const TSheet& sheet, TActivitySide side)
{
    for (int i = 0; i < sheet.Rows.size() && i < 50; ++i) {
        const QVector<int> mapping = AutoMapping(sheet.Rows[i], side);
        if (std::any_of(mapping.begin(), mapping.end(), [](int c) { return c >= 0; }))
            return i;
    }
    // A user's own table: its first row that is not empty names the columns.
    for (int i = 0; i < sheet.Rows.size(); ++i) {
        const QStringList& row = sheet.Rows[i];
        if (std::any_of(row.begin(), row.end(), [](const QString& c) { return !c.trimmed().isEmpty(); }))
            return i;
    }
    return -1;
}

// Counts for each side how many fields find a column in that side's own header row. Many headers
// may fit both sides, so only a higher count decides; a tie, including a sheet where nothing
// matches, gives sideResp.
TActivitySide GuessSide(const TSheet& sheet)
{
    const auto score = [&](TActivitySide side) {
        const int row = HeaderRow(sheet, side);
        if (row < 0)
            return 0;
        const QVector<int> mapping = AutoMapping(sheet.Rows[row], side);
        return int(std::count_if(mapping.begin(), mapping.end(), [](int c) { return c >= 0; }));
    };
    return score(sideProcessor) > score(sideResp) ? sideProcessor : sideResp;
}

int TCheckResult::Accepted() const
{
    return int(std::count_if(Rows.begin(), Rows.end(), [](const TRowResult& r) { return r.Accepted; }));
}

// Each checked row is either accepted or refused; blank rows have no result and appear in neither
// number.
int TCheckResult::Refused() const
{
    return Rows.size() - Accepted();
}

// One line with the two totals, then one line for each refused row in sheet order.
QString TCheckResult::Summary() const
{
    QString text = QStringLiteral("%1 neue Tätigkeiten, %2 abgelehnt").arg(Accepted()).arg(Refused());
    for (const TRowResult& row : Rows) {
        if (!row.Accepted)
            text += QStringLiteral("\nZeile %1: %2").arg(row.Row).arg(row.Reason);
    }
    return text;
}

// The result holds the finished records, so Import does not read the sheet again. The mapping must
// come from the same side, as its positions refer to Fields(side).
TCheckResult Check(const TClientFolder& client, TActivitySide side, const TSheet& sheet, int headerRow,
                   const QVector<int>& mapping)
{
    TCheckResult result;
    TRowReader reader(client, side);
    const QVector<TField>& fields = Fields(side);
    QSet<QString> names;
    for (int i = headerRow + 1; i < sheet.Rows.size(); ++i) {
        const QStringList& row = sheet.Rows[i];
        // A row without any cells counts as blank too, since all_of is true for an empty range.
        if (std::all_of(row.begin(), row.end(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        // Lets the window stay responsive during long sheets: pending events run before the first
        // result and again after every 50 results.
        if (result.Rows.size() % 50 == 0)
            PendingEvents::Process();
        QHash<QString, QString> cells;
        for (int f = 0; f < fields.size() && f < mapping.size(); ++f) {
            // Rows may be shorter than the header; value() then gives an empty text where direct
            // indexing would run past the end.
            if (mapping[f] >= 0)
                cells.insert(fields[f].Key, row.value(mapping[f]));
        }
        TRowResult rowResult;
        // Counted from 1, as spreadsheets number their rows: index 4 is reported as "Zeile 5".
        rowResult.Row = i + 1;
        try {
            EditorRules::TCheckInput input;
            input.Record = reader.Read(cells);
            input.ProfilingChosen = reader.ProfilingChosen();
            input.ScoringChosen = reader.ScoringChosen();
            const QString& name = input.Record.ProcessName;
            // Two sources are needed: names holds the rows accepted so far, which are not saved
            // yet, and IsNameTaken asks about the client's activities. The name of a refused row
            // is not remembered, so a later row may still use it.
            input.NameTaken = !name.isEmpty()
                              && (names.contains(name) || ActivityFiles::IsNameTaken(client, side, name, skNew));
            const EditorRules::TCheck check = side == sideResp ? EditorRules::CheckActivity(input)
                                                               : EditorRules::CheckProcessorActivity(input);
            if (check != EditorRules::TCheck::Ok)
                refuse(EditorRules::CheckMessage(check, name, side));
            // Reached only when nothing was refused, so a refused row carries its reason and an
            // empty record. Keep comes last for the same reason: its entries must not outlive a
            // refused row.
            rowResult.Record = input.Record;
            rowResult.Accepted = true;
            names.insert(name);
            reader.Keep(input.Record);
        } catch (const TRefusal& refusal) {
            rowResult.Reason = refusal.Reason;
        }
        result.Rows << rowResult;
    }
    return result;
}

// Saves in sheet order and stops at the first failure. Rows saved before it stay saved; nothing is
// rolled back. If the third save fails, the result is 2 and the message names both the row and
// that count.
int Import(const TClientFolder& client, TActivitySide side, const TCheckResult& checked, const TSave& save,
           QString* error)
{
    int saved = 0;
    for (const TRowResult& row : checked.Rows) {
        if (!row.Accepted)
            continue;
        PendingEvents::Process();
        // Asked for anew before every save and not counted up here. Events are processed before
        // this call, so none run between fetching the number and using it.
        const int number = ActivityFiles::NextActivityNumber(client, side);
        const ActivityFiles::TActivitySaveResult result = save(side, skNew, number, row.Record);
        if (!result.Saved) {
            // The caller may pass no error text. It is written only on failure, so it must start
            // out empty if the caller wants to tell the two outcomes apart by it.
            if (error) {
                *error = QStringLiteral("Zeile %1 konnte nicht gespeichert werden; %2 Tätigkeiten davor wurden "
                                        "gespeichert.")
                             .arg(row.Row)
                             .arg(saved)
                         + (result.Message.isEmpty() ? QString() : QStringLiteral("\r\r") + result.Message);
            }
            break;
        }
        ++saved;
    }
    return saved;
}

QString DoneMessage(int imported)
{
    return QStringLiteral("%1 Verarbeitungstätigkeiten wurden angelegt.").arg(imported);
}

} // namespace ActivityImport
