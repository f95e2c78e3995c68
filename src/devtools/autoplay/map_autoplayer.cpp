/*
 * Moves the player over the map by taps: it fights or uses the shrine on the current node, then
 * picks an adjacent node and travels there. Update presses on one frame and releases on the next,
 * and in between taps it holds back for popups, hints, waits, the loading screen and the map's own
 * readiness. ChooseNext makes the choice from the player's level and health, while `reported_` and
 * `left_` keep a repeated tap from reporting the same node twice.
 */
#include "devtools/autoplay/map_autoplayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/record/player_info.h"
#include "core/scene_loader.h"
#include "devtools/autoplay/hint_player.h"
#include "devtools/autoplay/journey_events.h"
#include "devtools/autoplay/journey_log.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/shrine_node.h"
#include "map/solar_system.h"
#include "shell/settings_panel.h"
#include "tutorial/hint_manager.h"

namespace ember {

namespace {
struct MapReporter {
  std::function<void(const std::string&)> report;
};
// Returns a reference, so SetReporter assigns straight into the shared state.
std::function<void(const std::string&)>& Reporter() { return eng::AppContext::Current().Get<MapReporter>().report; }

bool Active(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

void MapAutoplayer::SetReporter(std::function<void(const std::string&)> r) { Reporter() = std::move(r); }

std::string MapAutoplayer::BattleLine(int planet, int node, int ring, int level) {
  return "map planet=" + std::to_string(planet) + " node=" + std::to_string(node) + " ring=" + std::to_string(ring) +
         " level=" + std::to_string(level);
}

std::string MapAutoplayer::ShrineLine(int planet, int node, int health) {
  return "shrine planet=" + std::to_string(planet) + " node=" + std::to_string(node) + " health=" + std::to_string(health);
}

std::string MapAutoplayer::PlanetLine(int planet) { return "planet " + std::to_string(planet) + " reached"; }

void MapAutoplayer::Report(const std::string& line) const {
  if (Reporter()) {
    Reporter()(line);
    return;
  }
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void MapAutoplayer::Start() {
  map_ = MapManager::Instance();
  overview_ = eng::FindObjectOfType<SolarSystem>(true);
  if (!map_) {
    eng::Log::Error("[MapAutoplayer] No map in this scene; the bot idles");
    return;
  }
  if (map_->ArrivedAtNewPlanet()) {
    Report(PlanetLine(map_->PlanetNumber()));
    ReportArrival(map_->PlanetNumber());
  }
}

// An inactive target leaves everything unchanged, `idle_` included, so the stuck timer in Update
// runs on until a tap really lands.
void MapAutoplayer::Tap(eng::GameObject* go) {
  if (!Active(go)) return;
  holdAt_ = eng::InputDriver::ScreenCentre(*go);
  eng::InputDriver::TouchDown(holdAt_);
  holding_ = true;
  waiting_ = thinkTime;
  idle_ = 0;
}

bool MapAutoplayer::CloseCometNote() {
  const SettingsPanel* settings = eng::FindObjectOfType<SettingsPanel>();
  if (!settings || !settings->CometPopupOpen()) return false;
  // Counts down in unscaled time, so the popup is closed even while game time stands still.
  if (waiting_ > 0) {
    waiting_ -= eng::Time::unscaledDeltaTime();
    return true;
  }
  Tap(eng::Engine::Get().Find("CloseCometPopupButton"));
  return true;
}

// A hint on the fight button makes PlayHints tap it, and Update's own report before a fight is
// then bypassed. The battle is therefore reported here, and `reported_` keeps it to one line.
void MapAutoplayer::ReportHintedFight(const MapManager& map) {
  if (reported_) return;
  MapNode* cur = map.Current();
  if (!cur) return;
  for (HintManager* manager : eng::FindObjectsOfType<HintManager>())
    if (const HintManager::Hint* hint = manager->CurrentHint();
        hint && hint->Button && &hint->Button->gameObject() == map.FightButton.get()) {
      Report(BattleLine(map.PlanetNumber(), cur->enemyIndex, cur->ringNum, cur->EnemyLevel));
      reported_ = true;
    }
}

MapNode* MapAutoplayer::ChooseNext() const {
  MapManager* map = map_.get();
  MapNode* cur = map ? map->Current() : nullptr;
  if (!cur) return nullptr;
  PlayerInfo* record = PlayerInfo::Instance();
  const int level = record ? record->Level() : 0;
  // With `shrineBelow` at 0.5, a health of 49 out of 100 is hurt and 50 is not. Without a player
  // record the level is 0 and the player is not hurt.
  const bool hurt = record && record->totalHealth > 0 &&
                    float(record->currentHealth) < shrineBelow * float(record->totalHealth);

  std::vector<MapNode*> open;
  for (const auto& n : cur->AdjacentNodes)
    if (n && n->Available()) open.push_back(n.get());
  if (open.empty()) return nullptr;
  // Gives null for an empty list, which lets the choices below fall through; on equal levels the
  // earlier node stays.
  auto lowest = [](const std::vector<MapNode*>& list) {
    MapNode* best = nullptr;
    for (MapNode* n : list)
      if (!best || n->EnemyLevel < best->EnemyLevel) best = n;
    return best;
  };
  // A larger ring number lies further in. At level 5 an enemy of this ring is listed up to level
  // 7; enemies on outer rings or above the limits go in no list and remain only in `open`.
  std::vector<MapNode*> shrines, inward, sameRing;
  for (MapNode* n : open) {
    if (dynamic_cast<ShrineNode*>(n))
      shrines.push_back(n);
    else if (n->ringNum > cur->ringNum && n->EnemyLevel <= level + inwardMargin)
      inward.push_back(n);
    else if (n->ringNum == cur->ringNum && n->EnemyLevel <= level + 2)
      sameRing.push_back(n);
  }
  if (hurt && !shrines.empty()) return shrines.front();
  if (hurt) {
    // On the way to an unused shrine next to one of the open nodes.
    const std::vector<int> beaten = map->DefeatedNodes();
    auto used = [&](const MapNode* n) { return std::find(beaten.begin(), beaten.end(), n->enemyIndex) != beaten.end(); };
    MapNode* best = nullptr;
    for (MapNode* n : open) {
      // A detour for healing accepts enemies at most one level above the player.
      if (dynamic_cast<ShrineNode*>(n) || n->EnemyLevel > level + 1) continue;
      // The shrine must be unused and on the node's own ring or further in, so the detour does not
      // lead back outward.
      for (const auto& a : n->AdjacentNodes)
        if (auto* s = dynamic_cast<ShrineNode*>(a.get()); s && !used(s) && s->ringNum >= n->ringNum)
          if (!best || n->EnemyLevel < best->EnemyLevel) best = n;
    }
    if (best) return best;
  }
  // Experience won before moving in is kept by the checkpoint taken there,
  // so first the enemies of this ring that are no match; then onward when
  // the next ring's enemy is within reach, else this ring's others (not a
  // comet far above), else the weakest open.
  std::vector<MapNode*> safe;
  // At level 5, with enemies of level 4 and 6 on this ring, only the 4 is taken before moving
  // inward.
  for (MapNode* n : sameRing)
    if (n->EnemyLevel <= level) safe.push_back(n);
  if (MapNode* n = lowest(safe)) return n;
  if (MapNode* n = lowest(inward)) return n;
  if (MapNode* n = lowest(sameRing)) return n;
  std::vector<MapNode*> enemies;
  for (MapNode* n : open)
    if (!dynamic_cast<ShrineNode*>(n)) enemies.push_back(n);
  if (MapNode* n = lowest(enemies)) return n;
  // Reached only when each open node is a shrine.
  return open.front();
}

void MapAutoplayer::Update() {
  if (holding_) {
    eng::InputDriver::TouchUp(holdAt_);
    holding_ = false;
    return;
  }
  MapManager* map = map_.get();
  if (!map) return;
  if (CloseCometNote()) return;
  // Must run before PlayHints, which may tap the fight button in this same frame.
  ReportHintedFight(*map);
  if (PlayHints()) return;
  if (waiting_ > 0) {
    waiting_ -= eng::Time::deltaTime();
    return;
  }
  // The loading screen takes every tap until it has faded out.
  if (SceneLoader* loader = SceneLoader::instance(); loader && Active(loader->loadingScreen.get())) return;
  // Reached only after `retryAfter` has run out, since each tap meant to leave the map sets that
  // wait.
  if (left_) {
    // The scene should be going; a tap that went nowhere is tried again.
    left_ = false;
    eng::Log::Warning("[MapAutoplayer] Still on the map after a tap that should leave it; trying again");
  }
  if (!map->Ready()) return;
  if (SolarSystem* o = overview_.get(); o && !o->Done()) return;
  MapNode* cur = map->Current();
  if (!cur) return;

  // Only frames with a ready map and no wait are counted, and Tap resets the sum. `stuck_` limits
  // the error to one; the bot goes on trying.
  idle_ += eng::Time::deltaTime();
  if (idle_ > stuckAfter && !stuck_) {
    eng::Log::Error("[MapAutoplayer] Nothing to tap on the map for " + std::to_string(int(stuckAfter)) + " s");
    stuck_ = true;
  }

  // A node not yet disabled still has its fight or shrine to play; only after that is the next
  // node chosen.
  if (!cur->disabled) {
    const int planet = map->PlanetNumber();
    if (auto* shrine = dynamic_cast<ShrineNode*>(cur)) {
      eng::GameObject* use = eng::Engine::Get().Find("UseShrineButton");
      // The button is not up yet, so look again next frame.
      if (!Active(use)) return;
      PlayerInfo* record = PlayerInfo::Instance();
      // Worked out before the tap, so the report gives the health the heal will lead to; 0 without
      // a player record.
      const int health =
          record ? ShrineNode::HealedHealth(record->currentHealth, record->totalHealth, shrine->Heal()) : 0;
      if (!reported_) {
        Report(ShrineLine(planet, cur->enemyIndex, health));
        JourneyLog::ShrineUsed({planet, cur->enemyIndex, health});
      }
      reported_ = true;
      // At full health the heal rests; the panel's other button moves on.
      const eng::Button* heal = use->GetComponent<eng::Button>();
      Tap(heal && !heal->IsInteractable() ? eng::Engine::Get().Find("LeaveShrineButton") : use);
      left_ = true;
      // Must follow Tap, which sets the shorter think time as the wait.
      waiting_ = retryAfter;
      return;
    }
    eng::GameObject* fight = map->FightButton.get();
    if (!Active(fight)) return;
    if (!reported_) Report(BattleLine(planet, cur->enemyIndex, cur->ringNum, cur->EnemyLevel));
    reported_ = true;
    Tap(fight);
    left_ = true;
    waiting_ = retryAfter;
    return;
  }

  MapNode* next = ChooseNext();
  if (!next) return;
  eng::GameObject* travel = eng::Engine::Get().Find("TravelButton");
  // Travel takes two taps: the first selects the node, and a later frame finds it selected and
  // taps the travel button. If that button is not active, the node is tapped again.
  if (map->selectedNode.get() == next && Active(travel)) {
    Tap(travel);
    return;
  }
  Tap(&next->gameObject());
}

}  // namespace ember
