#include "activities/UnActivityCommands.h"

#include "activities/UnRespProcAdd.h"
#include "activities/UnRespProcEdit.h"
#include "shell/UnActivityGrid.h"
#include "shell/UnActivityPage.h"
#include "shell/UnMain.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>

void InstallActivityCommands(TfrmMain* main)
{
    ActivityCommands::InstallSideCommands(main, sideResp, QStringLiteral("toolbtnRespAdd"),
                                          ActivityCommands::NewRespActivity, ActivityCommands::EditRespActivity);

    if (auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuProcess"))) {
        auto* item = new QAction(QIcon(QStringLiteral(":/icons/document-new-16.png")), QStringLiteral("Neu"), menu);
        item->setObjectName(QStringLiteral("mnuProcessNew"));
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        const QList<QAction*> actions = menu->actions();
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), item);
        // The command of the page that shows; each page answers its own request.
        QObject::connect(item, &QAction::triggered, main, [main] {
            if (auto* current = qobject_cast<TActivityPage*>(main->PageControl()->currentWidget()))
                emit current->NewRequested();
        });
    }
}

namespace ActivityCommands {

void InstallSideCommands(TfrmMain* main, TActivitySide side, const QString& actionName, const TNewCommand& onNew,
                         const TEditCommand& onEdit)
{
    TActivityPage* page = side == sideResp ? main->RespPage() : main->ProcessorPage();
    auto* add = new QAction(QIcon(QStringLiteral(":/icons/document-new-22.png")), QStringLiteral("Neu"), page);
    add->setObjectName(actionName);
    page->AddCommand(add, false);
    QObject::connect(add, &QAction::triggered, main, [main, onNew] { onNew(main); });
    QObject::connect(page, &TActivityPage::NewRequested, main, [main, onNew] { onNew(main); });

    auto previous = main->OnEditActivity;
    main->OnEditActivity = [main, side, onEdit, previous](TActivitySide edited, int number, const QString& fileName) {
        if (edited == side)
            onEdit(main, number, fileName);
        else if (previous)
            previous(edited, number, fileName);
    };
}

void NewRespActivity(TfrmMain* main)
{
    RunEditor<TfrmRespProcAdd>(main);
}

bool EditRespActivity(TfrmMain* main, int number, const QString& fileName)
{
    return RunEditor<TfrmRespProcEdit>(main, number, fileName) == QDialog::Accepted;
}

void ShowProcessRow(TfrmMain* main, TActivitySide side, const ActivityFiles::TProcessRow& row, TSaveKind kind)
{
    TActivityPage* page = side == sideResp ? main->RespPage() : main->ProcessorPage();
    TActivityGrid* grid = page->Grid();
    if (kind == skEdited) {
        const int selected = grid->SelectedRow();
        if (selected <= 0)
            return;
        for (int c = 0; c < row.Cells.size(); ++c)
            grid->SetCell(c, selected, row.Cells[c]);
        return;
    }
    int target = 0;
    if (!grid->HasDataRows() && grid->DataRowCount() == 1) {
        // The grid keeps one emptied row when its last activity was deleted.
        target = 1;
        for (int c = 0; c < row.Cells.size(); ++c)
            grid->SetCell(c, target, row.Cells[c]);
    } else {
        grid->AddRow(row.Cells);
        target = grid->DataRowCount();
    }
    grid->SelectRow(target);
}

} // namespace ActivityCommands
