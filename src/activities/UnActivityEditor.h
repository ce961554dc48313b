#pragma once

#include "activities/ActivityRecord.h"
#include "ui/EditorRegistry.h"

#include <QDialog>

#include <functional>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TCheckListView;
class TConfigFile;
class TEditorPage;
class TTransferSection;
class TfrmMain;
struct TListSectionSetup;

// A list of records kept elsewhere (departments, subcontractors, TOM attachments) with its
// "Neu" and "Bearbeiten" buttons; Insert does what "Neu" does, Enter and a double click what
// "Bearbeiten" does. There is no delete.
struct TRecordListSetup {
    QString Name;     // "ListView" + Name, "toolbtn" + Name + "Add" / "Edit"
    QStringList Headers;
    QString Help;     // above the list; none when empty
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

// What sets the editors of the two sides apart in the frame they share.
struct TActivityEditorSetup {
    TActivitySide Side = sideResp;
    QString ObjectName;
    QString Caption;
    QString NameLabel;  // above the name field
    QString NamePreset; // text of the name field when the editor opens
    QString StartLabel; // above the first date
};

// The frame of an activity editor: the header with the name, the number, the two dates and
// "OK"/"Abbrechen"; the scrolling page the editor fills with its sections; the TOM list of its
// side; the cancel question; the place in the registry of open editors through which the
// common-data and TOM dialogs add their new rows while it is open.
class TActivityEditor : public QDialog, public IActivityEditorLists
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TActivityEditor)

public:
    static const QString CancelQuestion;

    ~TActivityEditor() override;

    int ProcessNumber() const;

    // Replaces OpenURL of the main window (tests).
    std::function<void(const QString&)> OnOpenUrl;

    // IActivityEditorLists: a new TOM attachment is added ticked and selected. The rows of the
    // other side's common data never reach this editor.
    void AddTom(const QString& caption) override;
    void AddDepartment(const QStringList&) override {}
    void AddSubcontractor(const QStringList&) override {}
    void UpdateDepartment(const QStringList&) override {}
    void UpdateSubcontractor(const QStringList&) override {}

public slots:
    // "Abbrechen" and Escape: asks first.
    void CancelClicked();
    virtual void OkClicked() = 0;
    void done(int result) override;

protected:
    // `main` (may be null in tests) opens the common-data dialogs, the law pages and gets the
    // saved row in its grid.
    TActivityEditor(QWidget* parent, TfrmMain* main, const QString& clientFolder, bool encrypted,
                    const TActivityEditorSetup& setup);

    // Called once every section is on the page.
    void FinishPage();
    // The TOM section's input: toolbar, list and `help` above them.
    QWidget* BuildToms(const QString& help);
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
    // The header of a stored version: name (kept whole, whatever its length), number, the start
    // date (now when absent); the change date becomes now. Returns the name as shown.
    QString LoadStoredHeader(const TConfigFile& file, const QString& section);
    // A preset name is kept as it is, even beyond the typing limit.
    void PresetName(const QString& name);

    // The number a new activity of this side gets: "ids" of the index + 1.
    int NextNumber() const;
    // Saves a checked record as activity `number` of this side (files, grid row, selection
    // lists); false keeps the editor open.
    bool SaveAs(TSaveKind kind, int number, const TActivityRecord& record);

    // Called when the name field loses the focus, with the trimmed name.
    virtual void NameLeft(const QString& name);

    void OpenUrl(const QString& url);
    // Rows of the common-data lists (departments, subcontractors): a new record's row is added
    // ticked and selected; an edited record's texts go into the selected row.
    static void AddRecordRow(TCheckListView* list, const QStringList& row);
    static void UpdateSelectedRow(TCheckListView* list, const QStringList& row);
    // The selected row as caption and columns; empty when none is selected or no client is open
    // in the main window (the common-data dialogs need both).
    QStringList SelectedRecordRow(const TCheckListView* list) const;
    bool CanOpenCommonData() const;

    // Paints the controls of a failed check and focuses the first.
    void MarkControls(const QList<QWidget*>& controls);
    // Adds a row ticked and selected, sorts the list and shows the row.
    static void AddListRow(TCheckListView* list, const TListEntry& entry);
    // The widgets one below the other, without margins.
    static QWidget* Stack(QWidget* parent, const QList<QWidget*>& widgets);

    void keyPressEvent(QKeyEvent* event) override;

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

    TfrmMain* const FMain;
    const QString FSaveDir;
    const bool FEncrypted;
    const TActivitySide FSide;

private:
    void buildHeader(QVBoxLayout* layout, const TActivityEditorSetup& setup);
    void newTom();
    void editTom();
    EditorRegistry::TEditorKind registryKind() const;
};
