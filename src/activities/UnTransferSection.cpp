/*
 * Lays out the inputs for transfers to third countries and ties them to one check box. Each change
 * of that box runs applySwitch, which enables or disables the section's other children, the list
 * of legal bases and the outside controls registered through AddSwitched. Load and ToRecord move
 * the contents between the controls and a record whether the switch is on or off. FRows holds the
 * label and input pairs, and resizeEvent lets it choose the arrangement that fits the width.
 */
#include "activities/UnTransferSection.h"

#include "activities/UnCheckListView.h"
#include "activities/UnEditorFields.h"
#include "activities/UnListSection.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using EditorFields::MakeMemo;
using EditorFields::MakeText;

namespace {
const QString H7 = QStringLiteral(
    "Wenn personenbezogene Daten auf Grundlage von Artikel 6 Absatz 1 Buchstabe f DS-GVO oder im Rahmen einer "
    "Auftragsverarbeitung nach Artikel 28 DS-GVO übermittelt werden: Warum werden Daten in ein Land außerhalb der "
    "EU oder an eine internationale Organisation auf dieser Grundlage übermittelt?");
const QString H8 = QStringLiteral(
    "Wenn weder ein Angemessenheitsbeschluss der Europäischen Kommission nach Artikel 45 Absatz 3 DS-GVO vorliegt "
    "noch geeignete Garantien nach Artikel 46 DS-GVO, einschließlich verbindlicher interner "
    "Datenschutzvorschriften, bestehen, ist eine Übermittlung oder eine Reihe von Übermittlungen "
    "personenbezogener Daten an ein Drittland außerhalb der EU oder an eine internationale Organisation nur "
    "unter einer der folgenden Bedingungen zulässig:");
const QString H9 = QStringLiteral("a) Einwilligung der betreffenden Person liegt vor. Dies gilt nicht für Behörden¶"
                                  "    (Art. 49 Abs. 3 DS-GVO).¶"
                                  "b) Die Übermittlung ist zur Erfüllung eines Vertrages oder von¶"
                                  "    vorvertraglichen Maßnahmen notwendig. Dies gilt nicht für Behörden¶"
                                  "    (Art. 49 Abs. 3 DS-GVO).¶"
                                  "c) Abschluss oder Erfüllung eines Vertrags, den Sie mit einem Dritten im¶"
                                  "    Interesse der betreffenden Person geschlossen haben. Dies gilt nicht für¶"
                                  "    Behörden (Art. 49 Abs. 3 DS-GVO).¶"
                                  "d) Wichtige Gründe des öffentlichen Interesses, die jedoch im Recht des¶"
                                  "     EU-Mitgliedsstaates vorgesehen sein müssen (Art. 49 Abs. 4 DS-GVO).¶"
                                  "e) Ausübung und Verteidigung von Rechtsansprüchen.¶"
                                  "f)  Schutz lebenswichtiger Interessen der betreffenden Person.¶"
                                  "g) Öffentliches (behördliches) Register zur Information der Öffentlichkeit,¶"
                                  "     über das jedoch nur Einzelauskunft erteilt wird (Art. 49 Abs. 2 DS-GVO).");
} // namespace

// FRows takes the grid that is installed as this widget's layout, so layout() below is that same
// grid. The controls are created with this section as parent, which is how applySwitch finds them
// or the containers they are stacked in.
TTransferSection::TTransferSection(const TListSectionSetup& lawList, QWidget* parent)
    : QWidget(parent)
    , FRows(new QGridLayout(this), LabelColumnWidth)
{
    setObjectName(QStringLiteral("pnlTransfer"));
    chbTransfer = new QCheckBox(QStringLiteral("Daten werden in ein Land außerhalb der EU übermittelt"), this);
    chbTransfer->setObjectName(QStringLiteral("chbTransfer"));
    QFont bold = chbTransfer->font();
    bold.setBold(true);
    chbTransfer->setFont(bold);

    memTransferDesc = MakeMemo(QStringLiteral("memTransferDesc"), this);
    memTransferReci = MakeMemo(QStringLiteral("memTransferReci"), this);
    memTransferReason = MakeMemo(QStringLiteral("memTransferReason"), this);
    memTransferWaranties = MakeMemo(QStringLiteral("memTransferWaranties"), this);
    FLawList = new TListSection(lawList, this);
    EditorFields::GreyWhenDisabled(FLawList->List());
    chbArt4911 = new QCheckBox(QStringLiteral("Datenübermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 1 DS-GVO"),
                               this);
    chbArt4911->setObjectName(QStringLiteral("chbArt4911"));
    chbArt4912 = new QCheckBox(
        QStringLiteral("oder Datenübermittlung auf Basis von Art. 49 Abs. 1 Unterabsatz 2 DS-GVO"), this);
    chbArt4912->setObjectName(QStringLiteral("chbArt4912"));

    auto* heading = MakeText(QStringLiteral("lblTransferReciHeading"),
                             QStringLiteral("Empfänger der Daten - Drittland oder internationale Organisation:"), this);
    heading->setFont(bold);
    layout()->setContentsMargins(0, 0, 0, 0);
    // Each pair is a label and its input, in order from top to bottom; a null label marks a row
    // that has none, such as the switch itself or a text standing above its memo.
    const QVector<QPair<QWidget*, QWidget*>> rows = {
        {nullptr, chbTransfer},
        {nullptr, MakeText(QStringLiteral("lblTransferDesc"),
                           QStringLiteral("Die Datenübermittlung findet wie folgt statt:"), this)},
        {nullptr, memTransferDesc},
        {nullptr, heading},
        {MakeText(QStringLiteral("lblTransferReci"), QStringLiteral("Nennung der konkreten Datenempfänger"), this),
         memTransferReci},
        {MakeText(QStringLiteral("lblTransferReason"), QStringLiteral("Begründung der Datenübermittlung"), this),
         EditorFields::Stack(this, {MakeText(QStringLiteral("lblTransferReasonHelp"), H7, this), memTransferReason})},
        {MakeText(QStringLiteral("lblTransferLaw"),
                  QStringLiteral("Rechtsgrundlage der Übermittlung in ein Drittland oder an eine "
                                 "internationale Organisation"),
                  this),
         FLawList},
        {MakeText(QStringLiteral("lblArt49"),
                  QStringLiteral("Sofern es sich um eine in Art. 49 DS-GVO genannte Datenübermittlung "
                                 "handelt"),
                  this),
         EditorFields::Stack(
             this, {MakeText(QStringLiteral("lblArt49Help"), H8, this), chbArt4911,
                    MakeText(QStringLiteral("lblArt49Conditions"), H9, this), chbArt4912,
                    MakeText(QStringLiteral("lblTransferWaranties"),
                             QStringLiteral("Geben Sie die hierzu übernommenen angemessenen Garantien ein:"), this),
                    memTransferWaranties})},
    };
    // The pairs have to be in FRows before the calls below, which arrange them and ask for their
    // width.
    for (const auto& row : rows)
        FRows.Add(row.first, row.second);
    FRows.Arrange(false);
    // The least width is that of one column: the section then switches (resizeEvent) instead of
    // keeping its two columns by their own width.
    setMinimumWidth(FRows.OneColumnWidth());

    // The signal comes for a click and for setChecked alike, but only when the state really
    // changes.
    connect(chbTransfer, &QCheckBox::toggled, this, &TTransferSection::applySwitch);
    // Either Unterabsatz, never both.
    connect(chbArt4911, &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking acts on the other box. Unticking does nothing, so both may be clear, and
        // the setChecked(false) sent from here does not bounce back.
        if (on)
            chbArt4912->setChecked(false);
    });
    connect(chbArt4912, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chbArt4911->setChecked(false);
    });
    // No signal has been sent for the initial state. The switch starts unticked, so this call
    // disables the inputs from the start.
    applySwitch();
}

