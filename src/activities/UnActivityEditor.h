#pragma once

#include "activities/ActivityNumbers.h"
#include "activities/ActivityRecord.h"
#include "activities/EditorRules.h"
#include "commondata/TomKind.h"

#include <QDialog>

#include <QVector>

#include <functional>
#include <optional>

class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TCheckListView;
class TConfigFile;
class TEditorPage;
class TTransferSection;
class TSession;
struct TListSectionSetup;

// A list of records kept elsewhere (departments, subcontractors, TOM attachments) with its
// "Neu" and "Bearbeiten" buttons; Insert does what "Neu" does, Enter and a double click what
// "Bearbeiten" does. There is no delete.
struct TRecordListSetup {
    QString Name; // "ListView" + Name, "toolbtn" + Name + "Add" / "Edit"
    QStringList Headers;
    QString Help; // above the list; none when empty
    QString AddCaption;
    QString AddHint;
    QString AddIcon;
    QString EditCaption;
    QString EditHint;
    QString EditIcon;
};

struct TRecordList {
    QWidget* Box;
    TCheckListView* List;
    QToolButton* Add;
    QToolButton* Edit;
};

// A button beside a section's caption that opens a law text: "btn" + Name, a page of the GDPR
// text site (`Path`); without a path the split button of the Art. 6 legal bases.
struct TLawLink {
    QString Name;
    QString Caption;
    const char* Path = nullptr;
};

// One section of an editor's page: its name (object names "lbl" + Name ...), its caption ("¶"
// for line breaks), the law buttons beside the caption and what builds the input below it (run
// in table order, before the section's law buttons, so that the tab order follows the page).
struct TSectionSpec {
    QString Name;
    QString Caption;
    QVector<TLawLink> Laws;
    std::function<QWidget*()> Input;
};

// What sets the editors of the two sides apart in the frame they share.
struct TActivityEditorSetup {
    TActivitySide Side = sideResp;
    QString ObjectName;
    QString Caption;
    QString NameLabel;  // above the name field
    QString NamePreset; // text of the name field when the editor opens
    QString StartLabel; // above the first date
};

// What an open activity editor takes from the common-data dialogs while it is open: the rows of
// new and edited departments (responsible party), subcontractors (processor) and new TOM
// attachments of its kind.
class IActivityEditorLists
{
public:
    virtual ~IActivityEditorLists() = default;
    // A new record: its row is added ticked and selected, and the list sorted.
    virtual void AddDepartment(const QStringList& row) = 0;
    virtual void AddSubcontractor(const QStringList& row) = 0;
    virtual void AddTom(const QString& caption) = 0;
    // An edited record: the row of the same id takes the new texts.
    virtual void UpdateDepartment(const QStringList& row) = 0;
    virtual void UpdateSubcontractor(const QStringList& row) = 0;
};

// Connects the session's common-data signals to `lists` for as long as `context` lives (or until
// it disconnects): the responsible party's editors get departments and "VA" attachments, the
// processor's subcontractors and "AV" attachments.
void ConnectEditorLists(TSession& session, TActivitySide side, QObject* context, IActivityEditorLists* lists);

// The frame of an activity editor: the header with the name, the number, the two dates and
// "OK"/"Abbrechen"; the scrolling page the editor fills with its sections; the TOM list of its
// side; the cancel question; the checks and the save of "OK". While open it takes the new rows
// of the common-data and TOM dialogs from the session's signals.
class TActivityEditor : public QDialog, public IActivityEditorLists
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TActivityEditor)

public:
    static const QString CancelQuestion;

    int ProcessNumber() const;
    // The name of the stored version loaded (revision editors); empty for a new activity.
    const QString& ProcTitle() const { return FProcTitle; }

    // Replaces the system's handler of the law pages' addresses (tests).
    std::function<void(const QString&)> OnOpenUrl;

    // Fills the header and every section from a stored version.
    void Load(const TActivityRecord& record);

    // IActivityEditorLists: a new TOM attachment is added ticked and selected. The rows of the
    // other side's common data never reach this editor.
    void AddTom(const QString& caption) override;
    void AddDepartment(const QStringList&) override {}
    void AddSubcontractor(const QStringList&) override {}
    void UpdateDepartment(const QStringList&) override {}
    void UpdateSubcontractor(const QStringList&) override {}

    // The record as the controls hold it (lists with every row).
    virtual TActivityRecord Record() const = 0;

public slots:
    // "Abbrechen" and Escape: asks first.
    void CancelClicked();
    // "OK": the checks in their order (the first failure is shown and its controls marked), then
    // the save; the editor closes with Accepted only after a successful save.
    void OkClicked();
    void done(int result) override;

