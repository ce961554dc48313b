/*
 * Loads an activity index into memory in one walk, answers questions about its entries, and
 * changes single keys in the file. Read gives each section a number through sectionId, collects
 * the entries in a callback and keeps only the unbroken run from 1. Texts are unescaped during the
 * walk, while conversions that can fail, such as the risk, "ids" or an unusual date, wait until
 * their accessor is called, so one bad value does not stop the reading. MarkDeleted and
 * RenameSubcontractor open the file anew and write to it, so a TIndex read earlier does not show
 * their changes.
 */
#include "activities/ActivityIndex.h"

#include "activities/ActivityFiles.h"
#include "platform/Clock.h"
#include "storage/Stamps.h"
#include "storage/ZelClasses.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace ActivityIndex {

namespace {
// The blank is part of the separator: "A,B" is one entry, "A, B" are two.
const QString ListSeparator = QStringLiteral(", ");
}

const QStringList& Headers()
{
    // The position in this list is the column number that CellText and ColumnText take, so the
    // order must change in all of them together.
    static const QStringList headers{
        QStringLiteral("Nr."),
        QStringLiteral("Verarbeitung"),
        QStringLiteral("Gemeinsam Verantwortliche"),
        QStringLiteral("Zweck"),
        QStringLiteral("Betroffenengruppe"),
        QStringLiteral("Datenkategorien"),
        QStringLiteral("Empfänger"),
        QStringLiteral("Übermittlung in Drittstaaten"),
        QStringLiteral("Löschfrist"),
        QStringLiteral("TOM Anlage"),
    };
    return headers;
}

// ---- stored dates ----

namespace {

// Two ASCII digits at `at`; -1 when there are none.
int twoDigits(QStringView text, int at)
{
    // The caller makes sure that `at` + 1 still lies inside the text. Comparing code units refuses
    // the digits of other scripts.
    const ushort a = text.at(at).unicode();
    const ushort b = text.at(at + 1).unicode();
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return -1;
    return (a - '0') * 10 + (b - '0');
}

} // namespace

TStoredDate::TStoredDate(QStringView text)
    : FPresent(true)
{
    // The forms the program writes ("dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy") are taken apart at
    // once; any other text is converted as the store does when the date is asked for.
    const qsizetype n = text.size();
    // The length is tested first, so the fixed positions read below exist: 10 characters for a
    // date alone, 19 with a time.
    if ((n == 10 || n == 19) && text.at(2) == QLatin1Char('.') && text.at(5) == QLatin1Char('.')) {
        const int day = twoDigits(text, 0);
        const int month = twoDigits(text, 3);
        const int century = twoDigits(text, 6);
        const int year = twoDigits(text, 8);
        int hour = 0, minute = 0, second = 0;
        bool ok = day >= 0 && month >= 0 && century >= 0 && year >= 0;
        // A date alone keeps 00:00:00. Once a separator is wrong, the three parts become -1 and
        // the quick reading is given up.
        if (ok && n == 19) {
            ok = text.at(10) == QLatin1Char(' ') && text.at(13) == QLatin1Char(':') && text.at(16) == QLatin1Char(':');
            hour = ok ? twoDigits(text, 11) : -1;
            minute = ok ? twoDigits(text, 14) : -1;
            second = ok ? twoDigits(text, 17) : -1;
            ok = hour >= 0 && minute >= 0 && second >= 0;
        }
        if (ok) {
            // "05.03.2024" gives century 20 and year 24, so 20 * 100 + 24 = 2024. Digits alone are
            // not enough: "31.02.2024" gets this far, but is no valid date and falls through to
            // the text form.
            FDate = QDate(century * 100 + year, month, day);
            FTime = QTime(hour, minute, second);
            if (FDate.isValid() && FTime.isValid())
                return;
        }
    }
    // Both are cleared because At() takes a valid FDate as the sign that the quick reading
    // succeeded; "05.03.2024 25:00:00" would otherwise keep its date and lose its bad time
    // unnoticed.
    FDate = QDate();
    FTime = QTime();
    FText = TConfigFile::Unescape(text);
}

