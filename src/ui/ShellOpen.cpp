/*
 * Opens an address through the desktop, wording a failure by the shell rules. Each Retry makes a
 * fresh attempt with a fresh result code; any other answer returns false.
 */
#include "ui/ShellOpen.h"

#include "platform/Desktop.h"
#include "shell/ShellRules.h"
#include "ui/MsgBox.h"

namespace ShellOpen {

bool OpenURL(QWidget* parent, const QString& url)
{
    for (;;) {
        const Desktop::OpenResult result = Desktop::Open(url);
        if (result.Ok())
            return true;
        const QString message = ShellRules::OpenFailureMessage(url, ShellRules::OpenFailureText(result.Code));
        if (MsgBox::Show(parent, MsgBox::AppTitle, message, MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
}

} // namespace ShellOpen
