/*
 * Heals the player at a shrine, or lets them decline, and then counts the visit as a win.
 * UseShrine and LeaveShrine both fetch the record through Record and end in Finish; only the first
 * changes health. Finish saves before it reloads the map, which is rebuilt from the save store.
 */
#include "map/shrine_node.h"

#include <cmath>

#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "core/save_slot.h"
#include "core/scene_loader.h"
#include "engine/log.h"
#include "map/map_manager.h"

namespace ember {

int ShrineNode::Heal() const {
  const int p = SavedPlanet();
  return p >= 0 && p < int(AddedHealth.size()) ? AddedHealth[size_t(p)] : 0;
}

// With a heal of 10 and a total of 30, 16 becomes 26 and 25 stops at 30.
int ShrineNode::HealedHealth(int current, int total, int h) { return current < total - h ? current + h : total; }


void ShrineNode::SetShrineText() {
  const int p = SavedPlanet();
  std::string name;
  if (MapManager* m = mapManager.get(); m && p >= 0 && p < int(m->ShrineSprites.size()))
    name = m->ShrineSprites[size_t(p)];
  if (eng::Text* t = shrineText.get()) t->text = "Welcome to the " + name;
  if (eng::Text* t = shrineButtonText.get()) t->text = "Use Shrine to heal " + std::to_string(Heal()) + " health.";
}

// MapNode's Start is not called, so a shrine gets no moon picture and no enemy stats, but it still
// begins unavailable.
void ShrineNode::Start() {
  SetShrineText();
  playerHealth = eng::FindObjectOfType<PlayerInfo>();
  TakeRectAndButton();
}

void ShrineNode::FixedUpdate() {
  if (ranOnce) return;
  // Upright while the layout turns the map.
  eng::Quat q = transform().rotation();
  // Works on the world rotation, so the parents' turning is cancelled too; that turning goes on,
  // so this repeats every fixed step.
  q.z = 0;
  const float len = std::sqrt(q.x * q.x + q.y * q.y + q.w * q.w);
  transform().SetRotation(len > 0 ? eng::Quat(q.x / len, q.y / len, 0, q.w / len) : eng::Quat());
}

PlayerInfo* ShrineNode::Record() {
  PlayerInfo* record = playerHealth.get();
  // The reference is empty if Start found no record, so the shared instance is tried next.
  if (!record) record = PlayerInfo::Instance();
  if (!record) {
    eng::Log::Error("[ShrineNode] No player record to heal");
    return nullptr;
  }
  record->EnsureLoaded();
  return record;
}

void ShrineNode::UseShrine() {
  PlayerInfo* record = Record();
  // Without a record nothing is saved and the map is not reloaded.
  if (!record) return;
  record->currentHealth = HealedHealth(record->currentHealth, record->totalHealth, Heal());
  Finish(*record);
}

void ShrineNode::LeaveShrine() {
  if (PlayerInfo* record = Record()) Finish(*record);
}

void ShrineNode::Finish(PlayerInfo& record) {
  // The carrier still describes the last battle; a shrine is no boss, and
  // must not be taken for one (that would clear the checkpoints here and
  // move the rebuilt map on to the next planet).
  if (EnemyInfo* carrier = EnemyInfo::Instance()) carrier->isBoss = false;
  record.SaveWinStats();
  if (MapManager* m = mapManager.get()) {
    if (eng::GameObject* panel = m->shrineUI.get()) panel->SetActive(false);
    m->SetAdjacentAvailable();
  }
  // Has to be stored before the scene loads, because the new map reads it to record this node as
  // beaten.
  SaveDataGeneric<bool>(keys::kJustWon, false).SetValue(true);
  SceneLoader::LoadScene(scenes::kMap);
}

}  // namespace ember
