#pragma once

#include <QListWidget>
#include <QStringList>

// A check list of measures on a page of the TOM wizard. Its items start from the built-in ones,
// nothing ticked. The item under the mouse is the list's hint, so that long items can be read.
class TTomCheckList final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTomCheckList)

public:
    // `sorted`: new items go to their alphabetical place, otherwise to the end.
    TTomCheckList(const QString& objectName, const QStringList& items, bool sorted, QWidget* parent = nullptr);

    QStringList Items() const;
    // The ticked items in display order.
    QStringList Ticked() const;
    // Adds a new item at its place, ticked and selected.
    void AddTicked(const QString& item);
    bool Sorted() const { return FSorted; }

    static constexpr int HintMs = 5000;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    bool FSorted;
};
