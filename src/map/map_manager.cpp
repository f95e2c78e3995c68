/*
 * Builds the map scene from the save and takes the player from node to node. Awake collects the
 * nodes, moves on to the next planet if a boss was just beaten, and dresses the map; Start then
 * places the player, records a won battle and closes the nodes that cannot be entered. After that
 * a tap selects a node, MoveToNode steps there, and the fight button or the shrine panel appears.
 * The saved values are the shared state: the win flag, current node, defeated list, comet and
 * layout seed outlive the scene and decide how the next map is built.
 */
#include "map/map_manager.h"

#include <algorithm>
#include <exception>

#include "battle/record/player_info.h"
#include "battle/setup/enemy_info.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/saved_values.h"
#include "core/scene_loader.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/tween/tween.h"
#include "map/follow_target.h"
#include "map/map_graph.h"
#include "map/map_node.h"
#include "map/shrine_node.h"

namespace ember {

namespace {
// Gives the live map its own type to be looked up by in the app context. Live() returns the Ref
// itself by reference, so Awake can set it and OnDestroy can reset it.
struct LiveMap {
  eng::Ref<MapManager> manager;
};
eng::Ref<MapManager>& Live() { return eng::AppContext::Current().Get<LiveMap>().manager; }
}  // namespace

int32_t EnsureSavedInt(const std::string& key, int32_t fallback) {
  return SaveDataGeneric<int32_t>(key, fallback).Value();
}

bool EnsureSavedBool(const std::string& key, bool fallback) { return SaveDataGeneric<bool>(key, fallback).Value(); }

IntListPtr EnsureSavedList(const std::string& key) {
  SaveDataGeneric<IntListPtr> slot(key, std::make_shared<IntList>());
  IntListPtr list = slot.Value();
  // A stored null is replaced and saved, so callers can push to or clear the list without testing
  // it.
  if (!list) {
    list = std::make_shared<IntList>();
    slot.SetValue(list);
  }
  return list;
}

MapManager* MapManager::Instance() { return Live().get(); }

int MapManager::PlanetNumber() const { return SavedPlanet(); }

// Returns a copy, so changing the result does not touch the save. A list not stored yet reads as
// empty.
std::vector<int> MapManager::DefeatedNodes() const {
  IntListPtr list = SaveDataGeneric<IntListPtr>(keys::kDefeatedNodes).Value();
  return list ? std::vector<int>(list->begin(), list->end()) : std::vector<int>{};
}

MapNode* MapManager::Current() const { return CurNode.get(); }

// Goes by the node's enemyIndex, not by its position in AllNodes, and skips nodes that no longer
// live. The comet's saved moonNum is a position, so it must not be looked up here.
MapNode* MapManager::NodeWithIndex(int enemyIndex) const {
  for (const auto& n : AllNodes)
    if (MapNode* node = n.get(); node && node->enemyIndex == enemyIndex) return node;
  return nullptr;
}

bool MapManager::IsCometNode(int enemyIndex) const {
  MapNode* n = NodeWithIndex(enemyIndex);
  return n && n->isComet;
}

void MapManager::Show(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (eng::GameObject* g = go.get()) g->SetActive(shown);
}

void MapManager::Awake() {
  Live() = this;
  SaveDataGeneric<int32_t>(keys::kPlanetNumber, 0);
  EnsureSavedInt(keys::kMoonNum, 0);
  EnsureSavedBool(keys::kMoonCometExists, false);

  // The nodes must be collected before the steps below, since the boss test and the comet draw
  // both search AllNodes.
  AllNodes.clear();
  if (eng::Transform* parent = NodeParent.get())
    for (MapNode* n : parent->gameObject().GetComponentsInChildren<MapNode>(true)) AllNodes.emplace_back(n);
  SaveDataGeneric<int32_t>(keys::kCurNode, CurNode ? CurNode->enemyIndex : 1);  // created at the start node
  const bool justWon = EnsureSavedBool(keys::kJustWon, false);

  if (PlayerInfo* record = PlayerInfo::Instance()) record->EnsureLoaded();
  // The verdict can depend on the planet number and the current node, so it has to be reached
  // before LoadNextPlanet changes both.
  if (justWon && WonBattleWasBoss()) {
    // SetComet draws nothing while this flag is set, so the old planet's comet is dropped first.
    SaveDataGeneric<bool>(keys::kMoonCometExists).SetValue(false);
    SetComet();
    LoadNextPlanet();
    completedPlanet = true;
    arrivedAtNewPlanet_ = true;
  }
  SetPlanet();
}

bool MapManager::WonBattleWasBoss() const {
  const EnemyInfo* carrier = EnemyInfo::Instance();
  if (!carrier) return false;
  if (!carrier->fromMainMenu) return carrier->isBoss;
  // Entered from the title, the carrier is as the app's start left it (the
  // tutorial's boss) or holds the tutorial just won; a "justWon" saved before
  // a restart belongs to the node the player stands on. Planet 0's one
  // battle is the tutorial's, which counts as its boss.
  if (PlanetNumber() == 0) return true;
  const MapNode* node = NodeWithIndex(SavedCurNode(1));
  return node && node->ringNum == MapGraph::kBossRing;
}

void MapManager::SetPlanet() {
  const int p = PlanetNumber();
  if (PreparePlanetArt) PreparePlanetArt(p);
  const auto& res = eng::Resources::Get();
  auto load = [&](const std::string& folder, const std::vector<std::string>& list) -> eng::SpritePtr {
    // A planet outside the list yields no sprite, and the picture already shown stays.
    if (p < 0 || p >= int(list.size())) return nullptr;
    return res.LoadSprite(folder + "/" + list[size_t(p)]);
  };
  if (eng::UIImage* img = BackgroundImage.get())
    if (auto s = load(BackgroundFolder, backgrounds)) img->sprite = s;
  if (eng::UIImage* img = PlanetImage.get())
    if (auto s = load(PlanetSpriteFolder, planetSprites)) img->sprite = s;
  if (auto s = load(ShrineSpriteFolder, ShrineSprites))
    for (const auto& img : ShrineImages)
      if (img) img->sprite = s;
  // MapLayout::Start compares this number with the last planet's to decide whether the orbit
  // angles must be drawn again.
  for (const auto& n : AllNodes)
    if (n) n->planetNum = p;
  RetagCometMoon();
}

void MapManager::RetagCometMoon() {
  eng::Log::Info("RetagCometMoon just ran");
  const int moonNum = EnsureSavedInt(keys::kMoonNum, 0);
  const bool exists = EnsureSavedBool(keys::kMoonCometExists, false);
  // Three cases: a stored comet that fits is marked again, one that does not fit is redrawn, and
  // without a stored comet one is drawn. With moonNum -1 and the flag set, no node is marked.
  if (moonNum != -1 && exists) {
    if (MayHoldComet(moonNum)) {
      MakeCometNode(*AllNodes[size_t(moonNum)]);
      return;
    }
    // A stored position where the comet is never drawn: choose it again.
    eng::Log::Error("[MapManager] \"moonNum\" " + std::to_string(moonNum) + " is not a node of the map; choosing the comet again");
    SaveDataGeneric<bool>(keys::kMoonCometExists).SetValue(false);
    SetComet();
  } else if (!exists) {
    SetComet();
  }
}

// The position counts along AllNodes. The range and a living node are checked before the tag is
// read, so a value from an old save cannot index past the list.
bool MapManager::MayHoldComet(int position) const {
  if (position < MapGraph::kFirstCometPosition || position > MapGraph::kLastCometPosition) return false;
  if (position >= int(AllNodes.size()) || !AllNodes[size_t(position)]) return false;
  return !AllNodes[size_t(position)]->gameObject().CompareTag("NotMoon");
}

void MapManager::SetComet() {
  eng::Log::Info("SetComet just ran");
  // The map data guarantees one of the candidate positions may hold the
  // comet, but a map without one must not hang the game.
  bool candidate = false;
  for (int k = MapGraph::kFirstCometPosition; k <= MapGraph::kLastCometPosition; ++k) candidate |= MayHoldComet(k);
  if (!candidate) {
    eng::Log::Error("[MapManager] No node among positions 1 to 11 may hold the comet; this planet has none");
    return;
  }
  SaveDataGeneric<bool> exists(keys::kMoonCometExists, false);
  // Draws until a position passes MayHoldComet; the test above made sure that one exists, so the
  // loop can end. If a comet is already stored, the body does not run.
  while (!exists.Value()) {
    const int k = eng::Random::Range(MapGraph::kFirstCometPosition, MapGraph::kLastCometPosition + 1);
    if (MayHoldComet(k)) {
      MakeCometNode(*AllNodes[size_t(k)]);
      exists.SetValue(true);
    }
    // Refused draws are stored too, but the accepted one is written last, because its flag ends
    // the loop.
    SaveDataGeneric<int32_t>(keys::kMoonNum).SetValue(k);
    eng::Log::Info("moonNum stored as: " + std::to_string(EnsureSavedInt(keys::kMoonNum, k)) +
                   "randomNode stored as: " + std::to_string(k));
  }
}

void MapManager::MakeCometNode(MapNode& node) {
  node.isComet = true;
  eng::Transform& t = node.transform();
  // The children are found by their place under the node, so reordering them in the scene would
  // restyle or hide the wrong ones. The count is tested before each access.
  if (t.childCount() > 1) {
    eng::Transform* picture = t.GetChild(1);
    if (auto* img = picture->gameObject().GetComponent<eng::UIImage>()) img->sprite = cometImage;
    picture->SetLocalScale({2, 2, 1});
    picture->SetAnchoredPosition({3, 14});
  }
  if (node.ringNum > 0 && t.childCount() > 2) t.GetChild(2)->gameObject().SetActive(false);
  if (node.ringNum == 2 && t.childCount() > 3) t.GetChild(3)->gameObject().SetActive(false);
}

void MapManager::LoadNextPlanet() {
  const int from = PlanetNumber();
  // After the Sun, the last planet a save holds, the journey goes on at the first one past Pluto.
  const int to = from < kMaxPlanet ? from + 1 : 1;
  SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(to);

  parameters.Clear();
  parameters.Add("Player level", int32_t(playerLevel ? playerLevel->Value() : 0));
  parameters.Add("Planet number", int32_t(to));
  parameters.Add("Did the player just win?", playerVictory);
  const EnemyInfo* carrier = EnemyInfo::Instance();
  parameters.Add("Index of last enemy fought", int32_t(carrier ? carrier->enemyIndex : 0));
  if (planetLevelUpEvent) {
    // The new planet number is already saved at this point, while the defeated list, seed and node
    // are still the old planet's. A throwing handler must not stop the change halfway.
    try {
      planetLevelUpEvent->Invoke(parameters);
    } catch (const std::exception& e) {
      eng::Log::Error("[MapManager] The planet report was not sent: " + std::string(e.what()));
    }
  }
  SceneLoader::UpdateBackground();
  AnalyticsManager::MapPlanetProgression(from, to);

  EnsureSavedList(keys::kDefeatedNodes)->clear();
  // Never 0: 0 means "not yet chosen" to the layout.
  SaveDataGeneric<int32_t>(keys::kMapSeed).SetValue(std::max(1, eng::SeededTicks()));
  // The identifiers are the same on every planet, so the old value would put the player in the
  // middle of the new map.
  SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(MapGraph::kPlanetStartNode);
  // Start would otherwise take the win for one on the new planet and enter its first node as
  // beaten.
  SaveDataGeneric<bool>(keys::kJustWon).SetValue(false);

  PlayerInfo* record = PlayerInfo::Instance();
  if (record) {
    // The old planet's checkpoints go first. The new one is taken last, once planet, seed, node
    // and defeated list are those of the new planet.
    record->CheckpointSaves()->Clear();
    record->SaveCheckpoint();
  } else {
    eng::Log::Error("[MapManager] No player record; the new planet has no checkpoint");
  }
}

void MapManager::Start() {
  // If the saved index matches no node, CurNode keeps the node it had before.
  if (MapNode* n = NodeWithIndex(SavedCurNode(1))) CurNode = n;
  MapNode* cur = CurNode.get();
  if (!cur) {
    eng::Log::Error("[MapManager] The map has no node to stand on");
    return;
  }
  if (FollowTarget* icon = PlayerIcon.get()) icon->SetTarget(&cur->transform());

  IntListPtr beaten = EnsureSavedList(keys::kDefeatedNodes);
  // The win belongs to the saved current node, whose index joins the list. Clearing the flag keeps
  // the next rebuild from adding it again. A boss win does not get here, as LoadNextPlanet has
  // cleared the flag in Awake.
  if (EnsureSavedBool(keys::kJustWon, false)) {
    playerVictory = true;
    beaten->push_back(cur->enemyIndex);
    cur->SetDisabled(MapNode::kBeatenTint);
    SaveDataGeneric<bool>(keys::kJustWon).SetValue(false);
  }
  auto isBeaten = [&](const MapNode* n) { return std::find(beaten->begin(), beaten->end(), n->enemyIndex) != beaten->end(); };
  // Covers a rebuild without a fresh win, such as a restart on a beaten node. It must come before
  // the loop, which reads the current node's disabled flag.
  if (isBeaten(cur)) cur->SetDisabled(MapNode::kBeatenTint);

  for (const auto& ref : AllNodes) {
    MapNode* n = ref.get();
    if (!n) continue;
    // Say the player stands on a beaten node of ring 1: ring 0 and the beaten nodes get the beaten
    // tint, unbeaten neighbours are left open, and the rest is out of reach. While the current
    // node is still unbeaten, the other nodes are closed as well, so it has to be settled first.
    if (n->ringNum < cur->ringNum || isBeaten(n)) {
      n->SetDisabled(MapNode::kBeatenTint);
    } else if (cur->disabled) {
      if (!cur->IsAdjacent(n)) n->SetDisabled(MapNode::kOutOfReachTint);
    } else if (n != cur) {
      n->SetDisabled(MapNode::kOutOfReachTint);
    }
  }
  StartRoutine(OpenAdjacentAtEndOfFrame());
}

eng::Routine MapManager::OpenAdjacentAtEndOfFrame() {
  co_await eng::EndOfFrame{};
  MapNode* cur = CurNode.get();
  if (cur && cur->disabled) {
    // Start has already disabled the neighbours that are beaten or on an outer ring, so this opens
    // the remaining ones.
    for (const auto& n : cur->AdjacentNodes)
      if (n && !n->disabled) n->SetAvailable(true);
    Show(FightButton, false);
  } else if (cur && dynamic_cast<ShrineNode*>(cur)) {
    // Standing on a shrine not yet used (the app was closed over its
    // panel): offer the shrine again, not a battle against nobody.
    Show(FightButton, false);
    Show(shrineUI, true);
  }
  ready_ = true;
  // The rebuild may have recorded a victory or moved to a new planet (its
  // layout seed and comet): a restart from here shows this same map.
  SaveManager::WriteProgress();
}

// True means the box now stands at this node, and the caller must fill in the texts and store
// selectedNode, which is not set here. A second tap on the selected node closes the box and drops
// the selection.
bool MapManager::Select(MapNode* node) {
  if (!node) return false;
  FollowTarget* box = statBox.get();
  if (node == selectedNode.get()) {
    if (box) box->gameObject().SetActive(false);
    selectedNode.reset();
    return false;
  }
  MapNode* cur = CurNode.get();
  // The player may leave only a node that is done with, and only for a neighbour. A refused tap
  // leaves the present selection and box as they were.
  if (!cur || !cur->disabled || !cur->IsAdjacent(node)) return false;
  if (box) {
    box->gameObject().SetActive(true);
    box->SetTarget(&node->transform());
  }
  return true;
}

void MapManager::OnNodeClick(MapNode* node) {
  // Overloads are chosen by static type, so a shrine passed as a MapNode has to be sent to its own
  // version here. A null node passes the cast and is refused by Select.
  if (auto* shrine = dynamic_cast<ShrineNode*>(node)) {
    OnNodeClick(shrine);
    return;
  }
  eng::Log::Info("Node selected. Type: moon");
  if (!Select(node)) return;
  if (eng::Text* t = enemyLevelText.get()) t->text = std::to_string(node->EnemyLevel);
  if (eng::Text* t = enemyNameText.get()) {
    const EnemyList* roster = EnemyList::Instance();
    const AnEnemy* e = roster ? roster->EnemyFor(node->planetNum, node->enemyIndex) : nullptr;
    t->text = e ? e->name : "";
  }
  selectedNode = node;
}

void MapManager::OnNodeClick(ShrineNode* node) {
  eng::Log::Info("Node selected. Type: Shrine");
  if (!Select(node)) return;
  if (eng::Text* t = enemyLevelText.get()) t->text = "";
  if (eng::Text* t = enemyNameText.get()) {
    const int p = PlanetNumber();
    // The sprite's file name doubles as the shrine's name, so renaming the picture changes this
    // text.
    t->text = p >= 0 && p < int(ShrineSprites.size()) ? ShrineSprites[size_t(p)] : "";
  }
  selectedNode = node;
}

void MapManager::MoveToNode() {
  MapNode* target = selectedNode.get();
  MapNode* cur = CurNode.get();
  if (!target || !cur) return;
  if (FollowTarget* box = statBox.get()) box->gameObject().SetActive(false);
  IntListPtr beaten = EnsureSavedList(keys::kDefeatedNodes);
  // Closes the old node's other neighbours and leaves the target enabled, since OnFightClick
  // refuses a disabled node. The tint still tells beaten nodes from those merely out of reach.
  for (const auto& ref : cur->AdjacentNodes) {
    MapNode* n = ref.get();
    if (!n) continue;
    n->SetAvailable(false);
    if (n == target) continue;
    const bool wasBeaten = std::find(beaten->begin(), beaten->end(), n->enemyIndex) != beaten->end();
    n->SetDisabled(wasBeaten ? MapNode::kBeatenTint : MapNode::kOutOfReachTint);
  }
  AnalyticsManager::MapNodeProgression({cur->planetNum, cur->ringNum, cur->nodeIndex},
                                       {target->planetNum, target->ringNum, target->nodeIndex});
  MapNode* previous = cur;
  CurNode = target;
  selectedNode.reset();
  SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(target->enemyIndex);
  // Going inward closes the outer rings for good, as Start does again on a rebuild. The checkpoint
  // is taken after the current node is saved, so it belongs to the arrival and not to the node
  // left behind. A move along the same ring takes none.
  if (previous->ringNum < target->ringNum) {
    for (const auto& ref : AllNodes)
      if (MapNode* n = ref.get(); n && n->ringNum < target->ringNum) n->SetDisabled(MapNode::kBeatenTint);
    if (PlayerInfo* record = PlayerInfo::Instance()) record->SaveCheckpoint();
  }
  if (FollowTarget* icon = PlayerIcon.get()) icon->SetTarget(&target->transform());
  SaveManager::WriteProgress();
  // The sequence may finish after the scene is gone, so it holds Refs and looks the map up again
  // instead of keeping a bare pointer.
  eng::Ref<MapManager> self(this);
  eng::Ref<MapNode> arrived(target);
  auto seq = eng::tween::NewSequence();
  seq.AppendInterval(0);
  seq.OnComplete([self, arrived] {
    MapManager* m = self.get();
    if (!m) return;
    if (dynamic_cast<ShrineNode*>(arrived.get()))
      m->Show(m->shrineUI, true);
    else
      m->Show(m->FightButton, true);
  });
  seq.Play();
}

void MapManager::OnFightClick() {
  MapNode* cur = CurNode.get();
  // A beaten node has no battle left, and a shrine has no enemy to send.
  if (!cur || cur->disabled || dynamic_cast<ShrineNode*>(cur)) return;
  cur->SendStatsToGame();
}

// Changes the nodes on screen alone; the defeated list is not written here.
void MapManager::SetAdjacentAvailable() {
  MapNode* cur = CurNode.get();
  if (!cur) return;
  cur->SetDisabled(MapNode::kBeatenTint);
  for (const auto& n : cur->AdjacentNodes)
    if (n) n->SetAvailable(true);
}

void MapManager::UseCurrentShrine() {
  // The cast gives null on a battle node or without a current node, so the call then does nothing.
  // The same goes for a shrine already used up.
  if (auto* shrine = dynamic_cast<ShrineNode*>(CurNode.get()); shrine && !shrine->disabled) shrine->UseShrine();
}

void MapManager::LeaveCurrentShrine() {
  if (auto* shrine = dynamic_cast<ShrineNode*>(CurNode.get()); shrine && !shrine->disabled) shrine->LeaveShrine();
}

void MapManager::OnDestroy() {
  // A new map's Awake may have registered itself before the old map is destroyed; the test keeps
  // the old one from erasing that entry.
  if (Live().get() == this) Live().reset();
}

}  // namespace ember
