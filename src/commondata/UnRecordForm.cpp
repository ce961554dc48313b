/*
 * Provides the field builders and the common course of the record dialogs. On first show,
 * showEvent calls LoadRecord; on OK, okClicked trims the fields, lets CheckInput judge them and
 * calls Store, which derived dialogs route through SavedBy so that refusals and errors end in a
 * message and a false result. The dialog is accepted only when Store returns true. The session is
 * held by reference and must outlive the dialog.
 */
#include "commondata/UnRecordForm.h"

#include "storage/Errors.h"
#include "ui/DialogButtons.h"
#include "ui/Guard.h"
#include "ui/InputFilter.h"
#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace RecordForm {

QLineEdit* LineField(const QString& objectName, int maxLength, const QString& typed, const QString& pasted,
                     QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    InputFilter::Allow(edit, typed, pasted);
    InputFilter::TrimOnExit(edit);
    return edit;
}

QComboBox* ComboField(const QString& objectName, const QStringList& items, int maxLength, const QString& chars,
                      QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    // Must come before lineEdit() is used below, which is null for a drop-down that is not
    // editable.
    combo->setEditable(true);
    // Without this, Enter would add the typed text to the suggestions.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setMaxVisibleItems(items.size());
    // Adding items to an empty drop-down selects the first one; this clears it again, so an
    // untouched field stays empty.
    combo->setCurrentIndex(-1);
    combo->lineEdit()->setMaxLength(maxLength);
    InputFilter::Allow(combo, chars);
    InputFilter::TrimOnExit(combo);
    return combo;
}

QLabel* Label(const QString& objectName, const QString& text, QWidget* parent, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QLabel* RequiredStar(QWidget* parent)
{
    auto* star = new QLabel(QStringLiteral("*"), parent);
    QPalette palette = star->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    star->setPalette(palette);
    QFont font = star->font();
    font.setBold(true);
    star->setFont(font);
    return star;
}

// Spans the columns the grid has at this moment, so it is called after the field rows: with
// caption, field and star columns the note covers three.
void AddRequiredNote(QGridLayout* grid, int row, QWidget* parent)
{
    auto* star = RequiredStar(parent);
    star->setObjectName(QStringLiteral("lblRequiredNoteStar"));
    auto* note = new QLabel(QStringLiteral("Angaben mit einem Sternchen sind erforderlich"), parent);
    note->setObjectName(QStringLiteral("lblRequiredNote"));
    auto* box = new QHBoxLayout();
    box->addWidget(star);
    box->addWidget(note);
    box->addStretch();
    grid->addLayout(box, row, 0, 1, grid->columnCount());
}

// Texts are set only when trimming changes them, since setting a text moves the caret and drops
// the field's undo history. " Meier " becomes "Meier", while "Meier" is not touched. Widgets of
// other types are skipped.
void TrimFields(const QList<QWidget*>& fields)
{
    for (QWidget* field : fields) {
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            const QString text = combo->currentText();
            if (text.trimmed() != text)
                combo->setEditText(text.trimmed());
        } else if (auto* line = qobject_cast<QLineEdit*>(field)) {
            if (line->text().trimmed() != line->text())
                line->setText(line->text().trimmed());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
            const QString text = plain->toPlainText();
            if (text.trimmed() != text)
                plain->setPlainText(text.trimmed());
        }
    }
}

void Refuse(QWidget* dialog, QWidget* field, const QString& message)
{
    MsgBox::Warning(dialog, message);
    Marking::Mark(field);
    field->setFocus();
}

// Exists and Missing each show their own warning and give true; Saved shows nothing and gives
// false.
bool Refused(QWidget* dialog, RecordFile::TSaveResult result)
{
    switch (result) {
    case RecordFile::TSaveResult::Exists:
        MsgBox::Warning(dialog, RecordFile::ExistsMessage);
        return true;
    case RecordFile::TSaveResult::Missing:
        MsgBox::Warning(dialog, RecordFile::MissingMessage);
        return true;
    case RecordFile::TSaveResult::Saved:
        break;
    }
    return false;
}

} // namespace RecordForm

TRecordDialog::TRecordDialog(QWidget* parent, TSession& session, const QString& objectName, const QString& caption)
    : QDialog(parent)
    , FSession(session)
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

// OK leads to okClicked, which decides whether the dialog closes.
void TRecordDialog::AddButtons(QVBoxLayout* layout)
{
    const TDialogButtons buttons = AddOkCancel(layout, this);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    connect(btnOK, &QPushButton::clicked, this, ui::Guarded(this, [this] { okClicked(); }));
}

// The order matters: CheckInput must see trimmed texts, and Store writes what CheckInput has
// prepared. Only the Field of a refusal is tested, so a refusal carrying just a message would
// count as passed.
void TRecordDialog::okClicked()
{
    RecordForm::TrimFields(Fields());
    const TRefusal refusal = CheckInput();
    if (refusal.Field) {
        RecordForm::Refuse(this, refusal.Field, refusal.Message);
        return;
    }
    if (Store())
        accept();
}

// Inverts Refused: a Saved result gives true, Exists or Missing false. An EVelloxError is shown
// and also gives false; exceptions of other types pass through to the caller.
bool TRecordDialog::SavedBy(const std::function<RecordFile::TSaveResult()>& save)
{
    try {
        return !RecordForm::Refused(this, save());
    } catch (const EVelloxError& e) {
        SaveFailed(e.Message());
        return false;
    }
}

void TRecordDialog::SaveFailed(const QString& message)
{
    MsgBox::Error(this, RecordFile::SaveFailedMessage(message));
}

// Loading waits until here because the section is set after construction, and a virtual call from
// the constructor would not reach the derived LoadRecord.
void TRecordDialog::showEvent(QShowEvent* event)
{
    if (!FLoaded) {
        // Set before loading, so that a failed load is not repeated and a later show does not
        // overwrite what the user has typed.
        FLoaded = true;
        try {
            LoadRecord();
        } catch (const EVelloxError& e) {
            MsgBox::Error(this, e.Message());
        }
    }
    QDialog::showEvent(event);
}
