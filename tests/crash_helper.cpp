// Installs the crash handler as Vellox does at start, then dereferences a null pointer (or raises
// the signal named by the first argument).
#include "shell/UnDebugger.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {
// Without sanitizer checks: under the sanitizers the store itself must fault, as it does in the program.
__attribute__((noinline, no_sanitize("address", "undefined"))) void crashHelperDereferencesNull()
{
    // The pointer is read at run time, so the compiler cannot drop the store.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 42;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Norvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Vellox"));
    if (!Debugger::InstallCrashHandler()) {
        std::fputs("crash handler not installed\n", stderr);
        return 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "abort") == 0)
        std::abort();
    crashHelperDereferencesNull();
    return 0;
}
