/*
 * Builds and reads the plain controls of the editors. MakeMemo sets a field's limits once, through
 * InputFilter, so callers get it ready to use, and MemoText turns its line ends into the stored
 * form.
 */
#include "activities/UnEditorFields.h"

#include "activities/EditorRules.h"
#include "activities/UnEditorPage.h"
#include "ui/InputFilter.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace EditorFields {

QPlainTextEdit* MakeMemo(const QString& name, QWidget* parent, int lines, int maxLength)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setTabChangesFocus(true);
    // The height follows the font: at a line spacing of 16 pixels, 4 lines give 16 * 4 + 14 = 78.
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 14);
    InputFilter::Forbid(memo, EditorRules::ListSeparatorChars);
    InputFilter::SetMaxLength(memo, maxLength);
    InputFilter::TrimOnExit(memo);
    GreyWhenDisabled(memo);
    return memo;
}

QString MemoText(const QPlainTextEdit* memo)
{
    return memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QWidget* Stack(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        // The box becomes the owner, so deleting it deletes the widgets too.
        w->setParent(box);
        layout->addWidget(w);
    }
    return box;
}

QLabel* MakeText(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(TEditorPage::CaptionText(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

void GreyWhenDisabled(QWidget* control)
{
    QPalette pal = control->palette();
    // Only the Disabled group changes, so the control regains its normal background once it is
    // enabled.
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Active, QPalette::Button));
    control->setPalette(pal);
}

} // namespace EditorFields
