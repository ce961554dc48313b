/*
 * Decides from the accounts file whether a login is needed, finds the typed user in it, checks the
 * password and stores its hash. The data move in one direction: HasAccounts asks whether there are
 * users, LookUp turns the typed name into a TUser, CheckLogin judges that TUser without touching
 * the file, and CompleteLogin writes. CompleteLogin does not check the password itself, so it may
 * run only after CheckLogin has passed. Both functions that read accounts call RequireWholeStore
 * before they use a section.
 */
#include "shell/Accounts.h"

#include "storage/Common.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextCodec>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace Accounts {
namespace {

const QString PwdKey = QStringLiteral("pwd");
// Must match the algorithm HashPassword requests: a hash with another prefix would be taken by
// IsHashed for a password in clear.
const QString HashPrefix = QStringLiteral("$argon2id$");

void initSodium()
{
    // Runs once, on the first call; sodium_init gives 1 when the library is already set up, so
    // only negative values are failures. A failure is kept, and later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw EVelloxError(QStringLiteral("Die Kryptobibliothek kann nicht gestartet werden!"));
}

// The password's bytes, wiped when they go.
class TSecretBytes
{
public:
    explicit TSecretBytes(const QString& text)
        : FBytes(text.toUtf8())
    {
    }
    // sodium_memzero is used because the compiler may drop a plain memset on memory about to be
    // freed.
    ~TSecretBytes() { sodium_memzero(FBytes.data(), static_cast<size_t>(FBytes.size())); }
    // A copy would share the QByteArray's buffer; data() in the destructor would then detach and
    // wipe a fresh duplicate instead of the password.
    TSecretBytes(const TSecretBytes&) = delete;
    TSecretBytes& operator=(const TSecretBytes&) = delete;
    const char* Data() const { return FBytes.constData(); }
    // Counts UTF-8 bytes, not characters: "ü" counts 2.
    unsigned long long Size() const { return static_cast<unsigned long long>(FBytes.size()); }

private:
    QByteArray FBytes;
};

TLoginCheck fail(int number, const char* message, TLoginCheck::TFocus focus)
{
    return {number, QString::fromUtf8(message), focus};
}

[[noreturn]] void damaged(const QString& fileName, const char* reason)
{
    throw EFileError(QStringLiteral("Die Datei \"%1\" ist beschädigt und kann nicht gelesen werden: %2")
                         .arg(fileName, QString::fromUtf8(reason)),
                     fileName);
}

// The file's text in the encoding its byte-order mark names (Windows-1252 without one); false
// when bytes do not decode.
bool decode(const QByteArray& bytes, QString* text)
{
    const char* codec = "Windows-1252";
    int skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        codec = "UTF-8";
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        codec = "UTF-16LE";
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        codec = "UTF-16BE";
        skip = 2;
    }
    // The mark has been skipped by hand, so the converter is told not to handle one: EF BB BF 41
    // gives "A".
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *text = QTextCodec::codecForName(codec)->toUnicode(bytes.constData() + skip, bytes.size() - skip, &state);
    // remainingChars catches text cut inside a character, such as a UTF-8 file ending after the
    // first of the two bytes of "ü".
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Controls but the tab: no text typed into the program holds them. Undefined bytes of
// Windows-1252 and NUL bytes of a scrambled file read as such.
bool isForeign(QChar c)
{
    // Tests the decoded character, not the byte: byte 0x80 of Windows-1252 becomes the euro sign,
    // U+20AC, and passes.
    const ushort code = c.unicode();
    return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

// Recognises a line cut early by its shape: "[Ann" or "pw" fails. "pwd=ab" passes even if more
// should follow, which is why RequireWholeStore also asks for the final line break.
bool isStoreLine(const QString& line)
{
    return line.isEmpty() || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
           || line.contains(QLatin1Char('='));
}

} // namespace

QString GetUserConfigFile(const QString& dataFolder)
{
    return DataFolder::Join(dataFolder, DataFolder::AccountsFile);
}

QString GetUserConfigBackupFile(const QString& dataFolder)
{
    return DataFolder::Join(dataFolder, DataFolder::AccountsBackupFile);
}

void RequireWholeStore(const TConfigFile& file)
{
    const QString& fileName = file.FileName();
    if (!QFileInfo::exists(fileName))
        return;
    // The file is read a second time as raw bytes, since decoding errors and the final line break
    // are judged on them; the content checks use the lines already held by `file`.
    QFile raw(fileName);
    if (!raw.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(fileName, raw.errorString()),
            fileName);
    QString text;
    if (!decode(raw.readAll(), &text))
        damaged(fileName, "Die Datei enthält Bytes, die sich nicht als Text lesen lassen.");
    const QStringList& lines = file.Items();
    // Has to come before first() and cbegin() + 1 below, which need at least one line.
    if (lines.isEmpty())
        damaged(fileName, "Die Datei ist leer.");
    if (lines.first() != TConfigFile::Marker)
        damaged(fileName, "Die Kennung der Benutzerkonten fehlt; die Datei wurde überschrieben oder mit einem anderen "
                          "Schlüssel verschlüsselt.");
    for (const QString& line : lines) {
        if (std::any_of(line.cbegin(), line.cend(), isForeign))
            damaged(fileName, "Die Datei enthält Zeichen, die das Programm nicht schreibt.");
    }
    const bool lastLineEnded = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    if (!std::all_of(lines.cbegin() + 1, lines.cend(), isStoreLine) || !lastLineEnded)
        damaged(fileName, "Die Datei ist unvollständig.");
}

bool HasAccounts(const QString& usersFile, const TStoreContext& store)
{
    const QFileInfo info(usersFile);
    if (!info.exists()) {
        // Only a file that is really not there means "no login"; one hidden by a folder that
        // cannot be searched, or a link to nothing, is an accounts file that cannot be read.
        QString reason = QStringLiteral("Die Verknüpfung führt ins Leere");
        // exists() follows links, so a link to nothing arrives here as missing while isSymLink()
        // still recognises it.
        if (!info.isSymLink()) {
            struct stat status;
            if (::lstat(QFile::encodeName(usersFile).constData(), &status) != 0) {
                // Saved at once, because later calls may overwrite errno.
                const int error = errno;
                if (error == ENOENT || error == ENOTDIR)
                    return false;
                reason = QString::fromLocal8Bit(std::strerror(error));
            } else {
                reason = QStringLiteral("Die Datei ist nicht zugänglich");
            }
        }
        throw EFileError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(usersFile, reason),
                         usersFile);
    }
    // Throws when the file cannot be read, a folder in its place included.
    const TConfigFile file = TConfigFile::ForReading(usersFile, store.Mode(true));
    RequireWholeStore(file);
    return file.GetSectionsCount() > 0;
}

