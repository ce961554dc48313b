#pragma once

#include "reports/PrintTypes.h"

#include <functional>

class ICommandHost;
class QObject;
class QWidget;
class TSession;
struct TPrintRequest;

// Opens the report dialog for a request; by default modally (TfrmPrint::exec()).
using TPrintOpener = std::function<void(QWidget* parent, const TPrintRequest& request)>;

// The print and send commands of the main window: "Datei" > "Senden" and "Drucken", the
// toolbar's "Senden" and "Drucken" with the print pop-up menu, and "Drucken" of both activity
// pages with its drop-down menu. `opener` replaces the dialog (tests).
void InstallReportCommands(ICommandHost& host, TSession& session, TPrintOpener opener = {});

namespace ReportCommands {

// The request for the report dialog as the main window stands: the current client, the page
// that shows and its selected activity. Throws EVelloxError without a client.
TPrintRequest MakeRequest(ICommandHost& host, const TSession& session, TPrintMode mode, TPrintExec exec);

// A question asked before the send dialog opens ("Senden"); false ends the command. Another
// subsystem owns it (the completeness check); it holds while `owner` lives. Null: none.
using TSendCheck = std::function<bool(QWidget* parent, const TPrintRequest& request)>;
void SetSendCheck(QObject* owner, TSendCheck check);

} // namespace ReportCommands
