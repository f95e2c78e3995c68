#include "core/id_setter.h"

#include "core/game_names.h"
#include "engine/random.h"

namespace ember {

int32_t IDSetter::NowSeconds() { return eng::SeededSeconds(); }

void IDSetter::Awake() {
  runIDSave = SaveDataGeneric<int32_t>(keys::kRunId, -1);
  const int32_t now = NowSeconds();
  if (sessionID) sessionID->SetValue(now);
  const int32_t saved = runIDSave.Value();
  if (saved == -1) {
    if (runID) runID->SetValue(now);
    runIDSave.SetValue(now);
  } else if (runID) {
    // A run goes on across app starts: its reports carry the saved identifier.
    runID->SetValue(saved);
  }
}

}  // namespace ember
