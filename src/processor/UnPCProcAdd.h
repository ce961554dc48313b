#pragma once

#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnActivityEditor.h"

#include <array>

class QPlainTextEdit;
class QToolButton;
class TCheckListView;
class TListSection;
class TTransferSection;

// "Neue Auftragsverarbeitung": records a processing the client carries out on behalf of
// others. It opens with the next number, the preset client text, the processor's selection
// lists, the subcontractors and the "AV" TOM attachments; "OK" checks the entries in a fixed
// order and saves the activity ("av%d.ini"), its index entry, its grid row and the selection
// lists. While open, the subcontractor and TOM dialogs add their new rows to its lists.
class TfrmPCProcAdd : public TActivityEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPCProcAdd)

public:
    static const QString Caption;
    // The seven lines the client text starts with.
    static const QString ClientPreset;

    // Opens for the session's current client (throws EVelloxError without one).
    TfrmPCProcAdd(QWidget* parent, TSession& session);

    TActivityRecord Record() const override;

    // IActivityEditorLists
    void AddSubcontractor(const QStringList& row) override;
    void UpdateSubcontractor(const QStringList& row) override;

    TListSection* Section(EditorRules::TProcessorList list) const { return FLists[std::size_t(list)]; }

protected:
    EditorRules::TCheck CheckRecord(const TActivityRecord& record) const override;
    QList<QWidget*> FailedControls(EditorRules::TCheck check) const override;
    void LoadSections(const TActivityRecord& record) override;

    // Controls the revision editor fills.
    QPlainTextEdit* memResponsible;
    std::array<TListSection*, EditorRules::ProcessorListCount> FLists{};
    TTransferSection* FTransfer;
    TCheckListView* ListViewSubcontractor;
    QToolButton* toolbtnSubcontractorAdd;
    QToolButton* toolbtnSubcontractorEdit;

private:
    void buildPage();
    QWidget* buildSubcontractors();
    TListSection* makeList(EditorRules::TProcessorList list, const QString& name, const QStringList& headers,
                           const QString& addHint, const QString& deleteHint, const QString& note);
    void runOpeningSteps();
    void newSubcontractor();
    void editSubcontractor();
};
