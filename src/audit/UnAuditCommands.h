#pragma once

#include <functional>

class ICommandHost;
class QWidget;
class TSession;
struct TAuditRequest;

// Opens the audit window for a request; by default modally (TfrmAuditReport::exec()).
using TAuditOpener = std::function<void(QWidget* parent, const TAuditRequest& request)>;

// The audit commands: "Änderungsbericht", "Verzeichnis zum Stichtag" and "Vollständigkeitsprüfung"
// in the print pop-up and the menu "Datei", the question before "Senden" when activities are
// incomplete, and the markers of incomplete activities in both grids. `opener` replaces the
// window (tests).
void InstallAuditCommands(ICommandHost& host, TSession& session, TAuditOpener opener = {});
