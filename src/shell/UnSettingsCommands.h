#pragma once

#include "shell/UnSettings.h"

#include <QString>

class ICommandHost;
class QWidget;
class TSession;

// "Einstellungen" and "Sicherheit" of the menu "Extras" and the toolbar.
void InstallSettingsCommands(ICommandHost& host, TSession& session);

namespace SettingsCommands {

// The settings dialog on `page`. OK hands the settings to the session (the main window restyles
// its toolbar). Returns the data folder chosen in it, whatever the dialog's result (a folder
// changed on OK stays changed even when a later step failed and the user cancelled); empty when
// the folder is unchanged.
QString RunSettingsDialog(QWidget* parent, TSession& session, TfrmSettings::TPage page);

// The same from the menu: a changed data folder reloads the window with the first client of the
// new folder.
void OpenSettings(QWidget* parent, TSession& session, TfrmSettings::TPage page);

} // namespace SettingsCommands
