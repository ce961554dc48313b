#include "commondata/UnTomCommands.h"

#include "commondata/TomFiles.h"
#include "commondata/UnTOMsAdd.h"
#include "commondata/UnTOMsEdit.h"
#include "shell/UnCommonDataPage.h"
#include "shell/UnMain.h"
#include "storage/ClientFiles.h"
#include "storage/Errors.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace {

QPointer<TfrmMain>& mainWindow()
{
    static QPointer<TfrmMain> main;
    return main;
}

void refreshList(TfrmMain* main)
{
    if (main && !main->CurrentClient().isEmpty())
        main->CommonDataPage()->SetToms(TomFiles::List(main->GetCurrSaveDir()));
}

void editSelected(TfrmMain* main)
{
    const QString fileName = TomCommands::SelectedFileName(main);
    if (!fileName.isEmpty())
        TomCommands::EditTom(main, fileName);
}

} // namespace

void InstallTomCommands(TfrmMain* main)
{
    mainWindow() = main;
    TCommonDataPage* page = main->CommonDataPage();
    auto* add = new QAction(QIcon(QStringLiteral(":/icons/document-new-16.png")), QStringLiteral("Neue Anlage"), page);
    add->setObjectName(QStringLiteral("actTomAdd"));
    auto* edit = new QAction(QIcon(QStringLiteral(":/icons/accessories-text-editor-16.png")),
                             QStringLiteral("Anlage bearbeiten"), page);
    edit->setObjectName(QStringLiteral("actTomEdit"));
    page->AddCommand(TCommonDataPage::lstToms, add, false);
    page->AddCommand(TCommonDataPage::lstToms, edit, true);
    QObject::connect(add, &QAction::triggered, main, [main] { TomCommands::NewTom(main, TTomOpener::toMainWindow); });
    QObject::connect(edit, &QAction::triggered, main, [main] { editSelected(main); });
    QObject::connect(page, &TCommonDataPage::EntryActivated, main, [main](TCommonDataPage::TList list) {
        // Opened once the key or click is done, so that the Enter that opened it does not also
        // reach the new dialog.
        if (list == TCommonDataPage::lstToms)
            QTimer::singleShot(0, main, [main] { editSelected(main); });
    });
}

namespace TomCommands {

TfrmTOMsAdd* NewTom(QWidget* parent, TTomOpener opener)
{
    TfrmMain* main = mainWindow();
    if (!main || main->CurrentClient().isEmpty())
        return nullptr;
    const QString folder = main->GetCurrSaveDir();
    TClientData client;
    try {
        client = ClientFiles::ReadClient(folder, main->Settings.EncryptFiles);
    } catch (const EVelloxError& e) {
        // The document then shows no address; the user can still add it on the last page.
        MsgBox::Error(parent, e.Message());
    }
    auto* wizard = new TfrmTOMsAdd(parent, folder, client, opener);
    QObject::connect(wizard, &TfrmTOMsAdd::Saved, main, [main] { refreshList(main); });
    wizard->setWindowModality(Qt::ApplicationModal);
    wizard->show();
    return wizard;
}

TfrmTOMsEdit* EditTom(QWidget* parent, const QString& fileName)
{
    auto* editor = new TfrmTOMsEdit(parent);
    editor->FTOMsFileName = fileName;
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    return editor;
}

QString SelectedFileName(TfrmMain* main)
{
    const QList<QTreeWidgetItem*> selected = main->CommonDataPage()->List(TCommonDataPage::lstToms)->selectedItems();
    if (selected.isEmpty() || main->CurrentClient().isEmpty())
        return QString();
    const QTreeWidgetItem* row = selected.first();
    const TTomKind kind = row->text(0) == QLatin1String("AV") ? TTomKind::tkAV : TTomKind::tkVA;
    try {
        return TomFiles::FileName(main->GetCurrSaveDir(), kind, row->text(1));
    } catch (const EVelloxError& e) {
        MsgBox::Error(main, e.Message());
        return QString();
    }
}

} // namespace TomCommands
