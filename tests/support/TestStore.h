#pragma once

#include "storage/StoreContext.h"

// How the tests open config files of their own: a default store (no write guard, the default
// key, no pauses).
namespace TestStore {

inline TFileMode Mode(bool encrypted)
{
    return TStoreContext().Mode(encrypted);
}

} // namespace TestStore