TUser LookUp(const QString& usersFile, const QString& typedName, const TStoreContext& store)
{
    TUser user;
    user.UserName = typedName.trimmed();
    if (user.UserName.isEmpty())
        return user;
    const TConfigFile file = TConfigFile::ForReading(usersFile, store.Mode(true));
    RequireWholeStore(file);
    QStringList sections;
    file.GetSections(&sections);
    // Both sides are lowered, so "ANNA" finds the section "Anna". The first match wins, and its
    // stored spelling is kept for CompleteLogin to write under.
    const QString wanted = LowerAZ(user.UserName);
    for (const QString& section : sections) {
        if (LowerAZ(section) == wanted) {
            user.UserExists = true;
            user.Section = section;
            user.Pwd = file.ReadString(section, PwdKey, QString());
            break;
        }
    }
    return user;
}

bool HasSpecialCharacter(const QString& password)
{
    for (const QChar c : password) {
        // The first range includes the digits (48 to 57), so "kennwort1" passes by its "1"; a
        // space (32) does not count.
        const ushort code = c.unicode();
        if ((code >= 33 && code <= 64) || (code >= 91 && code <= 96) || (code >= 123 && code <= 126)
            || (code >= 128 && code <= 255))
            return true;
    }
    return false;
}

TLoginCheck CheckLogin(const TUser& user, const QString& password, const QString& confirmation)
{
    using F = TLoginCheck::TFocus;
    if (user.UserName.isEmpty())
        return fail(1, "Geben Sie einen Benutzernamen ein!", F::User);
    if (!user.UserExists)
        return {2, QStringLiteral("Der Nutzer \"") + user.UserName + QStringLiteral("\" existiert nicht!"), F::User};
    if (password.isEmpty())
        return fail(3, "Geben Sie ein Kennwort ein!", F::Password);
    // An empty stored value means a first login: the confirmation and the rules for new passwords
    // count only in this branch.
    if (user.Pwd.isEmpty()) {
        if (password != confirmation)
            return fail(4,
                        "Das bestätigte Kennwort stimmt nicht mit dem Kennwort überein!\r"
                        "Hinweis: Bei der ersten Anmeldung müssen Sie ein Kennwort festlegen!",
                        F::Password);
        // Comes before the length check, so user "Anna" typing "anna" gets message 5, not 6.
        if (LowerAZ(password) == LowerAZ(user.UserName))
            return fail(5, "Benutzername und Kennwort dürfen nicht identisch sein!", F::Password);
        if (password.size() < MinPasswordLength)
            return fail(6, "Das Kennwort ist zu kurz!\rKennwörter müssen mindestens 8 Zeichen lang sein!", F::Password);
        if (!HasSpecialCharacter(password))
            return fail(7,
                        "Das eingegebene Kennwort ist unsicher!\r"
                        "Kennwörter müssen Sonderzeichen und Zahlen enthalten!",
                        F::Password);
        return {};
    }
    if (!VerifyPassword(user.Pwd, password))
        return fail(8,
                    "Das Kennwort ist falsch! Stellen Sie sicher, dass die Feststelltaste nicht aktiv "
                    "ist und versuchen Sie es erneut!",
                    F::Password);
    return {};
}

