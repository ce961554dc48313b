#pragma once

#include <functional>

class ICommandHost;
class QWidget;
class TSession;
struct TExportRequest;

// Opens the export dialog for a request; by default modally (TfrmExport::exec()).
using TExportOpener = std::function<void(QWidget* parent, const TExportRequest& request)>;

// "Datei" > "Exportieren" and "Exportieren" at the end of the toolbar's print drop-down menu.
// `opener` replaces the dialog (tests).
void InstallExportCommands(ICommandHost& host, TSession& session, TExportOpener opener = {});

namespace ExportCommands {

// The request as the main window stands: the current client and the page that shows.
TExportRequest MakeRequest(ICommandHost& host, const TSession& session);

} // namespace ExportCommands
