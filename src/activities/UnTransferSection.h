#pragma once

#include <QWidget>

#include "activities/ActivityRecord.h"
#include "ui/CaptionRows.h"

class QCheckBox;
class QPlainTextEdit;
class TListSection;
struct TListSectionSetup;

// The transfer of data to third countries: the switch, the description, the recipients, the
// reason, the legal bases and the two Art. 49 boxes with the safeguards. The switch enables or
// greys every other control (also those registered with AddSwitched), keeping the texts. Too
// narrow for its labels beside their inputs, it puts them above.
class TTransferSection final : public QWidget
{
    Q_OBJECT

public:
    TTransferSection(const TListSectionSetup& lawList, QWidget* parent = nullptr);

    QCheckBox* Switch() const { return chbTransfer; }
    bool IsOn() const;
    void SetOn(bool on);
    QPlainTextEdit* Description() const { return memTransferDesc; }
    QPlainTextEdit* Recipients() const { return memTransferReci; }
    QPlainTextEdit* Reason() const { return memTransferReason; }
    QPlainTextEdit* Waranties() const { return memTransferWaranties; }
    TListSection* LawList() const { return FLawList; }
    QCheckBox* Art4911() const { return chbArt4911; }
    QCheckBox* Art4912() const { return chbArt4912; }

    // A control outside the section that follows the switch (the law buttons).
    void AddSwitched(QWidget* control);

    // The switch, the texts and the two Art. 49 boxes into / from a record (the legal bases
    // are one of the editor's lists).
    void ToRecord(TActivityRecord& record) const;
    // From a stored version, the ticked legal bases included.
    void Load(const TActivityRecord& record);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySwitch();

    static constexpr int LabelColumnWidth = 160;

    QCheckBox* chbTransfer;
    QPlainTextEdit* memTransferDesc;
    QPlainTextEdit* memTransferReci;
    QPlainTextEdit* memTransferReason;
    QPlainTextEdit* memTransferWaranties;
    TListSection* FLawList;
    QCheckBox* chbArt4911;
    QCheckBox* chbArt4912;
    QList<QWidget*> FSwitched;
    // The labels beside or above their inputs.
    TCaptionRows FRows;
};
