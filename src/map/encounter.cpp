/*
 * Turns a node's place into its enemy. The place and the player seed fix the state of the shared
 * generator, a level is drawn from planet and ring, and the other stats are worked out from that
 * level. The level is drawn before the attack, so adding or reordering draws changes the enemies
 * of existing games.
 */
#include "map/encounter.h"

#include <cmath>

#include "battle/record/player_info.h"
#include "engine/random.h"
#include "map/map_node.h"

namespace ember {

namespace {

int R(int a, int b) { return eng::Random::Range(a, b); }

// Halves go to the even neighbour (the default rounding mode).
int RoundEven(double v) { return int(std::nearbyint(v)); }

// Levels climb by five a planet: on planet 2 the first node of ring 0 is 5 * 2 - 7 = 3 and the
// boss is 10. Planet 1 has its own table, since 5 * 1 - 7 would be negative.
int Level(const EncounterPlace& at) {
  const int p = at.planet;
  const bool first = at.nodeIndex == 0;
  if (p <= 0) return 1;
  if (p == 1) {
    switch (at.ring) {
      case 0: return first ? 1 : R(1, 3);
      case 1: return R(2, 4);
      case 2: return first ? 4 : R(3, 5);
      default: return 5;
    }
  }
  switch (at.ring) {
    case 0: return first ? 5 * p - 7 : R(5 * p - 7, 5 * p - 5);
    case 1: return R(5 * p - 5, 5 * p - 3);
    case 2: return first ? 5 * p - 2 : R(5 * p - 3, 5 * p - 1);
    default: return 5 * p;
  }
}

}  // namespace


EncounterStats GenerateEncounter(const EncounterPlace& at, int playerSeed, bool wasBoss) {
  // 32-bit arithmetic that wraps rather than overflowing.
  const uint32_t seed = uint32_t(at.ring) * 197u + uint32_t(at.planet) * uint32_t(at.nodeIndex) + uint32_t(playerSeed) + 1u;
  eng::Random::InitState(int32_t(seed));

  EncounterStats s;
  s.level = Level(at);
  const bool bossRing = at.ring == 3;
  s.boss = at.planet == 0 ? bossRing : (wasBoss || bossRing);
  if (at.planet >= 1 && at.comet) s.level *= 2;
  const int L = s.level;

  double f1 = 0.6, f2 = 1.4;
  if (at.comet)
    f1 = 0.4, f2 = 1.1;
  else if (L >= 30)
    f1 = 0.9, f2 = 1.3;
  const int lo = RoundEven(f1 * L), hi = RoundEven(f2 * L);
  const int a = R(lo, hi);
  s.attack = a;
  // Attack and defense share 2 * L points: at level 10 the bounds are 6 and 14, and an attack of 9
  // leaves 11.
  s.defense = 2 * L - a;
  if (a == 0) {
    s.attack = 2 * L;
    s.defense = 0;
  }

  if (at.planet >= 1) {
    const double base = std::sqrt(double(L)) * 10.5;
    // Level 4 gives 2 * 10.5 = 21, or 36 for a comet, whose 36.75 is cut.
    s.exp = int(std::trunc(at.comet ? base * 1.75 : base));
  } else {
    const int e = PlayerInfo::CalcExpReq(1);
    s.exp = s.boss ? RoundEven(e * 0.5) : int(std::ceil(e * 0.25));
  }
  s.health = RoundEven(double(L) * L / (2.0 * L) * MapNode::NUMBER_OF_HITS * MapNode::HEALTH_MULTIPLIER);
  return s;
}

}  // namespace ember
