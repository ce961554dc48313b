/*
 * Builds one radio button per text and gives it its position as id in the button group, so that
 * reading, setting and finding a button by index all go through that group.
 */
#include "ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent)
    , FGroup(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName + QLatin1Char('_') + QString::number(i));
        FGroup->addButton(button, i);
        layout->addWidget(button);
    }
    // idClicked follows clicks, not setChecked(), which keeps SetItemIndex() silent.
    connect(FGroup, &QButtonGroup::idClicked, this, &TRadioGroup::Clicked);
}

int TRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // Any index without a button clears the choice: 7 in a group of three acts like -1.
    if (QAbstractButton* button = FGroup->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; clearing needs it lifted for a moment.
    FGroup->setExclusive(false);
    for (QAbstractButton* button : FGroup->buttons())
        button->setChecked(false);
    FGroup->setExclusive(true);
}

// Null when no button has this index.
QRadioButton* TRadioGroup::Button(int index) const
{
    return qobject_cast<QRadioButton*>(FGroup->button(index));
}

int TRadioGroup::Count() const
{
    return FGroup->buttons().size();
}
