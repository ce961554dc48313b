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
    TActivityPage* page = main->RespPage();
    auto* add = new QAction(QIcon(QStringLiteral(":/icons/document-new-22.png")), QStringLiteral("Neu"), page);
    add->setObjectName(QStringLiteral("toolbtnRespAdd"));
    page->AddCommand(add, false);
    QObject::connect(add, &QAction::triggered, main, [main] { ActivityCommands::NewRespActivity(main); });
    QObject::connect(page, &TActivityPage::NewRequested, main, [main] { ActivityCommands::NewRespActivity(main); });

    if (auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuProcess"))) {
        auto* item = new QAction(QIcon(QStringLiteral(":/icons/document-new-16.png")), QStringLiteral("Neu"), menu);
        item->setObjectName(QStringLiteral("mnuProcessNew"));
        item->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
        const QList<QAction*> actions = menu->actions();
        menu->insertAction(actions.isEmpty() ? nullptr : actions.first(), item);
        // The command of the page that shows; the processor's page answers its own request.
        QObject::connect(item, &QAction::triggered, main, [main] {
            if (auto* current = qobject_cast<TActivityPage*>(main->PageControl()->currentWidget()))
                emit current->NewRequested();
        });
    }

    auto previous = main->OnEditActivity;
    main->OnEditActivity = [main, previous](TActivitySide side, int number, const QString& fileName) {
        if (side == sideResp)
            ActivityCommands::EditRespActivity(main, number, fileName);
        else if (previous)
            previous(side, number, fileName);
    };
}

namespace ActivityCommands {

void NewRespActivity(TfrmMain* main)
{
    if (main->CurrentClient().isEmpty())
        return;
    auto* editor = new TfrmRespProcAdd(main, main, main->GetCurrSaveDir(), main->Settings.EncryptFiles);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->exec();
}

bool EditRespActivity(TfrmMain* main, int number, const QString& fileName)
{
    if (main->CurrentClient().isEmpty())
        return false;
    auto* editor =
        new TfrmRespProcEdit(main, main, main->GetCurrSaveDir(), main->Settings.EncryptFiles, number, fileName);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    return editor->exec() == QDialog::Accepted;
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
