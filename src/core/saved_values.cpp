#include "core/saved_values.h"

#include "core/game_names.h"
#include "core/save_manager.h"

namespace ember {

namespace {

// A stage shares the integer's underlying type and reads as its number.
int32_t StoredInt(const char* key, int32_t whenAbsent) {
  const SaveValue v = SaveManager::GetData(key);
  if (const auto* i = std::get_if<int32_t>(&v)) return *i;
  if (const auto* stage = std::get_if<TutorialStageValue>(&v)) return stage->value;
  return whenAbsent;
}

}  // namespace

int SavedPlanet() { return StoredInt(keys::kPlanetNumber, 0); }

int32_t SavedCurNode(int32_t whenAbsent) { return StoredInt(keys::kCurNode, whenAbsent); }

}  // namespace ember
