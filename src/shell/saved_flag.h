#pragma once
// Reading a saved yes/no that the save file may hold in another kind.
#include "core/save_slot.h"

namespace ember {

// The slot's value; `fallback` when the key is missing, and also (logged,
// and stored in its place) when it holds a value of another kind.
bool ReadSavedFlag(SaveDataGeneric<bool>& slot, bool fallback);

}  // namespace ember