TStoredDate TStoredDate::Of(const QDateTime& moment)
{
    // Going through the text form drops whatever that form does not carry, as a stored date would.
    // The view into the temporary text is used only while the constructor runs.
    return TStoredDate(TConfigFile::DateToText(moment));
}

QDateTime TStoredDate::At(const QDateTime& def) const
{
    // `def` stands in only for a missing key; a key that is there with an unreadable text goes on
    // to the conversion and its exception.
    if (!FPresent)
        return def;
    if (FDate.isValid())
        return QDateTime(FDate, FTime);
    return TConfigFile::TextToDate(FText);
}

// ---- entries ----

const QStringList& TActivityEntry::KeyNames()
{
    // The order must match TKey: Read uses the position of a name both as the index of its value
    // and as its bit in `Present`.
    static const QStringList names{
        QStringLiteral("state"),      QStringLiteral("date_created"), QStringLiteral("date_edited"),
        QStringLiteral("id"),         QStringLiteral("process"),      QStringLiteral("agent"),
        QStringLiteral("purpose"),    QStringLiteral("victims"),      QStringLiteral("cat"),
        QStringLiteral("reci"),       QStringLiteral("transfer"),     QStringLiteral("del"),
        QStringLiteral("risk_total"), QStringLiteral("tom"),
    };
    return names;
}

bool TActivityEntry::IsListed() const
{
    // The case counts, and a missing "state" leaves State empty, so such an entry is not listed.
    return State == ActivityFiles::StateActive;
}

bool TActivityEntry::CountsAsActive() const
{
    // A "state" that is there but empty does not count as active; only a missing key does.
    return !Has(keyState) || State == ActivityFiles::StateActive;
}

int TActivityEntry::Risk() const
{
    // Asking for the key first keeps a missing risk at 0 instead of sending an empty text to the
    // conversion.
    return Has(keyRisk) ? TConfigFile::TextToInteger(RiskTotal) : 0;
}

const QString& TActivityEntry::ColumnText(int column) const
{
    // A static empty text, because the function returns a reference. The other references point
    // into the entry and are valid only as long as it is.
    static const QString none;
    switch (column) {
    case 1:
        return Process;
    case 2:
        return Agent;
    case 3:
        return Purpose;
    case 4:
        return Victims;
    case 5:
        return Cat;
    case 6:
        return Reci;
    case 7:
        return Transfer;
    case 8:
        return Del;
    case 9:
        return Tom;
    default:
        return none;
    }
}

void CellText(const TActivityEntry& entry, int column, QString& text)
{
    // The number is written without the appended blank that the text columns get.
    if (column == 0) {
        text.setNum(entry.Number);
        return;
    }
    // No editor field holds more; a damaged index with a huge value must not stall the grid.
    constexpr int MaxCellLength = 4096;
    const QStringView stored = QStringView(entry.ColumnText(column)).left(MaxCellLength);
    // One character more than the stored text, for the blank: "Kunden" takes 7, an empty text
    // becomes a single blank. Every position is overwritten below, so nothing of the previous cell
    // remains.
    text.resize(int(stored.size()) + 1);
    QChar* to = text.data();
    std::copy(stored.begin(), stored.end(), to);
    to[stored.size()] = QLatin1Char(' ');
}

QString CellText(const TActivityEntry& entry, int column)
{
    QString text;
    CellText(entry, column, text);
    return text;
}

// ---- reading ----

int TIndex::NextNumber() const
{
    // "ids" = 7 gives 8. The number comes from "ids", not from the count of entries, so a gap in
    // the sections does not lead to a number being given twice.
    return (HasIds ? TConfigFile::TextToInteger(Ids) : 0) + 1;
}

