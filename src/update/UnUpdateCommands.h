#pragma once

class ICommandHost;
class QWidget;
class TSession;

// "Update" of the menu "Extras" and the toolbar, "Info" of the menu "?" and the toolbar.
void InstallUpdateCommands(ICommandHost& host, TSession& session);

namespace UpdateCommands {

// The update dialog; when it started the package installer, `window` closes, which ends the
// program so that the installer can replace it.
void OpenUpdate(QWidget* window);
void OpenInfo(QWidget* parent);

} // namespace UpdateCommands
