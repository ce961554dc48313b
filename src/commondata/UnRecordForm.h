#pragma once

#include "commondata/RecordFile.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TSession;

// Pieces the department and subcontractor dialogs share.
namespace RecordForm {

// A single-line field: its length limit, the characters that may be typed and pasted, trimmed
// when it is left.
QLineEdit* LineField(const QString& objectName, int maxLength, const QString& typed, const QString& pasted,
                     QWidget* parent);
// An editable drop-down with suggestions, none chosen: its length limit, the characters of
// `chars` only, trimmed when it is left.
QComboBox* ComboField(const QString& objectName, const QStringList& items, int maxLength, const QString& chars,
                      QWidget* parent);
QLabel* Label(const QString& objectName, const QString& text, QWidget* parent, bool bold = false);

// The red "*" beside the label of a required field.
QLabel* RequiredStar(QWidget* parent);
// "Angaben mit einem Sternchen sind erforderlich" beside a red "*", in `row` of `grid`.
void AddRequiredNote(QGridLayout* grid, int row, QWidget* parent);

// Trims the texts of the fields (line edits, editable drop-downs, multi-line fields) as leaving
// them does; OK reached by Enter has not left the field being typed in.
void TrimFields(const QList<QWidget*>& fields);

// A refused input: the warning, the field yellow, the focus on it.
void Refuse(QWidget* dialog, QWidget* field, const QString& message);

// The warning of a refused save; true when it was refused (the dialog then stays open).
bool Refused(QWidget* dialog, RecordFile::TSaveResult result);

} // namespace RecordForm

// The frame of the department and subcontractor dialogs: "OK"/"Abbrechen", the order of "OK"
// (trim the fields, check, save through the session, close with Accepted) and, for the edit
// dialogs, the record loaded once when the dialog first shows.
class TRecordDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRecordDialog)

public:
    // The edit dialogs: the section of the record to edit, set before the dialog shows.
    void SetCurrSection(const QString& section) { FCurrSection = section; }
    const QString& CurrSection() const { return FCurrSection; }

protected:
    TRecordDialog(QWidget* parent, TSession& session, const QString& objectName, const QString& caption);

    // Adds "OK" and "Abbrechen" below `layout`.
    void AddButtons(QVBoxLayout* layout);

    // A refused input: the field to mark and the warning; no field when the input passes.
    struct TRefusal {
        QWidget* Field = nullptr;
        QString Message;
    };
    // The fields "OK" trims, as leaving them does.
    virtual QList<QWidget*> Fields() const = 0;
    // Checks the cleaned input in the dialog's order.
    virtual TRefusal CheckInput() = 0;
    // Writes the checked record; false (after its message) keeps the dialog open.
    virtual bool Store() = 0;
    // The edit dialogs read their record here (once, when the dialog first shows).
    virtual void LoadRecord() {}

    // Runs a save: a refusal (Exists, Missing) and a failure are shown; true when saved.
    bool SavedBy(const std::function<RecordFile::TSaveResult()>& save);
    // Shows the error of a failed save.
    void SaveFailed(const QString& message);

    void showEvent(QShowEvent* event) override;

    TSession& FSession;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void okClicked();

    QString FCurrSection;
    bool FLoaded = false;
};