protected:
    TActivityEditor(QWidget* parent, TSession& session, const TActivityEditorSetup& setup);

    // The first failing check of this side's rules, the name check included.
    virtual EditorRules::TCheck CheckRecord(const TActivityRecord& record) const = 0;
    // The controls a failed check marks, the first one focused.
    virtual QList<QWidget*> FailedControls(EditorRules::TCheck check) const = 0;
    // Fills the sections (everything below the header) from a stored version.
    virtual void LoadSections(const TActivityRecord& record) = 0;

    // Turns the editor into the revision editor of activity `number`: the start date is fixed
    // and the latest version loaded; "OK" appends the next version.
    void OpenStored(int number);
    bool NameTaken(const QString& name) const;

    // Puts sections on the page, in the order of the table.
    void AddSections(const QVector<TSectionSpec>& sections);
    // Called once every section is on the page.
    void FinishPage();
    // The TOM section's input: toolbar, list and `help` above them.
    QWidget* BuildToms(const QString& help);
    // The software section, alike in both editors: caption, law button and help above the list
    // that `softwareList` builds (the editor's own list with SoftwareHeaders()).
    TSectionSpec SoftwareSection(std::function<QWidget*()> softwareList);
    // A button that opens a page of the GDPR text site in the browser.
    QWidget* GdprButton(const QString& name, const QString& caption, const char* path);
    // The transfer section with its law buttons: `fixed` first, then those that follow the
    // switch (Art. 6, Art. 28, the Commission's adequacy decisions, Art. 45, Art. 46, Art. 49);
    // with `adequacyLast` the adequacy button ends the row.
    TTransferSection* AddTransferSection(const QString& caption, const QList<QWidget*>& fixed,
                                         const TListSectionSetup& lawList, bool adequacyLast);
    // The column headers of the software list: name, three rights, three kinds of provision.
    static QStringList SoftwareHeaders();
    TRecordList BuildRecordList(const TRecordListSetup& setup, const std::function<void()>& onNew,
                                const std::function<void()>& onEdit);
    // Both dates to now, the next number of this side's index.
    void ResetHeader();
    // A preset name is kept as it is, even beyond the typing limit.
    void PresetName(const QString& name);

    // Saves a checked record through the session (files, grid row, selection lists): a new
    // activity under the number it takes with its file at the first "OK" (kept for a repeated
    // one), a stored one as its next version; false keeps the editor open.
    bool Save(const TActivityRecord& record);

    // Called when the name field loses the focus, with the trimmed name.
    virtual void NameLeft(const QString& name);

    void OpenUrl(const QString& url);
    // Rows of the common-data lists (departments, subcontractors): a new record's row is added
    // ticked and selected.
    static void AddRecordRow(TCheckListView* list, const QStringList& row);
    // The selected row as caption and columns; empty when none is selected or no client is open
    // (the common-data dialogs need both).
    QStringList SelectedRecordRow(const TCheckListView* list) const;
    bool CanOpenCommonData() const;
    // An edited record's row: the row of the same id (in `idColumn`) takes the new texts.
    static void UpdateRowById(TCheckListView* list, const QStringList& row, int idColumn);

    // Paints the controls of a failed check and focuses the first.
    void MarkControls(const QList<QWidget*>& controls);
    // Adds a row ticked and selected, sorts the list and shows the row.
    static void AddListRow(TCheckListView* list, const TListEntry& entry);
    // The widgets one below the other, without margins.
    static QWidget* Stack(QWidget* parent, const QList<QWidget*>& widgets);

    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QLineEdit* edtProcess;
    QLabel* lblProcId;
    QDateTimeEdit* dtpStart;
    QDateTimeEdit* dtpChanged;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    TCheckListView* ListViewTOM = nullptr;
    QToolButton* toolbtnTOMAdd = nullptr;
    QToolButton* toolbtnTOMEdit = nullptr;
    TEditorPage* FPage;

    TSession& FSession;
    const TActivitySide FSide;

private:
    void buildHeader(QVBoxLayout* layout, const TActivityEditorSetup& setup);
    void arrangeHeader(bool twoRows);
    void newTom();
    void editTom();

    QHBoxLayout* FHeaderRow = nullptr;
    QHBoxLayout* FDatesRow = nullptr;
    QWidget* FStartBox = nullptr;
    QWidget* FChangedBox = nullptr;
    std::optional<int> FStoredNumber;
    // The number a new activity took at its first "OK", kept for a repeated one.
    std::optional<ActivityNumbers::TReservation> FReserved;
    // The activity file as the revision editor read it (TSession::NoteRead).
    QString FNotedFile;
    // The bar of a client someone else works in; none otherwise.
    QLabel* FReadOnly = nullptr;
    QString FProcTitle;
};
