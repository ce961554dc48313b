#pragma once

#include <QString>

// Texts and names shared by the conversion library binding and the component.
namespace WkHtmlToXConsts {

// The file name of the conversion library on this platform.
inline const QString LibraryFileName = QStringLiteral("libwkhtmltox.so.0");

inline const QString ErrLibraryNotFound = QStringLiteral("[WkHtmlToPDF] Systemdatei libwkhtmltox.so.0 nicht gefunden!");
inline const QString ErrConvertFailed = QStringLiteral("[WkHtmlToPDF] PDF konnte nicht erstellt werden!");
inline const QString ErrConverterNotFound = QStringLiteral("[WkHtmlToPDF] Konverter nicht gefunden!");
inline const QString ErrInvalidGlobalSettings = QStringLiteral("[WkHtmlToPDF] Ungültige globale Systemeinstellungen!");
inline const QString ErrInvalidObjectSettings = QStringLiteral("[WkHtmlToPDF] Ungültige Objekteinstellungen!");
inline const QString ErrInitThread = QStringLiteral(
    "[WkHtmlToPDF] Init und DeInit muss innerhalb des gleichen Threads aufgerufen werden!");
// The library runs the event loop while it converts and cannot convert twice at once.
inline const QString ErrBusy = QStringLiteral("[WkHtmlToPDF] Es wird bereits eine PDF-Datei erstellt!");
// Followed by the name of the function the loaded library lacks.
inline const QString ErrMissingFunction = QStringLiteral("[WkHtmlToPDF] Funktion fehlt in der Systemdatei: ");

// The boxes both programs show for the library's error and warning events, each followed by the
// library's message.
inline const QString ErrorBoxText = QStringLiteral(
    "Die PDF-Datei konnte nicht erstellt werden!\r\r"
    "Möglicherweise ist die Zieldatei in einem anderen Programm geöffnet oder schreibgeschützt. "
    "Dieses Problem kann auch auftreten, wenn Umlaute im Dateinamen oder ungültige Einstellungen "
    "verwendet werden. Möglicherweise ist die Zieldatei auch durch einen Virenscanner "
    "vorübergehend gesperrt.\r\rFehlermeldung: \r");
inline const QString WarningBoxText = QStringLiteral(
    "Beim Erstellen der PDF-Datei ist ein Problem aufgetreten!\r\r"
    "Möglicherweise ist die PDF unvollständig oder teilweise unlesbar. Überprüfen Sie die "
    "Datei!\r\rWarnmeldung:\r");

} // namespace WkHtmlToXConsts
