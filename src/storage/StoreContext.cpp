/*
 * Picks the scrambling key from the settings and the user name for the stamps. A bad key setting
 * does not throw: the default stays in Key and Problem carries the message.
 */
#include "storage/StoreContext.h"

#include "platform/Desktop.h"
#include "platform/SettingsStore.h"
#include "storage/ZelClasses.h"

TScrambleKey TScrambleKey::FromSettings()
{
    TScrambleKey result;
    const QVariant stored = SettingsStore::Read(SettingsStore::Store::Vellox, QStringLiteral("ScrambleKey"));
    if (!stored.isValid())
        return result;
    bool ok = false;
    const uint value = stored.toUInt(&ok);
    // Key 0x20 is refused because "*" (0x2A) would turn into a line feed (0x0A).
    if (ok && TConfigFile::IsValidScrambleKey(value)) {
        result.Key = quint16(value);
        return result;
    }
    // Zero or a number beyond 16 bits is reported but not kept as a key to try.
    if (ok && value > 0 && value <= 0xFFFF)
        result.Refused = quint16(value);
    result.Problem = QStringLiteral("Der Schlüssel \"ScrambleKey\" in den Einstellungen (%1) ist ungültig: mit ihm "
                                    "würden beim Verschlüsseln Zeichen verfälscht oder Zeilen getrennt. Es gilt der "
                                    "Standardwert %2. Dateien, die mit dem eingestellten Schlüssel verschlüsselt sind, "
                                    "werden weiterhin gelesen und beim nächsten Speichern mit dem Standardwert "
                                    "geschrieben.")
                         .arg(stored.toString())
                         .arg(Default);
    return result;
}

QString TStoreContext::Author() const
{
    if (!LoginName.isEmpty())
        return LoginName;
    // The account name is looked up once per run.
    static const QString accountName = Desktop::OsUserName();
    return accountName;
}
