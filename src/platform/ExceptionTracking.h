#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

// Exception tracking: every C++ throw of the process records its call stack, and a notifier can be
// told of every throw, also of errors that the program catches itself.
//
// The stacks come from a wrapper of the C++ runtime's throw function (__cxa_throw), which keeps
// the last throws of each thread; the program's own error class records its stack itself when it
// is constructed (storage/Errors.h).
namespace ExceptionTracking {

// Return addresses of a call stack, innermost first.
using TStack = std::vector<void*>;
using TStackPtr = std::shared_ptr<const TStack>;

// The caller's stack, starting with the caller of CaptureStack (or further out by `skip`
// frames). Never throws: null when it cannot be taken.
TStackPtr CaptureStack(int skip = 0) noexcept;

// One recorded throw: the thrown object, its type, and the stack at the throw.
struct TThrow {
    const void* Object = nullptr;
    const std::type_info* Type = nullptr;
    TStackPtr Stack;
};

// The newest throw of this thread whose object lies at `object`; empty when none is kept.
TThrow FindThrow(const void* object);
// The newest throw of this thread whose object has the type `type`; empty when none is kept.
TThrow FindThrow(const std::type_info& type);

// The readable name of a type ("std::out_of_range", "EFileError").
QString TypeName(const std::type_info& type);

// What the notifier gets of a throw.
struct TNotice {
    QString ClassName;
    TStackPtr Stack;
};
using TNotifier = std::function<void(const TNotice&)>;

// Registers the notifier of every throw; true on success (a running application is needed).
// The notifier runs later on the application's thread, once the throw has been handled, never
// inside the throw. Throws while the notifier runs are not reported again.
bool EnableHookDebugger(TNotifier notifier);
// Removes it; true when one was registered.
bool DisableHoookDebugger();
bool HookDebuggerEnabled();

} // namespace ExceptionTracking
