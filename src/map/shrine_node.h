#pragma once
// A map node that heals the player by the planet's amount instead of holding
// an enemy. Used once, it counts as beaten, like a won battle.
#include <vector>

#include "engine/ref.h"
#include "map/map_node.h"

namespace ember {

class MapManager;
class PlayerInfo;

class ShrineNode : public MapNode {
 public:
  // Per planet number: the health a shrine restores.
  std::vector<int> AddedHealth;
  eng::Ref<MapManager> mapManager;
  eng::Ref<eng::Text> shrineText;
  eng::Ref<eng::Text> shrineButtonText;
  // Stops the upright correction (nothing in the game sets it).
  bool ranOnce = false;

  // The heal of the current planet (0 outside the list).
  int Heal() const;
  void SetShrineText();
  // Heals, saves, opens the neighbours and rebuilds the map.
  void UseShrine();
  // The same without the heal: the player declines it and moves on.
  void LeaveShrine();
  // Health after a heal of `h` at `current` of `total`.
  static int HealedHealth(int current, int total, int h);

  void Start() override;
  void FixedUpdate() override;
  std::string TypeName() const override { return "ShrineNode"; }

 private:
  PlayerInfo* Record();
  // Saves the record and counts the shrine as used.
  void Finish(PlayerInfo& record);
  eng::Ref<PlayerInfo> playerHealth;
};

}  // namespace ember