bool IsHashed(const QString& stored)
{
    return stored.startsWith(HashPrefix);
}

QString HashPassword(const QString& password)
{
    initSodium();
    const TSecretBytes secret(password);
    // Receives a NUL-terminated ASCII string holding salt and limits, so verifying needs nothing
    // else. Each call draws a new salt; two hashes of one password differ and can be compared only
    // through VerifyPassword.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, secret.Data(), secret.Size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw EVelloxError(
            QStringLiteral("Das Kennwort kann nicht verschlüsselt werden: nicht genügend Arbeitsspeicher!"));
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& stored, const QString& password)
{
    // Without the isEmpty test an empty password would match an account that has none yet.
    if (!IsHashed(stored))
        return !stored.isEmpty() && stored == password;
    initSodium();
    const TSecretBytes secret(password);
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), secret.Data(), secret.Size()) == 0;
}

bool CompleteLogin(const QString& usersFile, const TUser& user, const QString& password, const TStoreContext& store)
{
    // A user whose password is already hashed leaves here, so an ordinary login does not write to
    // the file.
    if (!user.UserExists || (!user.Pwd.isEmpty() && IsHashed(user.Pwd)))
        return false;
    // Hashed before the file is opened for writing, so a failure here leaves it unchanged.
    const QString hash = HashPassword(password);
    // The settings dialog leaves the file read-only; it stays so after this write.
    const QFile::Permissions before = QFile::permissions(usersFile);
    {
        TConfigFile file(usersFile, store.Mode(true));
        file.WriteString(user.Section, PwdKey, hash);
    }
    // The *User flags describe this process's access and would set owner bits when written back.
    const QFile::Permissions modeBits = before
                                        & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    // With mode 0444 the owner's write bit is missing and the old mode is set again; with 0644
    // nothing is done. An empty set, as for permissions that could not be read, is never applied.
    if (modeBits != QFile::Permissions() && !(modeBits & QFileDevice::WriteOwner))
        QFile::setPermissions(usersFile, modeBits);
    return true;
}

} // namespace Accounts
