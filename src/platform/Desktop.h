#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Stand-ins for the shell services the program uses: documents folder, "open" of files and
// addresses, the recycle bin and the account name.
namespace Desktop {

// The user's personal documents folder.
QString DocumentsFolder();

// The result of handing a file or address to the system's handler. Failures carry the shell
// code whose text the caller shows (2 not found, 3 path not found, 5 access denied, 31 no
// program for the file); success is ShellSuccess.
constexpr int ShellSuccess = 42;
struct OpenResult {
    int Code = ShellSuccess;
    bool Ok() const { return Code > 32; }
};
OpenResult Open(const QString& fileOrAddress);

// The text of a failed open request for a shell-style code; empty for success codes.
QString OpenFailureText(int code);
QString OpenFailureMessage(const QString& address, const QString& failureText);

// Tests replace the system's handler; a null function restores it.
void SetOpenHandler(std::function<bool(const QUrl&)> handler);

// Moves a file or folder to the trash. Returns false when it is not there or the system refused,
// with the German reason in `reason`.
bool MoveToTrash(const QString& path, QString* reason = nullptr);

// The login name of the operating-system account the program runs under.
QString OsUserName();

} // namespace Desktop
