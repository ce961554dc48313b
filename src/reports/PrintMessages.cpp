/*
 * Holds the German texts of the report dialog and its run: fixed ones as string constants, and
 * functions that build those which depend on a file, a client or an error code. The functions keep
 * no state, and the file paths they insert go through QDir::toNativeSeparators. SaveFailure and
 * OpenRetry cover the two steps after a record has been made, storing it and opening it, while
 * SendSubject and SendLetter take the same client name for one mail. In the box texts a bare CR
 * ends a line, and two of them leave a blank line between paragraphs.
 */
#include "reports/PrintMessages.h"

#include "activities/ActivityFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace PrintMessages {

namespace {
// Quotes the path, the drive and the folder in SaveFailure. Like the constants below it is set up
// during static initialisation, so another file's static initialisers must not rely on it.
const QString Q = QStringLiteral("\"");
} // namespace

// The extern declarations in the header give these const objects external linkage. Without that
// include they would be local to this file, and other files using them would not link.
const QString Processing = QStringLiteral(
    "Das Verzeichnis wird erstellt...\r\nDieser Vorgang kann einige Minuten dauern.");
const QString Cancelling = QStringLiteral("Wird abgebrochen...");
const QString Joining = QStringLiteral("Die Seiten werden zur PDF-Datei zusammengefügt...");
const QString PdfNotInstalled = QStringLiteral("Die PDF-Druckfunktion ist nicht installiert!");

// Both consent texts open with the same legal warning and differ only in the closing question, so
// a change to the warning has to be made in both. Adjacent pieces are joined with nothing between
// them, which makes the space at the end of a piece part of the text.
const QString ConsentDepartments = QStringLiteral(
    "Ohne vorherige nachweisbare Einwilligung der entsprechenden natürlichen Person verstößt die Aufnahme "
    "personenbezogener Daten dieser Person in das Verarbeitungsverzeichnis gegen die Datenschutzgrundverordnung "
    "(DS-GVO) und das Bundesdatenschutzgesetz (BDSG)!\r\rSind Sie wirklich sicher, dass Sie die für die "
    "Datenverarbeitung zuständigen Ansprechpartner der Fachabteilungen mit in das Verzeichnis aufnehmen möchten?");
const QString ConsentSubcontractors = QStringLiteral(
    "Ohne vorherige nachweisbare Einwilligung der entsprechenden natürlichen Person verstößt die Aufnahme "
    "personenbezogener Daten dieser Person in das Verarbeitungsverzeichnis gegen die Datenschutzgrundverordnung "
    "(DS-GVO) und das Bundesdatenschutzgesetz (BDSG)!\r\rSind Sie wirklich sicher, dass Sie die Kontaktdaten der "
    "Subunternehmer mit in das Verzeichnis aufnehmen möchten?");

// The library's file name and where its path is set on this system stand in for the Windows
// file and registry key.
const QString PdfInfo = QStringLiteral(
    "Zum Drucken von PDF-Dateien wird die Datei „libwkhtmltox.so.0“ benötigt. Die Datei „libwkhtmltox.so.0“ wurde "
    "im System nicht gefunden!\r\rSie können die Druckfunktion nachinstallieren, in dem Sie auf „Jetzt "
    "installieren“ klicken. Führen Sie nach dem Download das Installationsprogramm aus.\r\rWenn Sie die "
    "Druckfunktion bereits installiert haben und weiterhin angezeigt wird, dass sie nicht installiert ist, liegt ein "
    "Konfigurationsfehler vor. Öffnen Sie dann die Datei „~/.config/Norvane/wkhtmltopdf.conf“ in einem "
    "Texteditor. Wenn die Datei nicht existiert, legen Sie sie an. Unter der Zeile „[General]“ sehen Sie den "
    "Eintrag „LibPath“. Überprüfen Sie, ob der angegebene Pfad mit dem Installationspfad übereinstimmt. "
    "Korrigieren Sie gegebenenfalls den Pfad. Wenn „LibPath“ nicht vorhanden ist, fügen Sie unter „[General]“ die "
    "Zeile „LibPath=“ ein, gefolgt vom vollständigen Pfad der Datei „libwkhtmltox.so.0“. Wenn alle Einträge "
    "vorhanden und richtig sind, ist die falsche „libwkhtmltox.so.0“ installiert. Installieren Sie die 64-bit "
    "„libwkhtmltox.so.0“.");
