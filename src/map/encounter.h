#pragma once
// The enemy of a map node, generated from where the node stands: planet,
// ring, position on the ring, boss or comet. The draws come from the shared
// generator seeded per node with the installation's "PlayerSeed", so a node
// yields the same enemy every time the map is built.
#include <string>

#include "core/player_seed.h"  // PlayerSeed(), the seed the game passes

namespace ember {

struct EncounterPlace {
  int planet = 0;
  int ring = 0;
  int nodeIndex = 0;
  bool comet = false;
};

struct EncounterStats {
  int level = 0;
  int attack = 0;
  int defense = 0;
  int health = 0;
  int exp = 0;
  bool boss = false;
};

// Reseeds the shared generator and draws the node's enemy. `wasBoss` is the
// node's boss flag before the draw (planets other than 0 only ever set it).
EncounterStats GenerateEncounter(const EncounterPlace& at, int playerSeed, bool wasBoss = false);

}  // namespace ember
