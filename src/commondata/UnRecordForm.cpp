#include "commondata/UnRecordForm.h"

#include "ui/Marking.h"
#include "ui/MsgBox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace RecordForm {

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

void TrimFields(std::initializer_list<QWidget*> fields)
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