namespace {

// Section "FILE" gets 0, a section named by a number in decimal (no sign, no leading zero) that
// number; the others are of no interest.
int sectionId(QStringView name)
{
    if (name.size() == 4 && name.compare(QLatin1String("FILE"), Qt::CaseInsensitive) == 0) {
        // Only A-Z are folded, as the store folds section names.
        for (const QChar c : name) {
            if (c.unicode() > 'z')
                return -1;
        }
        return 0;
    }
    // Nine digits at most keep the value within an int (999999999). Refusing a leading zero also
    // keeps a section "0" from being taken for "FILE", whose id is 0.
    if (name.isEmpty() || name.size() > 9 || name.front() == QLatin1Char('0'))
        return -1;
    int n = 0;
    for (const QChar c : name) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return -1;
        // "42" is built as 4, then 4 * 10 + 2.
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// The texts most entries share (their state, their risk), one copy for all; any other as it
// reads.
QString shared(QStringView stored)
{
    // Returning one of these copies only shares its data, so thousands of entries do not each hold
    // their own "active".
    static const QString common[] = {ActivityFiles::StateActive, ActivityFiles::StateDeleted, QStringLiteral("0"),
                                     QStringLiteral("1"),        QStringLiteral("2"),         QStringLiteral("3")};
    for (const QString& text : common) {
        if (stored == text)
            return text;
    }
    return TConfigFile::Unescape(stored);
}

} // namespace

TIndex Read(const TClientFolder& client, TActivitySide side)
{
    TIndex index;
    const QString path = client.IndexFile(side);
    // Exists stays false here; a file without entries gives an empty index too, but with Exists
    // true.
    if (!QFileInfo::exists(path))
        return index;
    index.Exists = true;
    const TConfigFile file = TConfigFile::ForReading(path, client.FileMode());
    using E = TActivityEntry;
    QStringList keys = E::KeyNames();
    // "ids" goes behind the entry keys, at position KeyCount, so the positions of TKey stay as
    // they are.
    const int idsKey = keys.size();
    keys << QStringLiteral("ids");

    // Entries come in their order; one that does not (after a gap, or before one that came
    // early) waits aside until the walk from 1 reaches it.
    QVector<TActivityEntry> entries;
    // With sections in the order 1, 2, 4, 3, number 4 waits here, 3 is appended directly and 4
    // follows after the walk. With 1, 2, 4 alone, 4 is never fetched and is dropped.
    QHash<int, TActivityEntry> aside;
    file.ReadSections(keys, sectionId, [&](int id, const TConfigFile::TSectionViews& values, quint32 present) {
        // Unescape makes a text of its own from the view, so the entry does not depend on the
        // file's buffer.
        const auto text = [&values](int key) { return TConfigFile::Unescape(values.at(key)); };
        if (id == 0) {
            index.HasIds = present & (quint32(1) << idsKey);
            index.Ids = text(idsKey);
            return;
        }
        TActivityEntry* at = nullptr;
        if (id == entries.size() + 1) {
            entries.append(TActivityEntry());
            at = &entries.last();
        } else {
            // A number already appended would land here as well and be left out, since the loop
            // after the walk looks only for higher ones.
            at = &aside[id];
        }
        TActivityEntry& e = *at;
        e.Number = id;
        // An "ids" key inside an entry's section has no place in TKey, so its bit is removed.
        e.Present = present & ~(quint32(1) << idsKey);
        e.State = shared(values.at(E::keyState));
        // Only a key that is there makes a date; otherwise IsPresent() stays false and At()
        // returns the caller's default.
        if (e.Has(E::keyCreated))
            e.Created = TStoredDate(values.at(E::keyCreated));
        if (e.Has(E::keyEdited))
            e.Edited = TStoredDate(values.at(E::keyEdited));
        e.Id = text(E::keyId);
        e.Process = text(E::keyProcess);
        e.Agent = text(E::keyAgent);
        e.Purpose = text(E::keyPurpose);
        e.Victims = text(E::keyVictims);
        e.Cat = text(E::keyCat);
        e.Reci = text(E::keyReci);
        e.Transfer = text(E::keyTransfer);
        e.Del = text(E::keyDel);
        e.RiskTotal = shared(values.at(E::keyRisk));
        e.Tom = text(E::keyTom);
    });
    // The number looked for grows with each entry appended, so the loop ends at the first gap.
    for (auto it = aside.find(entries.size() + 1); it != aside.end(); it = aside.find(entries.size() + 1))
        entries.append(aside.take(it.key()));
    // Gives back the spare room that appending one by one has left.
    entries.squeeze();
    index.Entries = std::move(entries);
    return index;
}

void MarkDeleted(const TClientFolder& client, TActivitySide side, int number)
{
    // One moment for the stamp and for "date_deleted", so the two agree.
    const QDateTime now = Clock::Now();
    TConfigFile file(client.IndexFile(side), client.FileMode());
    Stamps::StampChange(file, 0, false, now);
    const QString section = QString::number(number);
    // The section itself must stay: Read stops at the first missing number, so removing it would
    // hide every later entry.
    file.WriteString(section, QStringLiteral("state"), ActivityFiles::StateDeleted);
    // Only the change report and the record as of a date read these: when and by whom the
    // activity left the record.
    file.WriteDate(section, DeletedDateKey, now);
    file.WriteString(section, DeletedAuthorKey, client.Store().Author());
}

QString DeleteQuestion(const QString& activityName)
{
    return QStringLiteral("Sind Sie wirklich sicher, dass Sie die Verarbeitungstätigkeit \"") + activityName.trimmed()
           + QStringLiteral("\" jetzt löschen möchten?");
}

QString MissingFileMessage(const QString& path)
{
    return QStringLiteral("Datei \"") + path
           + QStringLiteral("\" wurde nicht gefunden oder kann nicht gelesen werden!\r\rStellen Sie sicher, dass die "
                            "Datei vorhanden ist, Sie die erforderlichen Rechte haben die Datei zu lesen und die Datei "
                            "nicht von einem anderen Programm verwendet wird!");
}

QString ReplaceListEntries(const QString& list, const QString& oldName, const QString& newName, bool* changed)
{
    bool any = false;
    QStringList entries = list.split(ListSeparator);
    // An empty list splits into one empty entry, which an empty `oldName` would match. Equal names
    // count as no change.
    if (!oldName.isEmpty() && oldName != newName) {
        for (QString& entry : entries) {
            if (entry == oldName) {
                entry = newName;
                any = true;
            }
        }
    }
    if (changed)
        *changed = any;
    // "A, B, A" with A renamed to C becomes "C, B, C"; without a match the list goes back exactly
    // as it came.
    return any ? entries.join(ListSeparator) : list;
}

bool RenameSubcontractor(const TClientFolder& client, const QString& oldName, const QString& newName)
{
    const QString path = client.IndexFile(sideProcessor);
    if (!QFileInfo::exists(path))
        return false;
    TConfigFile index(path, client.FileMode());
    // Holds the writes back until the one Save below, so the file is written once for all entries.
    index.SetAutoSave(false);
    const QString reci = QStringLiteral("reci");
    // The loop runs to "ids", not to the first gap, so it also reaches entries that Read leaves
    // out, and deleted ones. Without "ids" it does not run at all.
    const int ids = index.ReadInteger(QString::fromLatin1(Stamps::Section), QStringLiteral("ids"), 0);
    bool changed = false;
    for (int n = 1; n <= ids; ++n) {
        const QString section = QString::number(n);
        // Only existing entries: a write would create a missing one.
        if (!index.KeyExists(section, reci))
            continue;
        bool entryChanged = false;
        const QString value = ReplaceListEntries(index.ReadString(section, reci, QString()), oldName, newName,
                                                 &entryChanged);
        if (entryChanged) {
            index.WriteString(section, reci, value);
            changed = true;
        }
    }
    // Without a match the file is not written.
    if (changed)
        index.Save();
    return changed;
}

} // namespace ActivityIndex
