#pragma once

#include <QStringList>

namespace Htmlpress {

// htmlpress as a worker of a conversion in parts (PdfWorkers): no window; the files to convert
// come on its input, one a line, until the input ends. `arguments` are zoom and orientation.
int RunPartWorker(const QStringList& arguments);

} // namespace Htmlpress
