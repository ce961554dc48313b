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

    TfrmPCProcAdd(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted);

    // The record as the controls hold it (lists with every row).
    TActivityRecord Record() const;

    // IActivityEditorLists
    void AddSubcontractor(const QStringList& row) override;
    void UpdateSubcontractor(const QStringList& row) override;

    TListSection* Section(EditorRules::TProcessorList list) const { return FLists[std::size_t(list)]; }

public slots:
    void OkClicked() override;

protected:
    // The name check of this kind of editor.
    virtual bool NameTaken(const QString& name) const;
    // Saves the checked record; false keeps the dialog open.
    virtual bool Save(const TActivityRecord& record);

    // Controls the revision editor fills.
    QPlainTextEdit* memResponsible;
    std::array<TListSection*, EditorRules::ProcessorListCount> FLists{};
    TTransferSection* FTransfer;
    TCheckListView* ListViewSubcontractor;
    QToolButton* toolbtnSubcontractorAdd;
    QToolButton* toolbtnSubcontractorEdit;

private:
    void buildPage();
    TListSection* makeList(EditorRules::TProcessorList list, const QString& name, const QStringList& headers,
                           const QString& addHint, const QString& deleteHint, const QString& note);
    void runOpeningSteps();
    void newSubcontractor();
    void editSubcontractor();
    void markFailure(EditorRules::TCheck check);
};
