/*
 * Holds the German texts of the export and picks the ones that depend on the format. The fixed
 * texts are constants built at program start, so initialisers of static objects in other source
 * files must not read them.
 */
#include "export/ExportMessages.h"

#include <QDir>

namespace ExportMessages {

const QString Processing = QStringLiteral("Der Export wird erstellt...\r\nDieser Vorgang kann einige Minuten dauern.");
const QString Cancelling = QStringLiteral("Der Export wird abgebrochen...");
const QString NoSection = QStringLiteral("Wählen Sie mindestens einen Bestandteil des Verzeichnisses aus!");
const QString CloseQuestion = QStringLiteral("Der Export wird gerade erstellt. Möchten Sie ihn abbrechen?");

// The switch has no default, so a compiler can warn when a new format lacks its caption; a value
// outside the enumeration gives a null string.
QString FormatCaption(TExportFormat format)
{
    switch (format) {
    case TExportFormat::Docx:
        return QStringLiteral("Word (.docx)");
    case TExportFormat::Odt:
        return QStringLiteral("OpenDocument (.odt)");
    case TExportFormat::Xlsx:
        return QStringLiteral("Tabelle (.xlsx)");
    case TExportFormat::Csv:
        return QStringLiteral("CSV (.csv)");
    }
    return QString();
}

// The first sentence depends on the format, the second names the file and is shared. The path is
// shown with the platform's separators, so on Windows "C:/a/b.csv" reads "C:\a\b.csv".
QString Exported(TExportFormat format, const QString& file)
{
    QString what;
    switch (format) {
    case TExportFormat::Docx:
        what = QStringLiteral("Das Verzeichnis wurde als Word-Datei exportiert und wird in Kürze geöffnet.");
        break;
    case TExportFormat::Odt:
        what = QStringLiteral("Das Verzeichnis wurde als OpenDocument-Datei exportiert und wird in Kürze geöffnet.");
        break;
    case TExportFormat::Xlsx:
        what = QStringLiteral(
            "Die Verarbeitungstätigkeiten wurden als Tabelle exportiert, die in Kürze geöffnet wird.");
        break;
    case TExportFormat::Csv:
        what = QStringLiteral(
            "Die Verarbeitungstätigkeiten wurden als CSV-Datei exportiert, die in Kürze geöffnet wird.");
        break;
    }
    return what + QStringLiteral("\r\rDie Datei ist unter \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" gespeichert.");
}

} // namespace ExportMessages
