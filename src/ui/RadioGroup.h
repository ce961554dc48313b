#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QRadioButton;

// A titled group of radio buttons with one index, -1 while nothing is chosen. Its buttons are
// named after the group: "<objectName>_0", "<objectName>_1", ...
class TRadioGroup final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TRadioGroup)

public:
    TRadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // -1 clears the choice. Emits no Clicked.
    void SetItemIndex(int index);
    QRadioButton* Button(int index) const;
    int Count() const;

signals:
    // The user chose item `index` (also when it was chosen already).
    void Clicked(int index);

private:
    QButtonGroup* FGroup;
};
