/*
 * Keeps one process-wide callback for long-running code to call between steps; setting a null
 * function switches it off.
 */
#include "platform/PendingEvents.h"

#include <utility>

namespace PendingEvents {
namespace {
std::function<void()>& hookRef()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetHook(std::function<void()> hook)
{
    hookRef() = std::move(hook);
}

void Process()
{
    auto& hook = hookRef();
    if (hook)
        hook();
}

} // namespace PendingEvents
