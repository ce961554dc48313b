#pragma once

#include "shell/UnSettings.h"

#include <QString>

class ICommandHost;
class QWidget;
class TSession;

// "Einstellungen" and "Sicherheit" of the menu "Extras" and the toolbar.
void InstallSettingsCommands(ICommandHost& host, TSession& session);

namespace SettingsCommands {

// What OK of the settings dialog does with its edit, in this order: the change of the data
// folder (with its copy question), the settings file through the session, the error reports of
// this run; then the session takes the settings (the main window restyles its toolbar). Stops
// at the first step that fails, after its message.
TSettingsApplied Apply(QWidget* dialog, TSession& session, const TSettingsEdit& edit);

// The settings dialog on `page`, applying through Apply. Returns the data folder chosen in it,
// whatever the dialog's result (a folder changed on OK stays changed even when a later step
// failed and the user cancelled); empty when the folder is unchanged.
QString RunSettingsDialog(QWidget* parent, TSession& session, TfrmSettings::TPage page);

// The same from the menu: a changed data folder reloads the window with the first client of the
// new folder.
void OpenSettings(QWidget* parent, TSession& session, TfrmSettings::TPage page);

} // namespace SettingsCommands
