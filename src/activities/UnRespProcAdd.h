#pragma once

#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "activities/UnActivityEditor.h"

#include <array>

class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class TCheckListView;
class TListSection;
class TRiskSection;
class TTransferSection;

// "Neue Verarbeitungstätigkeit": records a new processing activity of the client as
// responsible party. It opens with the next number, the client's departments, selection lists
// and TOM attachments; "OK" checks the entries in a fixed order and saves the activity, its
// grid row and the selection lists. While open, the department and TOM dialogs add their new
// rows to its lists.
class TfrmRespProcAdd : public TActivityEditor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRespProcAdd)

public:
    static const QString Caption;

    // Opens for the session's current client (throws EVelloxError without one).
    TfrmRespProcAdd(QWidget* parent, TSession& session);

    // A caller may preset the name and the purpose; a preset name is kept as it is.
    void SetProcessName(const QString& name);
    void SetPurpose(const QString& purpose);

    TActivityRecord Record() const override;

    // IActivityEditorLists
    void AddDepartment(const QStringList& row) override;
    void UpdateDepartment(const QStringList& row) override;

    TListSection* Section(EditorRules::TSelectionList list) const { return FLists[std::size_t(list)]; }

protected:
    EditorRules::TCheck CheckRecord(const TActivityRecord& record) const override;
    QList<QWidget*> FailedControls(EditorRules::TCheck check) const override;
    void LoadSections(const TActivityRecord& record) override;
    void NameLeft(const QString& name) override;

    // Controls the revision editor fills.
    TCheckListView* ListViewDepart;
    QToolButton* toolbtnDepartAdd;
    QToolButton* toolbtnDepartEdit;
    QPlainTextEdit* memPurpose;
    QWidget* pnlProfiling;
    QRadioButton* rbProfilingYes;
    QRadioButton* rbProfilingNo;
    QWidget* pnlScoring;
    QRadioButton* rbScoringYes;
    QRadioButton* rbScoringNo;
    QPlainTextEdit* memMethod;
    std::array<TListSection*, EditorRules::SelectionListCount> FLists{};
    TTransferSection* FTransfer;
    TRiskSection* FRisk;

private:
    void buildPage();
    QWidget* buildProfiling();
    QWidget* buildDepartments();
    TListSection* makeList(EditorRules::TSelectionList list, const QString& name, const QStringList& headers,
                           const QString& addHint, const QString& deleteHint, const QString& note);
    void runOpeningSteps();
    void newDepartment();
    void editDepartment();
};
