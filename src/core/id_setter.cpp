#include "core/id_setter.h"

#include <chrono>

namespace ember {

int32_t IDSetter::NowSeconds() {
  auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  return static_cast<int32_t>(secs.count());
}

void IDSetter::Awake() {
  runIDSave = SaveDataGeneric<int32_t>("runID", -1);
  const int32_t now = NowSeconds();
  if (sessionID) sessionID->SetValue(now);
  if (runIDSave.Value() == -1) {
    if (runID) runID->SetValue(now);
    runIDSave.SetValue(now);
  }
}

}  // namespace ember
