/*
 * Each reader wraps one stored value as a one-entry list, so the repair made for lists of save
 * entries can judge it alone; the store is written only when that repair reports something.
 */
#include "core/saved_values.h"

#include <vector>

#include "core/game_names.h"
#include "core/save_manager.h"
#include "engine/log.h"

namespace ember {

namespace {

// The stored integer as its key's rule reads it; `whenAbsent` for no value.
int32_t SoundInt(const char* key, int32_t whenAbsent) {
  std::vector<SaveEntry> entry{{key, SaveManager::GetData(key)}};
  if (IsNull(entry.front().value)) return whenAbsent;
  const std::vector<SaveValueReport> reports = RepairSaveEntries(entry);
  for (const SaveValueReport& r : reports) eng::Log::Error(r.message);
  const SaveValue& sound = entry.front().value;
  if (!reports.empty()) SaveManager::SetData(key, sound);
  // The sound value may be a stage instead of a plain integer; any third kind would make the
  // std::get below throw.
  if (const auto* stage = std::get_if<TutorialStageValue>(&sound)) return stage->value;
  return std::get<int32_t>(sound);
}

}  // namespace

int SavedPlanet() {
  if (IsNull(SaveManager::GetData(keys::kPlanetNumber))) {
    SaveManager::SetData(keys::kPlanetNumber, int32_t{0});
    return 0;
  }
  return SoundInt(keys::kPlanetNumber, 0);
}

int32_t SavedCurNode(int32_t whenAbsent) { return SoundInt(keys::kCurNode, whenAbsent); }

}  // namespace ember