// The text tells the user to click "OK", so the box showing it needs a button of that name; the
// same holds for InstallDone.
const QString InstallQuestion = QStringLiteral(
    "Klicken Sie auf „OK“, um jetzt die Setupdateien von wkhtmltopdf („libwkhtmltox.so.0“) zu laden. Führen Sie "
    "nach dem Download die Installation aus.\r\rDie Downloadgröße beträgt ca. 12,3 MB. Für die Installation wird ca. "
    "50 MB freier Festplattenspeicherplatz benötigt.");
// Here "OK" stands for "the installation has finished". The text warns that clicking earlier
// leaves the PDF function off until the program is restarted.
const QString InstallDone = QStringLiteral(
    "Klicken Sie nach der Installation von wkhtmltopdf („libwkhtmltox.so.0“) auf „OK“, um die PDF-Funktion zu "
    "aktivieren. Wenn Sie vor dem Abschluss der Installation auf „OK“ klicken, wird die PDF-Funktion erst nach einem "
    "Programneustart aktiviert.");

const QString CloseQuestion = QStringLiteral(
    "Sind Sie sicher, dass Sie jetzt abbrechen möchten?\r\rHinweis: Der Druckvorgang wird an einer sicheren Stelle "
    "beendet, damit keine Daten beschädigt werden. Dies kann mehrere Minuten dauern.");
// A partial success: the HTML form exists and only the PDF is missing, so it must not be shown
// when nothing was created.
const QString HtmlOnly = QStringLiteral(
    "Das Verzeichnis wurde im HTML-Format erstellt. Die PDF-Datei konnte jedoch nicht erstellt werden!");
// This text and PrintedAsPdf both end with the reminder to sign the printed parts. Only this one
// explains how to get from the browser to paper or PDF.
const QString PrintedAsHtml = QStringLiteral(
    "Das Verzeichnis wurde als HTML-Datei gedruckt und wird in Kürze in Ihrem Browser geöffnet.\r\rSie können das "
    "Dokument prüfen und anschließend über Ihren Browser drucken oder als PDF-Datei speichern.\rDas ist mit allen "
    "modernen Betriebssystemen möglich. Wenn Sie Probleme haben, wenden Sie sich bitte an den Support.\r\rWenn Sie "
    "das Verzeichnis ausdrucken und per Post übermitteln, vergessen Sie nicht die Berichtsbestandteile an den "
    "vorgesehenen Stellen zu unterschreiben.");
const QString PrintedAsPdf = QStringLiteral(
    "Das Verzeichnis wurde als PDF-Datei erstellt und wird in Kürze geöffnet.\r\rWenn Sie das Verzeichnis ausdrucken "
    "und per Post übermitteln, vergessen Sie nicht die Berichtsbestandteile an den vorgesehenen Stellen zu "
    "unterschreiben.");

// The path is shown as it was given, but the folder comes from the absolute path, so a relative
// name still yields a full folder. For "/tmp/r/a.pdf" the folder is "/tmp/r". `error` goes
// unchanged into the last line.
QString SaveFailure(const QString& file, const QString& error)
{
    const QString native = QDir::toNativeSeparators(file);
    const QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // Joined with + and not with chained arg() calls, so a "%1" inside a path cannot be taken for
    // a placeholder.
    return QStringLiteral("Das Verzeichnis wurde erstellt, konnte jedoch nicht unter ") + Q + native + Q
           + QStringLiteral(" gespeichert werden!") + QStringLiteral("\r\r")
           + QStringLiteral("Stellen Sie sicher, dass auf Laufwerk ") + Q + ActivityFiles::DriveOf(file) + Q
           + QStringLiteral(" mindestens 10 MB Speicher frei ist, Sie die erforderlichen Rechte haben in den Ordner ")
           + Q + folder + Q
           + QStringLiteral(
               " zu schreiben und die Datei nicht von einem anderen Programm verwendet wird. Versuchen Sie "
               "es anschließend erneut!")
           + QStringLiteral("\r\r") + QStringLiteral("Fehler: ") + error;
}

