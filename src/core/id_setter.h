#pragma once
// Stamps the session and run identifiers into their variables at creation.
#include <cstdint>
#include <string>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/vars.h"
#include "engine/object.h"

namespace ember {

class IDSetter : public eng::Component {
 public:
  intVar* sessionID = nullptr;  // set by the content
  intVar* runID = nullptr;      // set by the content
  SaveDataGeneric<int32_t> runIDSave{keys::kRunId};  // -1 until a run begins

  // Whole seconds since 1970-01-01 00:00:00 UTC as a 32-bit integer: the
  // clock of both identifiers (the player record stamps new runs with it too).
  static int32_t NowSeconds();

  void Awake() override;
  std::string TypeName() const override { return "IDSetter"; }
};

}  // namespace ember
