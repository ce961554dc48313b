#include "session/CommonSettings.h"

#include "platform/SettingsStore.h"
#include "storage/DataFolder.h"
#include "storage/ZelClasses.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace CommonSettings {

TCommonSettings Load(const QString& dataFolder)
{
    TCommonSettings s;
    s.DebugHook = false;
    s.EncryptFiles = true;
    {
        const TConfigFile file = TConfigFile::ForReading(DataFolder::Join(dataFolder, DataFolder::SettingsFile), true);
        s.EncryptFiles = file.ReadInteger(Section, QStringLiteral("encryption"), 0) == 0;
        s.EvalOnStartup = file.ReadBool(Section, QStringLiteral("eval_onstartup"), true);
        s.EvalAfterCreationDays = file.ReadInteger(Section, QStringLiteral("eval_aftercreation"), 14);
        s.EvalHighRiskDays = file.ReadInteger(Section, QStringLiteral("eval_highrisk"), 90);
        s.EvalRiskDays = file.ReadInteger(Section, QStringLiteral("eval_risk"), 180);
        s.EvalLowRiskDays = file.ReadInteger(Section, QStringLiteral("eval_lowrisk"), 365);
        // Both toolbar work-arounds share one stored key.
        s.FixItToolBarNoPopup = file.ReadBool(Section, QStringLiteral("fixit_notoolbarpopup"), false);
        s.FixItToolBarNoDropDown = s.FixItToolBarNoPopup;
        s.FixItManualRepaint = file.ReadBool(Section, QStringLiteral("fixit_manualrepaint"), true);
        s.FixItHtmlpress = file.ReadBool(Section, QStringLiteral("fixit_htmlpress"), false);
    }
    s.FixItHtmlpressExists = FixItHtmlpressIsInstalled(s.FixItHtmlpressPath);
    if (!s.FixItHtmlpressExists)
        s.FixItHtmlpress = false;
    return s;
}

bool FixItHtmlpressIsInstalled(QString& path)
{
    path = DataFolder::Join(QCoreApplication::applicationDirPath(), QStringLiteral("htmlpress"));
    if (!QFileInfo(path).isFile()) {
        const QVariant stored = SettingsStore::Read(SettingsStore::Store::Htmlpress, QStringLiteral("AppPath"));
        if (stored.isValid())
            path = stored.toString();
    }
    return QFileInfo(path).isFile();
}

} // namespace CommonSettings
