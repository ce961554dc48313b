#pragma once

#include "storage/ClientFolder.h"

#include <QDialog>
#include <QTimer>

class ICommandHost;
class QLabel;
class QPushButton;
class QTreeWidget;
class TSession;

// "Evaluierung": lists the active activities of one side whose review is due and opens each in
// its revision editor; an activity saved there counts as reviewed and leaves the list. The list
// is computed once, when the dialog opens. Nothing is written by the dialog itself.
class TfrmEvaluate final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmEvaluate)

public:
    // Lists the due activities of `side` of the session's current client; throws EVelloxError
    // without a client or when the index cannot be read.
    TfrmEvaluate(QWidget* parent, TSession& session, ICommandHost& host, TActivitySide side);

    // "Evaluieren": the selected activity in its revision editor.
    void Evaluate();

    QLabel* lblText = nullptr;
    QTreeWidget* ListView = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnSettings = nullptr;
    QPushButton* btnEvaluate = nullptr;
    QTimer Timer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    void sortBy(int column);
    void onTimer();
    void openSettings();
    // The listed activity whose name is the list row's, trimmed; 0 when none.
    int findListed(const QString& process) const;

    TSession& FSession;
    ICommandHost& FHost;
    const TActivitySide FSide;
};
