#pragma once

#include "storage/StoreContext.h"

#include <QString>

#include <functional>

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

// Called inside the catch block of a stored value that is no number (ui::CurrentError() names it).
using TBadValueHandler = std::function<void()>;

// Reads "system_0x03.ini" of the data folder (scrambled, never written); absent keys take their
// defaults. A stored value that is no number raises EConvertError; with `onBadValue` it is handed
// there instead, keeps its default, and the other values are read. Looks for htmlpress and turns
// "fixit_htmlpress" off for the run when it is missing.
// "fixit_notoolbardropdown" holds the drop-down work-around; files of earlier versions kept both
// toolbar work-arounds in "fixit_notoolbarpopup", which is read for it when the key is absent.
TCommonSettings Load(const QString& dataFolder, const TStoreContext& store, const TBadValueHandler& onBadValue = {});

// Copies "system_0x03.ini" over "system_0x04.ini" when it exists, then writes the stored fields
// of `settings` into section "Settings" of "system_0x03.ini" (scrambled), in the order "encryption",
// "eval_onstartup", "eval_aftercreation", "eval_highrisk", "eval_risk", "eval_lowrisk",
// "fixit_notoolbardropdown", "fixit_notoolbarpopup", "fixit_manualrepaint", "fixit_htmlpress".
// Other keys and sections of the file stay. Throws EFileError when the copy or the file cannot
// be written; the settings file is then as it was.
void Save(const QString& dataFolder, const TCommonSettings& settings, const TStoreContext& store);

// The helper program: the program's own folder + "htmlpress", else the settings value
// "AppPath". `path` receives the candidate either way; true when a file is there.
bool FixItHtmlpressIsInstalled(QString& path);
// Looks for htmlpress anew (path and whether it is there) and turns "fixit_htmlpress" off for the
// run when it is missing: at the start and after every save of the settings.
void LookForHtmlpress(TCommonSettings& settings);

} // namespace CommonSettings
