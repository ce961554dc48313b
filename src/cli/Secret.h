#pragma once

#include <QString>

// Passwords come from a file or from the standard input, never from the command line, and never
// go to any output.
namespace Secret {

// Longer lines are no password of the program.
inline constexpr int MaxBytes = 1024;

// The first line of `file` (of the standard input when `file` is empty), without its line end,
// as UTF-8. The file is read up to its first line break only, so that a pipe can hand over one
// line after another. On a terminal `prompt` is shown and the typing not echoed. Throws
// Cli::EExit when nothing can be read or the line is too long.
QString ReadLine(const QString& file, const QString& prompt);

} // namespace Secret
