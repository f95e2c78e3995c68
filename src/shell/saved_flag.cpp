/*
 * Looks for the raw key first, so the caller's fallback decides for a missing one.
 */
#include "shell/saved_flag.h"

namespace ember {

bool ReadSavedFlag(SaveDataGeneric<bool>& slot, bool fallback) {
  if (IsNull(SaveManager::GetData(slot.name))) return fallback;
  return slot.Value();
}

}  // namespace ember
