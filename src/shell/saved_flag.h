#pragma once
// Reading a saved yes/no that the save file may hold in another kind.
#include "core/save_slot.h"

namespace ember {

// The slot's value; `fallback` when the key is missing. A value of another
// kind is logged once and read as the key's default (save/save_keys.h).
bool ReadSavedFlag(SaveDataGeneric<bool>& slot, bool fallback);

}  // namespace ember
