#pragma once
// The star map as data/map.json lays it out: one node graph
// that every planet shares (rings, positions, identifiers, adjacency, shrines,
// tags) and the per-planet lists (backdrop, planet and shrine pictures, shrine
// names, heal amounts, where the planet sits on the overview).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/saved_values.h"

namespace ember {

struct MapGraphNode {
  int enemyIndex = 0;  // the node's identifier; also its enemy's index in the planet's roster
  int ring = 0;        // 0 the outer ring .. 3 the boss
  int nodeIndex = 0;   // position on its ring, 0..3
  bool shrine = false;
  std::vector<std::string> tags;  // "NotMoon" keeps the comet away
  std::vector<int> adjacent;      // enemyIndex of the nodes reachable from this one
  // A checkpoint taken on arriving here returns a defeat to one of these
  // nodes of the ring before instead (drawn, never the comet); empty: here.
  std::vector<int> checkpointReturnsTo;
  bool HasTag(const std::string& t) const;
};

struct MapPlanetEntry {
  std::string background;  // under backgroundFolder
  std::string planetSprite;  // under planetSpriteFolder
  std::string shrine;        // under shrineSpriteFolder; also the shrine's name
  int shrineHeal = 0;        // health a shrine restores
  float overviewPivot = 0;   // vertical pivot of the overview at which the planet lies
  float pointerY = 0;        // the overview pointer's anchored y at this planet
};

struct MapGraph {
  static constexpr int kPlanets = kPlanetCount;  // the planet numbers a save can hold
  static constexpr int kBossRing = 3;
  static constexpr int kMinNodes = 12;
  static constexpr int kPlanetStartNode = 1;  // enemyIndex where every planet past the first starts
  // The positions in the node list (scene order) from which the comet is drawn.
  static constexpr int kFirstCometPosition = 1;
  static constexpr int kLastCometPosition = 11;

  int startNode = 1;  // enemyIndex where a new game stands on the map
  std::vector<MapGraphNode> nodes;  // in scene order
  std::string backgroundFolder, planetSpriteFolder, shrineSpriteFolder;
  std::vector<MapPlanetEntry> planets;  // one per planet number

  const MapGraphNode* Find(int enemyIndex) const;
  // Every pair of adjacent nodes once, in the order first met.
  std::vector<std::pair<int, int>> Edges() const;
  // enemyIndex of every node that holds an enemy (not a shrine).
  std::vector<int> EnemyIndices() const;

  // Parses and checks every rule; throws DataError naming the entry.
  static MapGraph Parse(const nlohmann::json& doc);
  // data/map.json, or the built-in copy when the file breaks a rule. Read
  // once per process.
  static const MapGraph& Shipped();
  static constexpr const char* kFileName = "map.json";
};

}  // namespace ember
