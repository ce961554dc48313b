#pragma once

#include <QString>

class QWidget;

namespace ui {

// Opens an address or file with the system's handler. A failure is shown with its text and
// the buttons Retry and Cancel; Retry tries again, Cancel returns false.
bool OpenURL(QWidget* parent, const QString& url);

} // namespace ui
