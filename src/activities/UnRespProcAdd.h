#pragma once

#include "activities/ActivityFiles.h"
#include "activities/EditorRules.h"
#include "ui/EditorRegistry.h"

#include <QDialog>

#include <array>
#include <functional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TCheckListView;
class TEditorPage;
class TListSection;
class TRiskSection;
class TTransferSection;
class TfrmMain;

// "Neue Verarbeitungstätigkeit": records a new processing activity of the client as
// responsible party. It opens with the next number, the client's departments, selection lists
// and TOM attachments; "OK" checks the entries in a fixed order and saves the activity, its
// grid row and the selection lists. While open, the department and TOM dialogs add their new
// rows to its lists.
class TfrmRespProcAdd : public QDialog, public IActivityEditorLists
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmRespProcAdd)

public:
    static const QString Caption;
    static const QString CancelQuestion;

    // `main` (may be null in tests) opens the common-data dialogs, the law pages and gets the
    // saved row in its grid.
    TfrmRespProcAdd(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted);
    ~TfrmRespProcAdd() override;

    // A caller may preset the name and the purpose; a preset name is kept as it is.
    void SetProcessName(const QString& name);
    void SetPurpose(const QString& purpose);

    // The record as the controls hold it (lists with every row).
    TActivityRecord Record() const;
    int ProcessNumber() const;

    // Replaces OpenURL of the main window (tests).
    std::function<void(const QString&)> OnOpenUrl;

    // IActivityEditorLists
    void AddDepartment(const QStringList& row) override;
    void AddSubcontractor(const QStringList& row) override;
    void AddTom(const QString& caption) override;
    void UpdateDepartment(const QStringList& row) override;
    void UpdateSubcontractor(const QStringList& row) override;

    TListSection* Section(EditorRules::TSelectionList list) const { return FLists[std::size_t(list)]; }

public slots:
    // "Abbrechen" and Escape: asks first.
    void CancelClicked();
    void OkClicked();
    void done(int result) override;

protected:
    // The name check of this kind of editor.
    virtual bool NameTaken(const QString& name) const;
    // Saves the checked record; false keeps the dialog open.
    virtual bool Save(const TActivityRecord& record);
    bool SaveAs(TSaveKind kind, int number, const TActivityRecord& record);

    void keyPressEvent(QKeyEvent* event) override;

    // Controls the revision editor fills.
    QLineEdit* edtProcess;
    QLabel* lblProcId;
    QDateTimeEdit* dtpStart;
    QDateTimeEdit* dtpChanged;
    QPushButton* btnOK;
    QPushButton* btnCancel;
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
    TCheckListView* ListViewTOM;
    QToolButton* toolbtnTOMAdd;
    QToolButton* toolbtnTOMEdit;
    TEditorPage* FPage;

    TfrmMain* const FMain;
    const QString FSaveDir;
    const bool FEncrypted;

    virtual EditorRegistry::TEditorKind RegistryKind() const { return EditorRegistry::TEditorKind::Resp; }
    void RegisterEditor();

private:
    void buildHeader(class QVBoxLayout* layout);
    void buildPage();
    QWidget* buildProfiling();
    QWidget* buildDepartments();
    QWidget* buildToms();
    TListSection* makeList(EditorRules::TSelectionList list, const QString& name, const QStringList& headers,
                           const QString& addHint, const QString& deleteHint, const QString& note);
    void runOpeningSteps();
    void openUrl(const QString& url);
    void nameLeft(const QString& name);
    void startChanged();
    void newDepartment();
    void editDepartment();
    void newTom();
    void editTom();
    void markFailure(EditorRules::TCheck check);
    void addListRow(TCheckListView* list, const TListEntry& entry);

};
