#include "scenes/map_lesson.h"

#include <tuple>

#include "battle/setup/enemy_info.h"
#include "core/scene_loader.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/shrine_node.h"
#include "map/solar_system.h"
#include "shell/settings_panel.h"

namespace ember {

namespace {
// The fight lesson was given in this run: the travel lesson follows it once,
// and never on a later lap or after a defeat's return to the node.
struct LessonsGiven {
  bool fight = false;
};
bool& FightLessonGiven() { return eng::AppContext::Current().Get<LessonsGiven>().fight; }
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
  if (cur->disabled && beaten == std::vector<int>{node} && map.PlayerVictory() && FightLessonGiven()) return Kind::Beaten;
  return Kind::None;
}

MapNode* MapLesson::OpenNode(const MapManager& map) {
  const MapNode* cur = map.Current();
  if (!cur) return nullptr;
  // The nodes orbit: one near the screen's edge would leave no room for the
  // hint's text beside it.
  auto nearEdge = [](const MapNode* n) {
    const eng::Vec2 p = eng::rect_util::WorldToScreen(n->transform().position());
    const float w = eng::Screen::width(), h = eng::Screen::height(), margin = 0.2f * w;
    return p.x < margin || p.x > w - margin || p.y < margin || p.y > h - margin;
  };
  // Moving inward leaves the ring behind for good: a first step stays on it.
  auto rank = [&](const MapNode* n) {
    return std::make_tuple(n->isComet || dynamic_cast<const ShrineNode*>(n), n->ringNum != cur->ringNum, nearEdge(n),
                           n->EnemyLevel);
  };
  MapNode* best = nullptr;
  for (const auto& ref : cur->AdjacentNodes) {
    MapNode* n = ref.get();
    if (!n || !n->Available() || !n->gameObject().activeInHierarchy()) continue;
    if (!best || rank(n) < rank(best)) best = n;
  }
  return best;
}

eng::UIImage* MapLesson::UprightMarker(MapNode& node) {
  eng::UIImage* picture = node.NodeImage.get();
  eng::Canvas* canvas = node.gameObject().GetComponentInParent<eng::Canvas>();
  if (!picture || !canvas) return nullptr;
  // The orbits turn the nodes; a highlight copying that turn would turn the
  // sides its text is placed by. An unturned, unseen stand-in on the node.
  const eng::Transform& t = picture->transform();
  eng::Transform* rect = eng::build::Rect("OpenNodeMarker", &canvas->transform(), {0, 0}, t.size());
  rect->SetPosition(t.position());
  rect->SetLocalScale(t.GlobalScale());
  auto* marker = rect->gameObject().AddComponent<eng::UIImage>();
  marker->sprite = picture->sprite;
  marker->preserveAspect = picture->preserveAspect;
  marker->color = eng::Color(1, 1, 1, 0);
  marker->raycastTarget = false;
  return marker;
}

void MapLesson::Awake() {
  if (HintManager* m = GetComponent<HintManager>()) m->Hold();
}

void MapLesson::Update() {
  if (decided_) return;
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
  decided_ = true;
  HintManager* manager = GetComponent<HintManager>();
  if (!manager) return;
  std::vector<tutorial::HintData> list;
  if (kind == Kind::Unbeaten) list = data->mapHintsUnbeaten;
  if (kind == Kind::Beaten) list = data->mapHintsBeaten;
  std::vector<size_t> openNodeHints;
  MapNode* open = nullptr;
  for (size_t i = 0; i < list.size(); ++i) {
    tutorial::HintData& h = list[i];
    if (h.target != tutorial::kTargetOpenNode) continue;
    open = MapManager::Instance() ? OpenNode(*MapManager::Instance()) : nullptr;
    if (!open) {
      eng::Log::Warning("[MapLesson] No node to go to; the lesson is left out");
      list.clear();
      break;
    }
    h.target = open->gameObject().name();
    openNodeHints.push_back(i);
  }
  manager->Hints = list.empty() || !resolve ? std::vector<HintManager::Hint>{} : resolve(list);
  if (!manager->Hints.empty() && open)
    if (eng::UIImage* marker = UprightMarker(*open))
      for (size_t i : openNodeHints) {
        manager->Hints[i].Image = eng::Ref<eng::UIImage>(marker);
        // "Tap one": every node the player may go to stays in sight.
        if (const MapNode* cur = MapManager::Instance() ? MapManager::Instance()->Current() : nullptr)
          for (const auto& ref : cur->AdjacentNodes)
            if (MapNode* n = ref.get(); n && n != open && n->Available() && n->NodeImage)
              manager->Hints[i].KeepClear.emplace_back(&n->NodeImage->transform());
      }
  if (kind == Kind::Unbeaten && !manager->Hints.empty()) FightLessonGiven() = true;
  if (kind == Kind::Beaten) FightLessonGiven() = false;
  manager->Release();
  if (manager->Hints.empty()) gameObject().SetActive(false);
}

}  // namespace ember