// The text names the button "Wiederholen", so the box must offer it. An empty `reason` would leave
// the last line ending after "Systemfehler: ".
QString OpenRetry(const QString& file, const QString& reason)
{
    return QStringLiteral("Das Verzeichnis wurde erstellt und unter \"") + QDir::toNativeSeparators(file)
           + QStringLiteral("\" gespeichert, konnte jedoch aufgrund eines Systemsfehlers nicht geöffnet werden. Öffnen "
                            "Sie die Datei manuell oder klicken Sie auf \"Wiederholen\".")
           + QStringLiteral("\r\r") + QStringLiteral("Systemfehler: ") + reason;
}

// The codes are the error values of the Windows ShellExecute call, which reports success with a
// value above 32. A caller can therefore test for an empty result: 2 gives the file-not-found
// text, 33 gives nothing.
QString OpenFailureReason(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("The operating system is out of memory or resources.");
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file.");
    case 8:
        return QStringLiteral("There was not enough memory to complete the operation.");
    case 11:
        return QStringLiteral("The .exe file is invalid (non-Win32 .EXE or error in .EXE image).");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The filename association is incomplete or invalid.");
    case 28:
        return QStringLiteral("The DDE transaction could not be completed because the request timed out.");
    case 29:
        return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not be completed because other DDE transactions were being "
                              "processed.");
    case 31:
        return QStringLiteral("There is no application associated with the given filename extension.");
    case 32:
        return QStringLiteral("The specified dynamic-link library was not found.");
    // Catches every value without a case of its own, not just those above 32.
    default:
        return QString();
    }
}

// Goes with a false result of HtmlpressStart::TProcess::Start, whose failure text fits `reason`.
// The reason stands on its own line below "Fehler:".
QString HtmlpressNotFound(const QString& program, const QString& reason)
{
    return QStringLiteral("Der externe PDF-Drucker wurde nicht gefunden unter: \"") + QDir::toNativeSeparators(program)
           + QStringLiteral("\"!") + QStringLiteral("\r\r") + QStringLiteral("Fehler:") + QStringLiteral("\r") + reason;
}

// Fits a wait that ended with TimedOut. The promise that the PDF can be opened later holds only
// while htmlpress is left running; after TProcess::Terminate it would be untrue.
QString HtmlpressTooLong(const QString& pdf)
{
    return QStringLiteral("Der PDF-Druck dauert zu lange. Der Vorgang wird beendet. Sie können trotzdem warten, bis "
                          "der externe PDF-Drucker fertig ist und die PDF-Datei \"")
           + QDir::toNativeSeparators(pdf) + QStringLiteral("\" später öffnen.");
}

const QString SendNoName = QStringLiteral("Geben Sie den Namen des Empfänger an!");
const QString SendNoAddress = QStringLiteral("Geben Sie die E-Mail-Adresse des Empfängers an!");
const QString SendNoSubject = QStringLiteral("Geben Sie einen Betreff ein!");
const QString SendNoMessage = QStringLiteral("Geben Sie den Text der E-Mail ein!");
const QString DefaultAuthority = QStringLiteral("Bundesbeauftragter für den Datenschutz");

QString SendSubject(const QString& client)
{
    return QStringLiteral("Verarbeitungsverzeichnis der ") + client;
}

// The pieces in angle brackets, for the date and the file reference, are not filled in here; they
// stay in the letter for the user to replace.
QStringList SendLetter(const QString& client)
{
    // One arg() call replaces both "%1" at once, and a "%1" within the client's name is not
    // expanded again.
    const QString text =
        QStringLiteral("Ihr Schreiben vom <Datum einfügen>\r- Aktenzeichen <hier einfügen>\r- Verarbeitungsverzeichnis "
                       "der %1\r\r\rSehr geehrte Damen und Herren,\r\rwie mit o.g. Schreiben angefordert erhalten Sie "
                       "in der Anlage das Verarbeitungsverzeichnis der %1 in gängig elektronischem Format.\r\rFragen "
                       "beantworten wir gerne.\r\rMit freundlichen Grüßen\r\r")
            .arg(client);
    // Empty pieces are kept, so two CRs in a row give a blank line. The 13 CRs of the text make 14
    // pieces, the last two of them empty; with one dropped, 13 lines remain and the letter ends
    // with one blank line after the closing phrase. A CR in the client's name would add lines.
    QStringList lines = text.split(QLatin1Char('\r'));
    // The empty piece after the last CR is no line.
    lines.removeLast();
    return lines;
}

} // namespace PrintMessages