void TTransferSection::resizeEvent(QResizeEvent* event)
{
    // Qt has already set the new geometry when this event arrives, so width() below is the new
    // width.
    QWidget::resizeEvent(event);
    // Narrower than its two columns (the label column beside the Art. 49 boxes' texts, which
    // cannot wrap), the section puts each label above its input.
    FRows.Fit(width());
}

bool TTransferSection::IsOn() const
{
    return chbTransfer->isChecked();
}

// Calls applySwitch itself because setChecked sends no signal when the state stays the same. After
// a real change it runs a second time, which merely sets the same states again.
void TTransferSection::SetOn(bool on)
{
    chbTransfer->setChecked(on);
    applySwitch();
}

// Brings the control into line at once, so it may be registered before or after the switch is set.
// The section keeps a plain pointer and has no way to remove it, so the control must not be
// destroyed while the switch can still change.
void TTransferSection::AddSwitched(QWidget* control)
{
    FSwitched << control;
    control->setEnabled(IsOn());
}

// Changes only the enabled state; texts and ticks stay, so switching off and on again loses no
// entry.
void TTransferSection::applySwitch()
{
    const bool on = IsOn();
    // Direct children are enough: Qt disables whatever lies inside a disabled container, which
    // covers the stacked texts, memos and Art. 49 boxes.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The switch must stay usable, or it could not be turned on again once it is off. The law
        // list is left out because it takes the state through its own SetSwitchedOn.
        if (child != chbTransfer && child != FLawList)
            child->setEnabled(on);
    }
    FLawList->SetSwitchedOn(on);
    for (QWidget* control : qAsConst(FSwitched))
        control->setEnabled(on);
}

// Writes the texts and both boxes even when the switch is off, so entries made earlier are kept in
// the record. TransferLaw and all fields outside this section are left as they are.
void TTransferSection::ToRecord(TActivityRecord& r) const
{
    r.Transfer = IsOn();
    r.TransferDesc = EditorFields::MemoText(memTransferDesc);
    r.TransferReci = EditorFields::MemoText(memTransferReci);
    r.TransferReason = EditorFields::MemoText(memTransferReason);
    r.TransferLaw4911 = chbArt4911->isChecked();
    r.TransferLaw4912 = chbArt4912->isChecked();
    r.TransferWaranties = EditorFields::MemoText(memTransferWaranties);
}

void TTransferSection::Load(const TActivityRecord& record)
{
    // The order against the lines below is free, since Qt lets a program set texts and ticks in
    // disabled controls too.
    SetOn(record.Transfer);
    memTransferDesc->setPlainText(record.TransferDesc);
    memTransferReci->setPlainText(record.TransferReci);
    memTransferReason->setPlainText(record.TransferReason);
    FLawList->List()->TickList(record.TransferLaw);
    // Ticking one box clears the other, so a record with both keeps Unterabsatz 2.
    chbArt4911->setChecked(record.TransferLaw4911);
    // With both flags set, the line above ticks the first box, then this one ticks the second and
    // thereby clears the first. With only the first flag set, a tick left here from before is
    // already gone and this line changes nothing.
    chbArt4912->setChecked(record.TransferLaw4912);
    memTransferWaranties->setPlainText(record.TransferWaranties);
}
