/*
 * Holds the rules of the activity editors apart from any window: how typed entries are cleaned and
 * checked, the texts, keys and flags of each selection list, how rights and provision toggle, and
 * what an activity needs before it counts as complete. The list functions look up tables by enum
 * value, so table order and enum order must agree. The checks return a code for the first thing
 * that is missing, and CheckMessage turns that code into the German text for the user. Nothing is
 * changed in place: the toggles work on copies and hand back the new flags.
 */
#include "activities/EditorRules.h"

#include "storage/Common.h"
#include "storage/ZelClasses.h"

namespace EditorRules {

namespace {
// Objects at namespace scope are initialised from top to bottom within a file, so Q, CR and X must
// stay above the flag lists further down that copy X.
const QString Q = QStringLiteral("\"");
const QString CR = QStringLiteral("\r");
const QString X = ActivityLists::FlagSet;
} // namespace

const QString NameTypedChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 &(),-.ÄÖÜßäöü");
// The same characters as in NameTypedChars, only in another order. A character added to one set
// belongs in the other too, or typing and pasting would accept different names.
const QString NamePasteChars = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -()&.,");
// "|" ends each entry in a stored list, so a caption holding "a|b" would come back as two entries,
// "a" and "b".
const QString ListSeparatorChars = QStringLiteral("%;|");

QString CleanPastedName(const QString& text)
{
    return TrimEx(text, NamePasteChars);
}

QString CleanEntry(const QString& text)
{
    // Outer blanks go first, so an input of blanks alone becomes empty and CheckEntry can report
    // it as Empty.
    return TrimExBlacklist(text.trimmed(), ListSeparatorChars);
}

// Judges one new entry against the captions already in the list and returns the first objection.
// It tests the text as given, so callers pass it through CleanEntry beforehand; otherwise a single
// blank would count as a valid entry.
TEntryCheck CheckEntry(const QString& text, const QStringList& captions, int maxLength)
{
    if (text.isEmpty())
        return TEntryCheck::Empty;
    // Words that the config file reserves for its own escaping are refused whatever their length,
    // hence before the length test.
    if (TConfigFile::IsEscapeWord(text))
        return TEntryCheck::Invalid;
    // The limit is inclusive: with maxLength 50, a text of 50 passes and one of 51 does not.
    // size() counts UTF-16 units, so a character outside the basic plane counts twice.
    if (text.size() > maxLength)
        return TEntryCheck::TooLong;
    // Only an exact match is a duplicate: "Kunden" and "kunden" can stand side by side in one
    // list.
    if (captions.contains(text, Qt::CaseSensitive))
        return TEntryCheck::Exists;
    return TEntryCheck::Ok;
}

QString TooLongMessage(const TEntryTexts& texts)
{
    // TooLong ends in "maximal " with its blank, so the number can follow directly. It is taken
    // from the same record as the wording and thus shows that list's own limit.
    return texts.TooLong + QString::number(texts.MaxLength) + QStringLiteral(" Zeichen möglich!");
}

QString ExistsMessage(const TEntryTexts& texts, const QString& entry)
{
    // ExistsPrefix already ends with the opening quote, so only the closing one is added:
    // Kategorie "Kunden" existiert bereits! A new prefix without that quote would leave the
    // message unbalanced here and in InvalidMessage.
    return texts.ExistsPrefix + entry + Q + QStringLiteral(" existiert bereits!");
}

QString InvalidMessage(const TEntryTexts& texts, const QString& entry)
{
    return texts.ExistsPrefix + entry + Q + TConfigFile::EscapeWordRefusal();
}

QString DeleteQuestion(int count, const QString& caption, TActivitySide side)
{
    // The side changes nothing but this one phrase; the rest of the question is the same for both
    // editors.
    const QString future = side == sideResp ? QStringLiteral("auch zukünftig") : QStringLiteral("auch");
    if (count == 1)
        return QStringLiteral("Sind Sie sicher, dass Sie den Eintrag ") + Q + caption + Q
               + QStringLiteral(" jetzt löschen möchten?") + CR + CR
               + QStringLiteral("Der Eintrag wird nicht nur aus der Liste und der aktuellen Verarbeitungstätigkeit "
                                "gelöscht, sondern steht ")
               + future
               + QStringLiteral(" bei der Anlage neuer Verarbeitungstätigkeiten nicht mehr standardmäßig zur "
                                "Verfügung!")
               + CR + CR
               + QStringLiteral("Wenn Sie lediglich verhindern wollen, dass der Eintrag Bestanteil der aktuellen "
                                "Verarbeitungstätigkeit wird, entfernen Sie in der Liste einfach das Häkchen vor "
                                "diesem Eintrag.");
    // Reached for each count other than 1. The caption is not used here, so callers may pass
    // anything for it when several entries are selected.
    return QStringLiteral("Sind Sie sicher, dass Sie ") + QString::number(count)
           + QStringLiteral(" ausgewählte Einträge jetzt löschen möchten?") + CR + CR
           + QStringLiteral("Die Einträge werden nicht nur aus der Liste und der aktuellen Verarbeitungstätigkeit "
                            "gelöscht, sondern stehen ")
           + future
           + QStringLiteral(" bei der Anlage neuer Verarbeitungstätigkeiten nicht mehr standardmäßig zur Verfügung!")
           + CR + CR
           + QStringLiteral("Wenn Sie lediglich verhindern wollen, dass die Einträge Bestanteil der aktuellen "
                            "Verarbeitungstätigkeit werden, entfernen Sie in der Liste einfach das Häkchen vor "
                            "diesen Einträgen.");
}

// One string per flag column, X for set and empty for not set. New internal recipients start with
// all three columns set, external ones with the first only, and software with the first three and
// the fifth. ListFromText copies these into each row it reads, because the stored text holds
// captions alone.
const QStringList InternalRecipientFlags = {X, X, X};
const QStringList ExternalRecipientFlags = {X, QString(), QString()};
const QStringList SoftwareFlags = {X, X, X, QString(), X, QString()};

// Wording, limit and starting flags of a responsible party's list. The returned reference points
// into a table built on the first call and kept until the program ends, so callers may hold on to
// it.
const TEntryTexts& RespEntryTexts(TSelectionList list)
{
    static const QString categoryTooLong = QStringLiteral("Der Kategoriename ist zu lang! Es sind maximal ");
    static const QString categoryExists = QStringLiteral("Kategorie ") + Q;
    static const QString recipientTooLong = QStringLiteral("Der Empfängername ist zu lang! Es sind maximal ");
    static const QString recipientExists = QStringLiteral("Empfänger ") + Q;
    static const QString lawExists = QStringLiteral("Rechtsgrundlage ") + Q;
    // The rows stand in the order of TSelectionList, and a row put in the wrong place would
    // compile and show another list's texts. Each row gives title, label, the two message parts
    // and the starting flags; MaxLength is left at the default of the type.
    static const TEntryTexts texts[SelectionListCount] = {
        // ProcessingLaw ("zu zu" is how this box has always read)
        {QStringLiteral("Neue Rechtsgrundlage"),
         QStringLiteral("Rechtsgrundlage:"),
         QStringLiteral("Die Bezeichnung der Rechtsgrundlage ist zu zu lang! Es sind maximal "),
         lawExists,
         {}},
        {QStringLiteral("Neue Kategorie betroffener Personen"),
         QStringLiteral("Kategorie:"),
         categoryTooLong,
         categoryExists,
         {}},
        {QStringLiteral("Neue Kategorie personenbezogener Daten"),
         QStringLiteral("Kategorie:"),
         categoryTooLong,
         categoryExists,
         {}},
        {QStringLiteral("Neue Kategorie besonderer personenbezogener Daten"),
         QStringLiteral("Kategorie:"),
         categoryTooLong,
         categoryExists,
         {}},
        {QStringLiteral("Neuer interner Empfänger"), QStringLiteral("Empfänger:"), recipientTooLong, recipientExists,
         InternalRecipientFlags},
        {QStringLiteral("Neuer externer Empfänger"), QStringLiteral("Empfänger:"), recipientTooLong, recipientExists,
         ExternalRecipientFlags},
        {QStringLiteral("Neue Rechtsgrundlage"),
         QStringLiteral("Rechtsgrundlage:"),
         QStringLiteral("Die Bezeichnung der Rechtsgrundlage ist zu lang! Es sind maximal "),
         lawExists,
         {}},
        {QStringLiteral("Neue Löschfrist"),
         QStringLiteral("Daten werden gelöscht:"),
         QStringLiteral("Die Bezeichnung der Löschfrist ist zu lang! Es sind maximal "),
         QStringLiteral("Löschfrist ") + Q,
         {}},
        {QStringLiteral("Software anlagen"), QStringLiteral("Software:"),
         QStringLiteral("Der Name der Software ist zu lang! Es sind maximal "), QStringLiteral("Software ") + Q,
         SoftwareFlags},
    };
    // The enum value is used as an index without a range test, so only real list values may be
    // passed, not SelectionListCount.
    return texts[int(list)];
}

// The key under which a list is stored in the categories file. Renaming one cuts existing clients
// off from their stored list: the key would be missing and the built-in entries would appear
// instead.
QString RespCategoryKey(TSelectionList list)
{
    static const char* const keys[SelectionListCount] = {
        "processing_law",
        "victim_people",
        "personal_data",
        "special_personal_data",
        "internal_recipients",
        "external_recipients",
        "basis_of_computing",
        "deadline",
        "software",
    };
    return QString::fromLatin1(keys[int(list)]);
}

int FlagCount(TSelectionList list)
{
    switch (list) {
    case TSelectionList::ReciInternal:
    case TSelectionList::ReciExternal:
        return ActivityLists::RecipientFlags;
    case TSelectionList::Software:
        return ActivityLists::SoftwareFlags;
    // The remaining lists have captions only, so their rows get no columns at all.
    default:
        return 0;
    }
}

const TEntryTexts& ProcessorEntryTexts(TProcessorList list)
{
    // The processor's lists ask like the responsible party's, with the longer limit.
    const auto processor = [](TEntryTexts texts) {
        // The parameter is a copy, so raising the limit here leaves the responsible party's table
        // as it was.
        texts.MaxLength = ProcessorEntryMaxLength;
        return texts;
    };
    // Most rows borrow from RespEntryTexts, so a wording changed there changes here as well. That
    // table is created by its first use, so it is ready whichever of the two functions is called
    // first. The first row has its own title and takes just the two message parts from the Victims
    // list.
    static const TEntryTexts texts[ProcessorListCount] = {
        processor({QStringLiteral("Neue Kategorie"),
                   QStringLiteral("Kategorie:"),
                   RespEntryTexts(TSelectionList::Victims).TooLong,
                   RespEntryTexts(TSelectionList::Victims).ExistsPrefix,
                   {}}),
        processor(RespEntryTexts(TSelectionList::Victims)),
        processor(RespEntryTexts(TSelectionList::CatNormal)),
        processor(RespEntryTexts(TSelectionList::CatSpecial)),
        processor(RespEntryTexts(TSelectionList::TransferLaw)),
        processor(RespEntryTexts(TSelectionList::Deadline)),
        processor(RespEntryTexts(TSelectionList::Software)),
    };
    return texts[int(list)];
}

QString ProcessorCategoryKey(TProcessorList list)
{
    // Both sides keep their lists in the same section of one file. The ending "_av" keeps them
    // apart: "software" belongs to the responsible party and "software_av" to the processor.
    static const char* const keys[ProcessorListCount] = {
        "computing",   "victim_people_av", "personal_data_av", "special_personal_data_av", "basis_of_computing_av",
        "deadline_av", "software_av",
    };
    return QString::fromLatin1(keys[int(list)]);
}

int FlagCount(TProcessorList list)
{
    // The processor has no recipient lists, so software is the one list here with flag columns.
    return list == TProcessorList::Software ? ActivityLists::SoftwareFlags : 0;
}

bool IsSorted(TSelectionList list)
{
    // The legal bases keep the order in which they are stored. A sort by caption would, for
    // example, move "Journalistische Zwecke" of Art. 85 behind "Erleichterung der
    // Informationsfreiheit".
    return list != TSelectionList::ProcessingLaw;
}

const QStringList& ProcessingLawDefaults()
{
    // Shown only while a client's file has no key for this list, so a change here does not reach
    // clients that already stored theirs. No entry may contain the entry separator, because the
    // texts are joined with it and split again.
    static const QStringList list = {
        QStringLiteral("Art. 6 Abs. 1 lit. a DS-GVO - Einwilligung der betreffenden Person"),
        QStringLiteral("Art. 6 Abs. 1 lit. b DS-GVO - Vertragserfüllung oder -anbahnung"),
        QStringLiteral("Art. 6 Abs. 1 lit. c DS-GVO - Erfüllung rechtlicher Verpflichtung"),
        QStringLiteral("Art. 6 Abs. 1 lit. d DS-GVO - Schutz lebenswichtiger Interessen"),
        QStringLiteral("Art. 6 Abs. 1 lit. e DS-GVO - Aufgabe öffentlichen Interesses"),
        QStringLiteral("Art. 6 Abs. 1 lit. f DS-GVO - Wahrung berechtigter Interessen"),
        QStringLiteral("Art. 85 Abs. 2 DS-GVO - Journalistische Zwecke"),
        QStringLiteral("Art. 85 Abs. 2 DS-GVO - Literarische Zwecke"),
        QStringLiteral("Art. 85 Abs. 2 DS-GVO - Künstlerische Zwecke"),
        QStringLiteral("Art. 85 Abs. 2 DS-GVO - Freie Meinungsäußerung"),
        QStringLiteral("Art. 85 Abs. 2 DS-GVO - Erleichterung der Informationsfreiheit"),
        QStringLiteral("Art. 86 DS-GVO - Offenlegung amtlicher Dokumente"),
        QStringLiteral("Art. 88 Abs. 1 DS-GVO - Beschäftigungskontext"),
        QStringLiteral("Art. 89 DS-GVO - Archivzwecke"),
        QStringLiteral("Art. 89 DS-GVO - Historische Zwecke"),
        QStringLiteral("Art. 89 DS-GVO - Wissenschaftliche Zwecke"),
        QStringLiteral("Art. 89 DS-GVO - Statistische Zwecke"),
        QStringLiteral("§ 3 BDSG - Verarbeitung durch öffentliche Stellen"),
        QStringLiteral("§ 4 Abs. 1 BDSG - Videoüberwachung, Aufgabenerfüllung öffentlicher Stellen"),
        QStringLiteral("§ 4 Abs. 2 BDSG - Videoüberwachung, Wahrung des Hausrechts"),
        QStringLiteral("§ 4 Abs. 2 BDSG - Videoüberwachung, Wahrnehmung berechtigter Interessen"),
        QStringLiteral("§ 4 Abs. 2 BDSG - Videoüberwachung, Schutz von Leben, Gesundheit und Freiheit"),
        QStringLiteral("§ 23 BDSG - Verarbeitung zu anderen Zwecken durch öffentliche Stellen"),
        QStringLiteral("§ 24 BDSG - Verarbeitung zu anderen Zwecken durch nichtöffentliche Stellen"),
        QStringLiteral("§ 25 BDSG - Datenübermittlung durch öffentliche Stellen"),
        QStringLiteral("§ 26 BDSG - Begründung, Durchführung und Beendigung von Beschäftigungsverhältnissen"),
        QStringLiteral("§ 27 Abs. 1 BDSG - Wissenschaftliche und historische Zwecke"),
        QStringLiteral("§ 27 Abs. 2 BDSG - Forschungs- und Statistikzwecke"),
        QStringLiteral("§ 27 Abs. 4 BDSG - Veröffentlichung Forschungsergebnisse"),
        QStringLiteral("§ 27 Abs. 4 BDSG - Darstellung Ergebnisse der Zeitgeschichte"),
        QStringLiteral("§ 31 BDSG - Schutz des Wirtschaftsverkehrs bei Scoring"),
        QStringLiteral("§ 31 BDSG - Schutz des Wirtschaftsverkehrs bei Bonitätsauskünften"),
        QStringLiteral("Kollektivvereinbarung (z.B. Betriebsvereinbarung, Tarifvertrag)"),
        QStringLiteral("Spezialgesetzliche Regelung außerhalb der DS-GVO"),
    };
    return list;
}

// ---- rights and provision ----

bool IsSet(const QStringList& flags, int column)
{
    // value() gives an empty string for a column outside the list, so a row with too few columns
    // reads as "not set" instead of failing.
    return flags.value(column) == X;
}

namespace {
void setFlag(QStringList& flags, int column, bool on)
{
    // Fills the list up until the column exists: with 2 entries and column 4, three empty ones are
    // added and the size becomes 5. The column must not be negative.
    while (flags.size() <= column)
        flags << QString();
    flags[column] = on ? X : QString();
}
} // namespace

// Switches one right of a row. Setting a right also sets Read, since changing or deleting implies
// reading; clearing one leaves the others alone. From all off, toggling Change gives Change and
// Read, and toggling it again leaves Read. Clearing Read does not look at the other rights, so
// callers ask CanToggleRead first.
QStringList ToggleRight(QStringList flags, TRight right)
{
    const int column = int(right);
    if (IsSet(flags, column)) {
        setFlag(flags, column, false);
    } else {
        setFlag(flags, column, true);
        setFlag(flags, int(TRight::Read), true);
    }
    return flags;
}

// Treats the three provision columns like radio buttons. Choosing one that is off selects it.
// Choosing the one that is on moves the mark, as one must remain: Standard gives way to
// Individual, while Individual and Cloud give way to Standard.
QStringList ToggleProvision(QStringList flags, TProvision provision)
{
    TProvision target = provision;
    if (IsSet(flags, int(provision)))
        target = provision == TProvision::Standard ? TProvision::Individual : TProvision::Standard;
    // All three columns are written, not just the two that change, so a row that came with none or
    // several marks also ends with exactly one.
    for (TProvision p : {TProvision::Individual, TProvision::Standard, TProvision::Cloud})
        setFlag(flags, int(p), p == target);
    return flags;
}

bool CanToggleRead(const QStringList& flags)
{
    // Read may be switched only while neither Change nor Delete is set, because both need it.
    return !IsSet(flags, int(TRight::Change)) && !IsSet(flags, int(TRight::Delete));
}

// ---- checks ----

bool AnyChecked(const TCheckList& list)
{
    // The editors hand over all rows, ticked or not, so a list with rows says nothing yet about a
    // choice. An empty list counts as nothing chosen.
    for (const TListEntry& entry : list.Items) {
        if (entry.Checked)
            return true;
    }
    return false;
}

namespace {
// The checks both sides share, from the transfer to the TOM attachments.
TCheck checkTransferToToms(const TActivityRecord& r)
{
    // Without a transfer the fields below are not looked at, even if they still hold text from
    // before.
    if (r.Transfer) {
        if (r.TransferDesc.isEmpty())
            return TCheck::NoTransferDesc;
        if (r.TransferReci.isEmpty())
            return TCheck::NoTransferReci;
        // One basis is enough: a ticked entry of the list or either of the two Article 49 marks.
        if (!AnyChecked(r.TransferLaw) && !r.TransferLaw4911 && !r.TransferLaw4912)
            return TCheck::NoTransferLaw;
        // Only the second mark asks for the guarantees. With TransferLaw4912 set, no list entry
        // ticked and no guarantees entered, the test above passes and this one returns
        // NoWaranties.
        if (r.TransferLaw4912 && r.TransferWaranties.isEmpty())
            return TCheck::NoWaranties;
    }
    if (!AnyChecked(r.DelDeadline))
        return TCheck::NoDeadline;
    if (!AnyChecked(r.Toms))
        return TCheck::NoTom;
    return TCheck::Ok;
}
} // namespace

// Checks an activity of the responsible party and stops at the first gap, so the user gets one
// message at a time and the order of the tests is the order of the messages. Texts count as
// present when they are not empty; blanks are not trimmed here. CatSpecial is not tested, so an
// activity without special categories passes.
TCheck CheckActivity(const TCheckInput& input)
{
    const TActivityRecord& r = input.Record;
    if (r.ProcessName.isEmpty())
        return TCheck::NameEmpty;
    // The record cannot tell whether another activity has this name, so the caller finds that out
    // and passes the answer in.
    if (input.NameTaken)
        return TCheck::NameTaken;
    if (r.Responsible.isEmpty())
        return TCheck::NoDepartment;
    if (r.Purpose.isEmpty())
        return TCheck::PurposeEmpty;
    // The record's bool is false both for "no" and for a question not answered yet. The separate
    // Chosen values tell the two apart, so "no" is accepted and silence is not.
    if (!input.ProfilingChosen)
        return TCheck::NoProfiling;
    if (!input.ScoringChosen)
        return TCheck::NoScoring;
    if (!AnyChecked(r.ProcessingLaw))
        return TCheck::NoProcessingLaw;
    if (!AnyChecked(r.Victims))
        return TCheck::NoVictims;
    if (!AnyChecked(r.CatNormal))
        return TCheck::NoCatNormal;
    // Internal and external recipients count together: one tick in either list is enough.
    if (!AnyChecked(r.ReciInternal) && !AnyChecked(r.ReciExternal))
        return TCheck::NoRecipient;
    return checkTransferToToms(r);
}

// The processor's counterpart to CheckActivity. Ticked categories of processing take the place of
// the purpose text, and Responsible holds the client's name. Profiling, scoring, legal bases and
// recipients are not asked for, so those fields may stay at their defaults.
TCheck CheckProcessorActivity(const TCheckInput& input)
{
    const TActivityRecord& r = input.Record;
    if (r.ProcessName.isEmpty())
        return TCheck::NameEmpty;
    if (input.NameTaken)
        return TCheck::NameTaken;
    if (r.Responsible.isEmpty())
        return TCheck::NoClient;
    if (!AnyChecked(r.Computing))
        return TCheck::NoComputing;
    if (!AnyChecked(r.Victims))
        return TCheck::NoVictims;
    if (!AnyChecked(r.CatNormal))
        return TCheck::NoCatNormal;
    return checkTransferToToms(r);
}

// Gives the text for a check result. The name is used for NameTaken only, and the side only for
// NameEmpty and NameTaken; the other messages are the same for both editors.
QString CheckMessage(TCheck check, const QString& name, TActivitySide side)
{
    const bool resp = side == sideResp;
    switch (check) {
    case TCheck::Ok:
        break;
    case TCheck::NameEmpty:
        // "Auftrasgs" is how this message has always read.
        return resp ? QStringLiteral("Geben Sie eine Verarbeitungstätigkeit ein!")
                    : QStringLiteral("Geben Sie eine Auftrasgsverarbeitungstätigkeit ein!");
    case TCheck::NameTaken:
        return (resp ? QStringLiteral("Verarbeitungstätigkeit ") : QStringLiteral("Auftragsverarbeitungstätigkeit "))
               + Q + name + Q + QStringLiteral(" ist bereits vorhanden!");
    case TCheck::NoClient:
        return QStringLiteral("Geben Sie den Auftraggeber und jeden Verantwortlichen an, in dessen Auftrag Sie "
                              "personenbezogene Daten verarbeiten!");
    case TCheck::NoComputing:
        return QStringLiteral(
            "Legen Sie mindestens eine Verarbeitungstätigkeit an und wählen Sie mindestens eine aus!");
    case TCheck::NoDepartment:
        return QStringLiteral("Legen Sie mindestens eine verantwortliche Fachabteilung an, die mit der Verarbeitung "
                              "personenbezogener Daten mit dieser Verarbeitungstätigkeit betraut ist und wählen Sie "
                              "mindestens eine aus!");
    case TCheck::PurposeEmpty:
        return QStringLiteral("Geben Sie den Zweck der Verarbeitung personenbezogener Daten ein!");
    case TCheck::NoProfiling:
        return QStringLiteral("Geben Sie an, ob diese Verarbeitungstätigkeit dem Profiling dient!");
    case TCheck::NoScoring:
        return QStringLiteral("Geben Sie an, ob diese Verarbeitungstätigkeit dem Scoring dient!");
    case TCheck::NoProcessingLaw:
        return QStringLiteral("Legen Sie mindestens eine Rechtsgrundlage für die Verarbeitung personenbezogener Daten "
                              "an und wählen Sie mindestens eine aus! Nach der DS-GVO muss für jede Verarbeitung "
                              "personenbezogener Daten eine Rechtsgrundlage vorliegen. Liegt keine Rechtsgrundlage "
                              "vor, ist die Verarbeitung nicht möglich!");
    case TCheck::NoVictims:
        return QStringLiteral("Legen Sie mindestens eine Kategorie von betroffenen Personen an, die von dieser "
                              "Datenverarbeitung betroffen sind und wählen Sie mindestens eine aus!");
    case TCheck::NoCatNormal:
        return QStringLiteral("Legen Sie mindestens eine Kategorie von personenbezogenen Daten, die von dieser "
                              "Datenverarbeitung betroffen sind und wählen Sie mindestens eine aus!");
    case TCheck::NoRecipient:
        return QStringLiteral("Legen Sie mindestens einen internen oder externen Empfänger personengezogener Daten "
                              "zu dieser Datenverarbeitung und wählen Sie mindestens einesn aus!");
    case TCheck::NoTransferDesc:
        return QStringLiteral("Beschreiben Sie, wie die Datenübermittlung in ein Drittland außerhalb der EU erfolgt!");
    case TCheck::NoTransferReci:
        return QStringLiteral("Gegen Sie Datenempfänger außerhalb der EU an!");
    case TCheck::NoTransferLaw:
        // Two carriage returns in a row leave an empty line between the paragraphs. Q is inserted
        // around the field names and the suggested entries, so the quotes match those of the other
        // messages.
        return QStringLiteral("Die Rechtsgrundlage für die Datenübermittlung in ein Land außerhalb der EU fehlt!") + CR
               + CR
               + QStringLiteral(
                   "Legen und wählen Sie mindestens eine Rechtsgrundlage für die Übermittlung personenbezogener "
                   "Daten in ein Drittland (außerhalb der EU) oder an eine internationale Organisation! Existiert "
                   "für die Übermittlung keine andere Rechtsgrundlage, geben sie an, ob die Datenübermittlung auf "
                   "Grundlage von Artikel 49 Absatz 1 Unterabsatz 1 DS-GVO oder Artikel 49 Absatz 1 Unterabsatz 2 "
                   "DS-GVO erfolgt. Treffen diese rechtliche Grundlagen ebenfalls nicht auf die Datenübermittlung "
                   "zu, ist sie grundsätzlich nicht erlaubt und darf nicht durchgeführt werden!")
               + CR + CR
               + QStringLiteral(
                   "Abhilfe kann unter Umständen Artikel 6 Absatz 1 Buchstabe f DS-GVO schaffen. Jedoch nur, wenn "
                   "die Rechte der betreffenden Person, deren personenbezogenen Daten verarbeitet werden, nicht dem "
                   "Verarbeitungszweck überwiegen. Je sensibler die Daten sind, desto schwerer wiegen die Rechte der "
                   "betroffenen Person. Ist diese Rechtsgrundlage möglich, tragen Sie in diesem Fall bei ")
               + Q
               + QStringLiteral("Rechtsgrundlage der Übermittlung in ein Drittland oder an eine internationale "
                                "Organisation")
               + Q + QStringLiteral(" ") + Q
               + QStringLiteral("Berechtigtes Interesse im Sinne des Art. 6 Abs. 1 lit. f DS-GVO") + Q
               + QStringLiteral(" ein.") + CR + CR
               + QStringLiteral(
                   "Für weitere Abhilfe könnte der Abschluss eines Auftragsverarbeitungsvertrages nach Artikel 28 "
                   "DS-GVO mit dem Empfänger der Daten sorgen. Sofern dies möglich ist, tragen Sie nach Abschluss "
                   "des Auftragsverarbeitungsvertrags bei ")
               + Q
               + QStringLiteral("Rechtsgrundlage der Übermittlung in ein Drittland oder eine internationale "
                                "Organisation")
               + Q + QStringLiteral(" ") + Q + QStringLiteral("Auftragsverarbeitung nach Artikel 28 DS-GVO") + Q
               + QStringLiteral(" ein!");
    case TCheck::NoWaranties:
        return QStringLiteral("Gegen Sie übernommen angemessenen Garantien zum Schutz personenbezogener Daten beim "
                              "Datentransfer außerhalb der EU ein!");
    case TCheck::NoDeadline:
        return QStringLiteral(
            "Legen Sie mindetens eine Löschfrist an. Wählen Sie dann mindestens eine Löschfrist aus!");
    case TCheck::NoTom:
        return QStringLiteral("Legen Sie mindestens eine Anlage zu ergriffenen technischen und organisatorischen "
                              "Maßnahmen (TOM) zum Schutz personenbezogener Daten an. Wählen Sie dann mindestens "
                              "eine Anlage aus!");
    }
    // Ok ends here with an empty string, which callers can take as "nothing to report". There is
    // no default case, so a compiler that warns about unhandled enum values can point out a new
    // TCheck value without a message.
    return QString();
}

} // namespace EditorRules
