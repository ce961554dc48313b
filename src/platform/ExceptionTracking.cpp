#include "platform/ExceptionTracking.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace ExceptionTracking {
namespace {

constexpr int MaxFrames = 64;
// Throws kept per thread: enough for the errors raised while an error is still being handled.
constexpr size_t KeptThrows = 8;

struct TThreadSlot {
    std::array<TThrow, KeptThrows> Throws;
    size_t Next = 0;
    bool Busy = false; // inside the wrapper: a throw of its own is not recorded
};

TThreadSlot& slot()
{
    thread_local TThreadSlot s;
    return s;
}

std::mutex gNotifierLock;
std::shared_ptr<const TNotifier> gNotifier;
std::atomic<bool> gNotifierOn{false};
thread_local bool tNotifying = false;

std::shared_ptr<const TNotifier> currentNotifier()
{
    const std::lock_guard<std::mutex> lock(gNotifierLock);
    return gNotifier;
}

void deliver(const TNotice& notice)
{
    const std::shared_ptr<const TNotifier> notifier = currentNotifier();
    if (!notifier || tNotifying)
        return;
    tNotifying = true;
    try {
        (*notifier)(notice);
    } catch (...) {
        // A failing notifier must not end the program it reports on.
    }
    tNotifying = false;
}

// Not inlined: the frames left out of the stack are counted.
__attribute__((noinline)) void record(void* object, const std::type_info* type) noexcept
{
    TThreadSlot& s = slot();
    if (s.Busy)
        return;
    s.Busy = true;
    // Frames left out: this function and the wrapper.
    TStackPtr stack = CaptureStack(2);
    TThrow& entry = s.Throws[s.Next % KeptThrows];
    entry.Object = object;
    entry.Type = type;
    entry.Stack = stack;
    ++s.Next;
    if (gNotifierOn.load(std::memory_order_relaxed) && !tNotifying) {
        try {
            QCoreApplication* app = QCoreApplication::instance();
            if (app && type) {
                const TNotice notice{TypeName(*type), stack};
                // Shown once the throw is over: never from inside the runtime's throw.
                QMetaObject::invokeMethod(
                    app, [notice] { deliver(notice); }, Qt::QueuedConnection);
            }
        } catch (...) {
        }
    }
    s.Busy = false;
}

// The thrown type's parameter as the compiler has the function declared already: GCC declares
// it itself with void*, clang takes the declaration of <cxxabi.h>.
#ifdef __clang__
using TThrownType = std::type_info;
#else
using TThrownType = void;
#endif
using TCxaThrow = void (*)(void*, TThrownType*, void (*)(void*));

TCxaThrow realThrow()
{
    static const TCxaThrow real = reinterpret_cast<TCxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
    return real;
}

} // namespace

TStackPtr CaptureStack(int skip) noexcept
{
    try {
        std::array<void*, MaxFrames> frames{};
        const int count = backtrace(frames.data(), MaxFrames);
        // Leave out this function itself.
        const int first = qBound(0, skip + 1, count);
        return std::make_shared<const TStack>(frames.begin() + first, frames.begin() + count);
    } catch (...) {
        return {}; // out of memory: no stack rather than a second failure
    }
}

TThrow FindThrow(const void* object)
{
    const TThreadSlot& s = slot();
    for (size_t i = 0; i < KeptThrows && i < s.Next; ++i) {
        const TThrow& entry = s.Throws[(s.Next - 1 - i) % KeptThrows];
        if (entry.Object == object)
            return entry;
    }
    return {};
}

TThrow FindThrow(const std::type_info& type)
{
    const TThreadSlot& s = slot();
    for (size_t i = 0; i < KeptThrows && i < s.Next; ++i) {
        const TThrow& entry = s.Throws[(s.Next - 1 - i) % KeptThrows];
        if (entry.Type && *entry.Type == type)
            return entry;
    }
    return {};
}

QString TypeName(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString text = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return text;
}

bool EnableHookDebugger(TNotifier notifier)
{
    if (!notifier || !QCoreApplication::instance())
        return false;
    {
        const std::lock_guard<std::mutex> lock(gNotifierLock);
        gNotifier = std::make_shared<const TNotifier>(std::move(notifier));
    }
    gNotifierOn = true;
    return true;
}

bool DisableHoookDebugger()
{
    const std::lock_guard<std::mutex> lock(gNotifierLock);
    const bool was = gNotifier != nullptr;
    gNotifier.reset();
    gNotifierOn = false;
    return was;
}

bool HookDebuggerEnabled()
{
    return gNotifierOn.load();
}

} // namespace ExceptionTracking

// Every throw of the process passes here first, also those inside the C++ library and Qt: the
// program defines the symbol, so the dynamic linker binds all callers to it. The stack is
// recorded, then the runtime's own function raises the exception as usual.
extern "C" void __cxa_throw(void* object, ExceptionTracking::TThrownType* type,
                            void (*destructor)(void*)) // NOLINT(bugprone-reserved-identifier): the ABI's name
{
    ExceptionTracking::record(object, static_cast<const std::type_info*>(type));
    const ExceptionTracking::TCxaThrow real = ExceptionTracking::realThrow();
    if (!real)
        std::abort();
    real(object, type, destructor);
    __builtin_unreachable();
}
