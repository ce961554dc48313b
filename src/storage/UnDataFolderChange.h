#pragma once

#include "storage/DataFolder.h"

class QWidget;

// The settings dialog's change of the data folder with its warning and copy question.
// Returns what happened; on Missing the warning has been shown and nothing changed.
DataFolder::TChangeResult ChangeDataFolderInteractive(QWidget* parent, const QString& currentPath,
                                                      const QString& newPath);
