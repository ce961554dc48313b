#pragma once

#include <QString>

// The installation's settings, held by the session (TSession::Settings()). Read from section
// "Settings" of "system_0x03.ini" in the data folder.
struct TCommonSettings {
    bool EncryptFiles = true;
    QString UserName;
    bool DebugHook = false;
    bool EvalOnStartup = true;
    int EvalAfterCreationDays = 14;
    int EvalHighRiskDays = 90;
    int EvalRiskDays = 180;
    int EvalLowRiskDays = 365;
    bool FixItToolBarNoDropDown = false;
    bool FixItToolBarNoPopup = false;
    bool FixItManualRepaint = true;
    bool FixItHtmlpress = false;
    bool FixItHtmlpressExists = false;
    QString FixItHtmlpressPath;
};

namespace CommonSettings {

inline const QString Section = QStringLiteral("Settings");

// Reads "system_0x03.ini" of the data folder (scrambled, never written); absent keys take their
// defaults. A stored value that is no number raises EConvertError. Looks for htmlpress and turns
// "fixit_htmlpress" off for the run when it is missing.
TCommonSettings Load(const QString& dataFolder);

// The helper program: the program's own folder + "htmlpress", else the settings value
// "AppPath". `path` receives the candidate either way; true when a file is there.
bool FixItHtmlpressIsInstalled(QString& path);

} // namespace CommonSettings
