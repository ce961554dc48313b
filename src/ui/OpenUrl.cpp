/*
 * Asks the desktop to open an address and repeats for as long as the user answers a failure with
 * Retry; any other answer ends the loop with false.
 */
#include "ui/OpenUrl.h"

#include "platform/Desktop.h"
#include "ui/MsgBox.h"

namespace ui {

bool OpenURL(QWidget* parent, const QString& url)
{
    for (;;) {
        const Desktop::OpenResult result = Desktop::Open(url);
        if (result.Ok())
            return true;
        const QString message = Desktop::OpenFailureMessage(url, Desktop::OpenFailureText(result.Code));
        if (MsgBox::Show(parent, MsgBox::AppTitle, message, MsgBox::Icon::Error, MsgBox::Retry | MsgBox::Cancel)
            != MsgBox::Retry)
            return false;
    }
}

} // namespace ui
