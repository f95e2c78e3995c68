#include "shell/saved_flag.h"

#include "engine/log.h"

namespace ember {

bool ReadSavedFlag(SaveDataGeneric<bool>& slot, bool fallback) {
  if (std::holds_alternative<std::monostate>(SaveManager::GetData(slot.name))) return fallback;
  try {
    return slot.Value();
  } catch (const SaveConversionError& e) {
    eng::Log::Error(std::string(e.what()) + "; using " + (fallback ? "true" : "false"));
    slot.SetValue(fallback);
    return fallback;
  }
}

}  // namespace ember
