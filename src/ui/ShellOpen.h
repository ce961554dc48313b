#pragma once

#include <QString>

class QWidget;

namespace ShellOpen {

// Opens an address or file with the system's handler; a failure is shown with Retry and Cancel.
// True when it was opened.
bool OpenURL(QWidget* parent, const QString& url);

} // namespace ShellOpen
