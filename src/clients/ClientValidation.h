#pragma once

#include "storage/ClientFiles.h"

#include <QString>

// The rules of the client dialogs that need no window: the characters a name may hold, its
// clean-up, and the checks of "OK" in their order with their messages.
namespace ClientValidation {

inline constexpr int NameMaxLength = 50;
inline constexpr int AddressMaxLength = ClientFiles::TextMaxLength;

// Characters the name field accepts, typed or pasted. The name is also the folder name.
extern const QString NameChars;
// Characters the address fields refuse: the separators of the list text form.
extern const QString AddressForbidden;

// The name as left in the field: blanks trimmed at both ends, a run of final dots cut down to
// one, and a lone "." emptied.
QString CleanName(const QString& name);

// The name without one final "."; the edit dialog compares names in this form.
QString ComparedName(const QString& name);

// Multi-line texts are stored with CR LF line breaks, as the files have always held them, and
// edited with LF.
QString ToStoredText(const QString& edited);
QString FromStoredText(const QString& stored);

// A radio group's choice: nothing chosen, "ja", "nein".
enum class TChoice { None, Yes, No };

// What "OK" checks, taken from the dialog's controls.
struct TClientForm {
    QString Name;
    TChoice RespGroup = TChoice::None;
    TChoice PcGroup = TChoice::None;
    QString RespData;
    QString PcData;
};

// The checks in their order; Ok when all pass.
enum class TClientCheck { Ok, EmptyName, ReservedName, ClientExists, NoRespGroup, NoPcGroup, NoRespData, NoPcData };

struct TCheckResult {
    TClientCheck Check = TClientCheck::Ok;
    QString Message;
    bool Failed() const { return Check != TClientCheck::Ok; }
};

// True when a client folder of this name exists in the data folder. Names are compared ignoring
// letter case, as the data folder must stay usable on file systems that do not tell case apart;
// `except` (a client's own folder) does not count.
bool ClientFolderExists(const QString& dataFolder, const QString& name, const QString& except = QString());

// "OK" of the new-client dialog.
TCheckResult CheckNewClient(const QString& dataFolder, const TClientForm& form);
// "OK" of the edit dialog; `oldName` is the client's folder name when the dialog opened.
TCheckResult CheckEditedClient(const QString& dataFolder, const QString& oldName, const TClientForm& form);

} // namespace ClientValidation
