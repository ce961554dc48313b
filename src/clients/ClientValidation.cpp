/*
 * Decides whether the data of a client form may be saved, and cleans the texts on their way in and
 * out of the fields. CheckNewClient and CheckEditedClient run the same chain: the name, then a
 * clash with the folders on disk, then the remaining fields. The first failure ends the chain and
 * carries its own message, so the order of the tests decides what the user sees first. Names are
 * expected to have gone through CleanName already, as the checks trim nothing themselves.
 */
#include "clients/ClientValidation.h"

#include "storage/Common.h"

#include <QDir>

namespace ClientValidation {

const QString NameChars = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ0123456789 -&.");
const QString AddressForbidden = QStringLiteral("%;|");

namespace {

const QString EmptyNameMessage = QStringLiteral("Bitte geben Sie den Namen des Mandanten ein!");
const QString ReservedNameMessage = QStringLiteral(
    "Der Name \"Backup\" ist für Datensicherungen reserveviert und kann nicht für Mandanten "
    "verwendet werden!");
const QString NoRespGroupMessage = QStringLiteral(
    "Bitte wählen Sie ob der Verantwortliche der Datenverarbeitung eine Firmengruppe ist!");
const QString NoPcGroupMessage = QStringLiteral(
    "Wenn Sie als Auftragsverarbeiter tätig sind: Bitte wählen Sie ob der Mandant eine "
    "Firmengruppe ist!");
const QString NoRespDataMessage = QStringLiteral("Bitte geben Sie den Verantwortlichen für die Datenverarbeitung ein!");
const QString NoPcDataMessage = QStringLiteral(
    "Wenn Sie als Auftragsverarbeiter tätig sind: Bitte geben Sie den Verantwortlichen für die "
    "Datenverarbeitung ein!");

TCheckResult fail(TClientCheck check, const QString& message)
{
    return {check, message};
}

// Checks 1 and 2, shared by both dialogs.
TCheckResult checkName(const QString& name)
{
    if (name.isEmpty())
        return fail(TClientCheck::EmptyName, EmptyNameMessage);
    if (LowerAZ(name) == QLatin1String("backup"))
        return fail(TClientCheck::ReservedName, ReservedNameMessage);
    return {};
}

// Checks 4 to 7, shared by both dialogs.
TCheckResult checkFields(const TClientForm& form)
{
    if (form.RespGroup == TChoice::None)
        return fail(TClientCheck::NoRespGroup, NoRespGroupMessage);
    if (form.PcGroup == TChoice::None)
        return fail(TClientCheck::NoPcGroup, NoPcGroupMessage);
    if (form.RespData.isEmpty())
        return fail(TClientCheck::NoRespData, NoRespDataMessage);
    if (form.PcData.isEmpty())
        return fail(TClientCheck::NoPcData, NoPcDataMessage);
    return {};
}

// A name and its form without the final dot stand for the same folder where the file system
// drops final dots; both are looked for.
bool nameTaken(const QString& dataFolder, const QString& name, const QString& except)
{
    // "Muster e.V." is looked for as "Muster e.V." and as "Muster e.V"; without a final dot both
    // lookups are the same.
    return ClientFolderExists(dataFolder, name, except) || ClientFolderExists(dataFolder, ComparedName(name), except);
}

} // namespace

QString CleanName(const QString& name)
{
    QString text = name.trimmed();
    // "Muster..." loses two dots and becomes "Muster.". A name of dots only shrinks to "." and is
    // emptied below, so that checkName reports it as missing.
    while (text.size() >= 2 && text.endsWith(QLatin1String("..")))
        text.chop(1);
    if (text == QLatin1String("."))
        text.clear();
    return text;
}

QString ComparedName(const QString& name)
{
    return name.endsWith(QLatin1Char('.')) ? name.left(name.size() - 1) : name;
}

QString ToStoredText(const QString& edited)
{
    // Going through LF first keeps breaks that are already CR LF from becoming CR CR LF; text
    // converted twice stays the same.
    QString text = FromStoredText(edited);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString FromStoredText(const QString& stored)
{
    QString text = stored;
    // The pairs must go first: replacing single CRs before them would turn each CR LF into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool ClientFolderExists(const QString& dataFolder, const QString& name, const QString& except)
{
    // An empty path would make QDir list the current directory.
    if (dataFolder.isEmpty() || name.isEmpty())
        return false;
    const QStringList folders = QDir(dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& folder : folders) {
        // The exception is matched exactly, so a second folder that differs from it only in letter
        // case still counts as a clash.
        if (!except.isEmpty() && folder == except)
            continue;
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

TCheckResult CheckNewClient(const QString& dataFolder, const TClientForm& form)
{
    TCheckResult result = checkName(form.Name);
    if (result.Failed())
        return result;
    // The empty last argument excepts no folder: a new client has none of its own yet.
    if (nameTaken(dataFolder, form.Name, QString()))
        return fail(TClientCheck::ClientExists,
                    QStringLiteral("Mandant \"") + form.Name + QStringLiteral("\" existiert bereits!"));
    return checkFields(form);
}

TCheckResult CheckEditedClient(const QString& dataFolder, const QString& oldName, const TClientForm& form)
{
    TCheckResult result = checkName(form.Name);
    if (result.Failed())
        return result;
    // With the old name "Abc", entering "Abc." gives "Abc" here and skips the clash test. Entering
    // "ABC" does run it, but the client's own folder is excepted, so a change of case alone
    // passes.
    const QString compared = ComparedName(form.Name);
    // An unchanged name is the client's own folder, whatever the file system makes of it.
    if (form.Name != oldName && compared != oldName && nameTaken(dataFolder, form.Name, oldName))
        return fail(TClientCheck::ClientExists, QStringLiteral("Ein anderer Mandant mit dem Namen \"") + compared
                                                    + QStringLiteral("\" existiert bereits!"));
    return checkFields(form);
}

} // namespace ClientValidation
