/*
 * Loads and saves the installation's settings and finds the optional helper program. Loading
 * starts from defaults, replaces them with the stored values and last checks for the helper, which
 * can switch one setting off again. Saving makes a backup first and then rewrites its own keys as
 * one block. The settings file is opened scrambled both ways, whatever the encryption setting
 * says, because that setting is stored inside it.
 */
#include "session/CommonSettings.h"

#include "platform/SettingsStore.h"
#include "storage/DataFolder.h"
#include "storage/Errors.h"
#include "storage/ZelClasses.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace CommonSettings {

TCommonSettings Load(const QString& dataFolder, const TStoreContext& store, const TBadValueHandler& onBadValue)
{
    TCommonSettings s;
    s.DebugHook = false;
    s.EncryptFiles = true;
    {
        const TConfigFile file = TConfigFile::ForReading(DataFolder::Join(dataFolder, DataFolder::SettingsFile),
                                                         store.Mode(true));
        // One bad value costs only itself: the start goes on with its default.
        const auto integer = [&](const char* key, int def) {
            try {
                return file.ReadInteger(Section, QLatin1String(key), def);
            } catch (const EConvertError&) {
                if (!onBadValue)
                    throw;
                onBadValue();
                return def;
            }
        };
        // Goes through the integer reader, so a switch that holds a word is reported as a bad
        // value too, and a number other than 0 means on.
        const auto boolean = [&](const char* key, bool def) { return integer(key, def ? 1 : 0) != 0; };
        // The stored value is inverted: 0 or an absent key means that files are scrambled, 1 that
        // they are not.
        s.EncryptFiles = integer("encryption", 0) == 0;
        s.EvalOnStartup = boolean("eval_onstartup", true);
        s.EvalAfterCreationDays = integer("eval_aftercreation", 14);
        s.EvalHighRiskDays = integer("eval_highrisk", 90);
        s.EvalRiskDays = integer("eval_risk", 180);
        s.EvalLowRiskDays = integer("eval_lowrisk", 365);
        s.FixItToolBarNoPopup = boolean("fixit_notoolbarpopup", false);
        // Must come after the line above, whose result is its default. With only
        // "fixit_notoolbarpopup" = 1 in the file, both become true.
        s.FixItToolBarNoDropDown = boolean("fixit_notoolbardropdown", s.FixItToolBarNoPopup);
        s.FixItManualRepaint = boolean("fixit_manualrepaint", true);
        s.FixItHtmlpress = boolean("fixit_htmlpress", false);
    }
    LookForHtmlpress(s);
    return s;
}

void Save(const QString& dataFolder, const TCommonSettings& settings, const TStoreContext& store)
{
    const QString fileName = DataFolder::Join(dataFolder, DataFolder::SettingsFile);
    // On a first save there is no file to back up. A failed copy throws before the settings file
    // is opened for writing.
    if (QFileInfo(fileName).isFile()) {
        const QString backup = DataFolder::Join(dataFolder, DataFolder::SettingsBackupFile);
        QString reason;
        if (!DataFolder::CopyFileOver(fileName, backup, store.Guard, &reason))
            throw EFileError(DataFolder::CopyFailedMessage(fileName, backup, reason), backup);
    }
    TConfigFile file(fileName, store.Mode(true));
    const QString keys[] = {QStringLiteral("encryption"),
                            QStringLiteral("eval_onstartup"),
                            QStringLiteral("eval_aftercreation"),
                            QStringLiteral("eval_highrisk"),
                            QStringLiteral("eval_risk"),
                            QStringLiteral("eval_lowrisk"),
                            QStringLiteral("fixit_notoolbardropdown"),
                            QStringLiteral("fixit_notoolbarpopup"),
                            QStringLiteral("fixit_manualrepaint"),
                            QStringLiteral("fixit_htmlpress")};
    // Removed first, so that they follow each other in their order whatever the file held.
    for (const QString& key : keys) {
        // A key can stand in the section more than once, so it is deleted until none is left. The
        // limit of 100 ends the loop even if a key will not go away.
        for (int copies = 0; copies < 100 && file.KeyExists(Section, key); ++copies)
            file.DeleteKey(Section, key);
    }
    // Inverted as in Load: scrambling on is written as 0.
    file.WriteInteger(Section, keys[0], settings.EncryptFiles ? 0 : 1);
    file.WriteBool(Section, keys[1], settings.EvalOnStartup);
    file.WriteInteger(Section, keys[2], settings.EvalAfterCreationDays);
    file.WriteInteger(Section, keys[3], settings.EvalHighRiskDays);
    file.WriteInteger(Section, keys[4], settings.EvalRiskDays);
    file.WriteInteger(Section, keys[5], settings.EvalLowRiskDays);
    file.WriteBool(Section, keys[6], settings.FixItToolBarNoDropDown);
    file.WriteBool(Section, keys[7], settings.FixItToolBarNoPopup);
    file.WriteBool(Section, keys[8], settings.FixItManualRepaint);
    file.WriteBool(Section, keys[9], settings.FixItHtmlpress);
    file.Save();
    file.SetAutoSave(false);
}

bool FixItHtmlpressIsInstalled(QString& path)
{
    path = DataFolder::Join(QCoreApplication::applicationDirPath(), QStringLiteral("htmlpress"));
    // The copy beside the program wins; the stored path is asked for only when that is no file.
    // Without a stored path, the first candidate stays in `path` and the result is false.
    if (!QFileInfo(path).isFile()) {
        const QVariant stored = SettingsStore::Read(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"));
        if (stored.isValid())
            path = stored.toString();
    }
    return QFileInfo(path).isFile();
}

void LookForHtmlpress(TCommonSettings& settings)
{
    settings.FixItHtmlpressExists = FixItHtmlpressIsInstalled(settings.FixItHtmlpressPath);
    if (!settings.FixItHtmlpressExists)
        settings.FixItHtmlpress = false;
}

} // namespace CommonSettings
