#pragma once

class ICommandHost;
class QWidget;
class TSession;

// "Einstellungen" and "Sicherheit" of the menu "Extras" and the toolbar.
void InstallSettingsCommands(ICommandHost& host, TSession& session);

namespace SettingsCommands {

// The settings dialog on its first page or on "Sicherheit". OK hands the settings to the
// session (the main window restyles its toolbar); a changed data folder reloads the window
// with the first client of the new folder, whatever the dialog's result.
void OpenSettings(QWidget* parent, TSession& session, bool security);

} // namespace SettingsCommands
