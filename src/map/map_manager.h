#pragma once
// The map scene's controller. It builds the map's state from the save store
// every time the scene is loaded: the planet, the comet node, the node the
// player stands on and the nodes already beaten; it records a won battle or
// a used shrine, moves the journey to the next planet after a boss, and
// carries the player's taps (select, travel, fight).
#include <functional>
#include <string>
#include <vector>

#include "battle/record/player_info.h"
#include "battle/victory/win_stats_increase.h"
#include "core/analytics.h"
#include "core/boxed.h"
#include "core/vars.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/ui.h"

namespace ember {

class EnemyInfo;
class EnemyList;
class FollowTarget;
class MapNode;
class ShrineNode;

class MapManager : public eng::Component, public ICheckpointMap, public IMapVictory {
 public:
  // ---- set by the scene
  eng::Ref<FollowTarget> statBox;
  eng::Ref<eng::Text> enemyNameText;
  eng::Ref<eng::Text> enemyLevelText;
  std::string BackgroundFolder;
  std::vector<std::string> backgrounds;
  eng::Ref<eng::UIImage> BackgroundImage;
  std::string PlanetSpriteFolder;
  std::vector<std::string> planetSprites;
  eng::Ref<eng::UIImage> PlanetImage;
  std::string ShrineSpriteFolder;
  // Per planet: the shrine's picture, and also its name.
  std::vector<std::string> ShrineSprites;
  // Every shrine's picture on the map.
  std::vector<eng::Ref<eng::UIImage>> ShrineImages;
  eng::Ref<MapNode> CurNode;  // the scene's value is the map's start node
  eng::Ref<eng::Transform> NodeParent;
  eng::Ref<eng::GameObject> FightButton;
  eng::Ref<eng::GameObject> shrineUI;
  eng::Ref<FollowTarget> PlayerIcon;
  intVar* playerLevel = nullptr;
  eng::SpritePtr cometImage;
  AnalyticsEvent* planetLevelUpEvent = nullptr;
  // Makes a planet's pictures before they are loaded (they are drawn on first use).
  std::function<void(int planet)> PreparePlanetArt;

  // ---- state
  std::vector<eng::Ref<MapNode>> AllNodes;
  eng::Ref<MapNode> selectedNode;
  // This load followed a boss victory and moved to the next planet; the
  // overview reads and clears it.
  bool completedPlanet = false;
  bool playerVictory = false;

  static MapManager* Instance();

  void OnNodeClick(MapNode* node);
  void OnNodeClick(ShrineNode* node);
  void MoveToNode();
  void OnFightClick();
  void SetAdjacentAvailable();
  // The shrine panel's button: the shrine the player stands on heals.
  void UseCurrentShrine();
  // The shrine panel's other button: moves on without the heal.
  void LeaveCurrentShrine();

  void SetPlanet();
  void RetagCometMoon();
  void SetComet();
  // A position in AllNodes that the comet may take.
  bool MayHoldComet(int position) const;
  void MakeCometNode(MapNode& node);
  void LoadNextPlanet();

  int PlanetNumber() const;
  std::vector<int> DefeatedNodes() const;
  // This load moved the journey to a new planet (kept after the overview
  // has cleared completedPlanet).
  bool ArrivedAtNewPlanet() const { return arrivedAtNewPlanet_; }
  // The first frame's routine has run: the nodes show what can be chosen.
  bool Ready() const { return ready_; }
  MapNode* Current() const;

  // ICheckpointMap
  bool IsCometNode(int enemyIndex) const override;
  // IMapVictory
  bool PlayerVictory() const override { return playerVictory; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "MapManager"; }

 private:
  // A second tap on the selected node deselects it (false); a tap on an open
  // neighbour of the beaten current node points the stat box at it (true).
  bool Select(MapNode* node);
  eng::Routine OpenAdjacentAtEndOfFrame();
  MapNode* NodeWithIndex(int enemyIndex) const;
  // The battle whose "justWon" this load records was a boss's.
  bool WonBattleWasBoss() const;
  void Show(const eng::Ref<eng::GameObject>& go, bool shown);

  ParamMap parameters;
  bool arrivedAtNewPlanet_ = false;
  bool ready_ = false;
};

// The map's own keys: stored as `fallback` when absent (the map creates
// them), then read.
int32_t EnsureSavedInt(const std::string& key, int32_t fallback);
bool EnsureSavedBool(const std::string& key, bool fallback);
// The stored list (stored empty when absent), shared by reference.
IntListPtr EnsureSavedList(const std::string& key);

}  // namespace ember
