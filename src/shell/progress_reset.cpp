#include "shell/progress_reset.h"

#include <exception>

#include "battle/record/player_info.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/log.h"

namespace ember {

namespace {

IntArrayPtr StoredInitialStats(const SaveDataGeneric<IntArrayPtr>& slot) {
  try {
    IntArrayPtr stats = slot.Value();
    if (stats && stats->size() == size_t(PlayerInfo::kStatCount)) return stats;
    if (stats) eng::Log::Error("[Settings] \"initialStatsSave\" holds a stat array of the wrong length; it is not used");
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Settings] ") + e.what());
  }
  return nullptr;
}

}  // namespace

void DeleteAllProgress() {
  SaveDataGeneric<IntArrayPtr> slot(keys::kInitialStatsSave);
  PlayerInfo* record = PlayerInfo::Instance();
  if (!record) {
    eng::Log::Warning("[Settings] No player record; wiping the save only");
    SaveManager::WipeFile();
    SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
    return;
  }
  // The record's start values are known once it has read the store.
  record->EnsureLoaded();
  const std::vector<int32_t> initial = PlayerInfo::KeepInitData(StoredInitialStats(slot), slot);
  record->SetValues(initial);

  SaveManager::WipeFile();
  // Without the mark the next start would wipe the store again, and with it
  // everything played between now and then.
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  record->SaveAndLoadStats(initial);
  eng::Log::Info("[Settings] All progress deleted");
}

}  // namespace ember
