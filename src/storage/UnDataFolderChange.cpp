/*
 * Puts message boxes and a wait cursor around DataFolder::ChangeDataFolder, which does the work
 * and calls back for the copy question only once the new path is stored.
 */
#include "storage/UnDataFolderChange.h"

#include "ui/MsgBox.h"

#include <QApplication>
#include <QCursor>

DataFolder::TChangeResult ChangeDataFolderInteractive(QWidget* parent, const QString& currentPath,
                                                      const QString& newPath)
{
    const auto askCopy = [parent]() {
        const bool copy = MsgBox::Show(parent, MsgBox::AppTitle, DataFolder::CopyQuestion, MsgBox::Icon::Warning,
                                       MsgBox::Yes | MsgBox::No, MsgBox::No)
                          == MsgBox::Yes;
        // Set inside the callback because copying starts as soon as it returns true; the cursor is
        // restored after ChangeDataFolder returns.
        if (copy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return copy;
    };
    const DataFolder::TChangeResult result = DataFolder::ChangeDataFolder(currentPath, newPath, askCopy);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (result == DataFolder::TChangeResult::Missing)
        MsgBox::Warning(parent, DataFolder::MissingFolderMessage(newPath));
    return result;
}
