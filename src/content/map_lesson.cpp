#include "content/map_lesson.h"

#include <algorithm>

#include "battle/setup/enemy_info.h"
#include "core/scene_loader.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reset.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/shrine_node.h"
#include "map/solar_system.h"
#include "shell/settings_panel.h"

namespace ember {

namespace {
// The fight lesson was given in this run: the travel lesson follows it once,
// and never on a later lap or after a defeat's return to the node.
bool g_fightLessonGiven = false;
eng::AutoReset g_reset{"ember.tutorial.map_lesson", [] { g_fightLessonGiven = false; }};
}  // namespace

MapLesson::Kind MapLesson::Choose(const MapManager& map, int planet, int node) {
  const MapNode* cur = map.Current();
  if (!cur || map.PlanetNumber() != planet || cur->enemyIndex != node) return Kind::None;
  const std::vector<int> beaten = map.DefeatedNodes();
  if (!cur->disabled && beaten.empty()) {
    // Only the tutorial battle brings a player from planet 0's boss.
    const EnemyInfo* carrier = EnemyInfo::Instance();
    const bool fromTutorialBattle = map.ArrivedAtNewPlanet() && carrier && carrier->zoneNum == 0;
    return fromTutorialBattle ? Kind::Unbeaten : Kind::None;
  }
  if (cur->disabled && beaten == std::vector<int>{node} && map.PlayerVictory() && g_fightLessonGiven) return Kind::Beaten;
  return Kind::None;
}

MapNode* MapLesson::OpenNode(const MapManager& map) {
  const MapNode* cur = map.Current();
  if (!cur) return nullptr;
  MapNode* best = nullptr;
  auto rank = [](const MapNode* n) { return (n->isComet || dynamic_cast<const ShrineNode*>(n)) ? 1 : 0; };
  for (const auto& ref : cur->AdjacentNodes) {
    MapNode* n = ref.get();
    if (!n || !n->Available() || !n->gameObject().activeInHierarchy()) continue;
    if (!best || std::make_pair(rank(n), n->EnemyLevel) < std::make_pair(rank(best), best->EnemyLevel)) best = n;
  }
  return best;
}

void MapLesson::Awake() {
  if (HintManager* m = GetComponent<HintManager>()) m->Hold();
}

void MapLesson::Update() {
  if (decided) return;
  const MapManager* map = MapManager::Instance();
  if (!map) {
    Begin(Kind::None);
    return;
  }
  if (!map->Ready()) return;
  // A hint pauses the game: the loading screen would stop fading and keep
  // every tap from the hint's button.
  if (SceneLoader* loader = SceneLoader::instance(); loader && loader->loadingScreen && loader->loadingScreen->activeInHierarchy()) return;
  // The first visit's note on the comet is read first.
  if (const SettingsPanel* settings = eng::FindObjectOfType<SettingsPanel>(); settings && (settings->CometPopupOpen() || settings->IsOpen()))
    return;
  if (const SolarSystem* overview = eng::FindObjectOfType<SolarSystem>(true); overview && !overview->Done()) return;
  Begin(data ? Choose(*map, data->mapPlanet, data->mapNode) : Kind::None);
}

void MapLesson::Begin(Kind kind) {
  decided = true;
  HintManager* manager = GetComponent<HintManager>();
  if (!manager) return;
  std::vector<tutorial::HintData> list;
  if (kind == Kind::Unbeaten) list = data->mapHintsUnbeaten;
  if (kind == Kind::Beaten) list = data->mapHintsBeaten;
  for (tutorial::HintData& h : list) {
    if (h.target != tutorial::TARGET_OPEN_NODE) continue;
    const MapNode* open = MapManager::Instance() ? OpenNode(*MapManager::Instance()) : nullptr;
    if (!open) {
      eng::Log::Warning("[MapLesson] No node to go to; the lesson is left out");
      list.clear();
      break;
    }
    h.target = open->gameObject().name();
  }
  manager->Hints = list.empty() || !resolve ? std::vector<HintManager::Hint>{} : resolve(list);
  if (kind == Kind::Unbeaten && !manager->Hints.empty()) g_fightLessonGiven = true;
  if (kind == Kind::Beaten) g_fightLessonGiven = false;
  manager->Release();
  if (manager->Hints.empty()) gameObject().SetActive(false);
}

}  // namespace ember
