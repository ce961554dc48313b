#pragma once

#include "export/ExportRun.h"

#include <QString>

// The texts of the export dialog.
namespace ExportMessages {

extern const QString Processing;
extern const QString Cancelling;
extern const QString NoSection;
extern const QString CloseQuestion;

// "Word (.docx)", ...: the format's option in the dialog.
QString FormatCaption(TExportFormat format);
// After the file was opened: what was exported and where it is.
QString Exported(TExportFormat format, const QString& file);

} // namespace ExportMessages
