#pragma once

#include <QString>

class ICommandHost;
class QWidget;
class TSession;

// "Datei" > "Mandant exportieren (JSON)", "Mandant importieren (JSON)" and "Tätigkeiten
// importieren (CSV, XLSX)".
void InstallExchangeCommands(ICommandHost& host, TSession& session);

namespace ExchangeCommands {

// The commands themselves, for the menu and for tests.
void ExportClient(QWidget* parent, TSession& session);
void ImportClient(QWidget* parent, TSession& session);
void ImportActivities(QWidget* parent, ICommandHost& host, TSession& session);

// Before anything reads the data folder: removes what interrupted imports of a whole client
// left (an empty `dataFolder`: the one the settings name).
void RemoveInterruptedImports(const QString& dataFolder = QString());

} // namespace ExchangeCommands
