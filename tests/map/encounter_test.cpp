// The enemies the map generates: levels and stat bounds by planet, ring and
// position, the comet's doubling, and the per-node seed.
#include "map/encounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <set>

#include "core/game_names.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "support/harness.h"

namespace ember {
namespace {

// One place on the map and what may be generated there. The four values of at are planet, ring,
// position on the ring and whether the node is the comet. Where more than one level is possible,
// the attack bounds span all of them.
struct Case {
  const char* name;
  EncounterPlace at;
  std::set<int> levels;     // every level the node may have
  int attackLo, attackHi;   // attack lies in [lo, hi] (inclusive)
  int exp;                  // -1: not checked (depends on the level drawn)
  bool boss;
};

// Planets 0, 1, 2, 3 (comet), 9 and the factor switch between levels 29 and 30.
const Case kCases[] = {
    {"pluto ring 0", {0, 0, 2, false}, {1}, 1, 1, 5, false},
    // Comet factors at level 1: a draw of R(0, 1) = 0, so all points go to attack.
    {"pluto comet is not doubled", {0, 1, 1, true}, {1}, 2, 2, 5, false},
    {"pluto boss", {0, 3, 0, false}, {1}, 1, 1, 9, true},
    {"neptune ring 0 first", {1, 0, 0, false}, {1}, 1, 1, 10, false},
    {"neptune ring 0", {1, 0, 2, false}, {1, 2}, 1, 2, -1, false},
    {"neptune ring 1", {1, 1, 1, false}, {2, 3}, 1, 4, -1, false},
    {"neptune ring 2 first", {1, 2, 0, false}, {4}, 2, 5, 21, false},
    {"neptune boss", {1, 3, 0, false}, {5}, 3, 6, 23, true},
    {"uranus ring 0 first", {2, 0, 0, false}, {3}, 2, 4, 18, false},
    {"uranus boss", {2, 3, 0, false}, {10}, 6, 13, 33, true},
    {"saturn comet on ring 1", {3, 1, 2, true}, {20, 22}, 8, 23, -1, false},
    {"sun boss", {9, 3, 0, false}, {45}, 40, 57, 70, true},
    {"venus ring 0: level 28 or 29 takes 0.6 and 1.4", {7, 0, 1, false}, {28, 29}, 17, 40, -1, false},
    {"earth boss: level 30 takes 0.9 and 1.3", {6, 3, 0, false}, {30}, 27, 38, 57, true},
};

TEST(Encounter, LevelsAndStatBoundsOverManySeeds) {
  for (const Case& c : kCases) {
    std::set<int> levelsSeen;
    // 143 seeds from 1 to 995, spread over the range a player seed can have.
    for (int seed = 1; seed < 1000; seed += 7) {
      const EncounterStats s = GenerateEncounter(c.at, seed);
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      ASSERT_TRUE(c.levels.count(s.level)) << s.level;
      levelsSeen.insert(s.level);
      EXPECT_GE(s.attack, c.attackLo);
      EXPECT_LE(s.attack, c.attackHi);
      // Each level gives 2 points, shared between attack and defense. A level 30 boss with attack
      // 27 therefore has defense 33.
      EXPECT_EQ(s.attack + s.defense, 2 * s.level);
      EXPECT_EQ(s.health, 8 * s.level);
      EXPECT_EQ(s.boss, c.boss);
      const double base = std::sqrt(double(s.level)) * 10.5;
      // Planet 0 pays a fixed 5, or 9 for its boss, even for a comet. Elsewhere the fraction is
      // cut off only after the comet's factor: level 20 gives 46.96 x 1.75 = 82.2, so 82, while
      // cutting first would give 80.
      const int exp = c.at.planet == 0 ? (c.boss ? 9 : 5) : int(c.at.comet ? base * 1.75 : base);
      EXPECT_EQ(s.exp, exp);
      if (c.exp >= 0) {
        EXPECT_EQ(s.exp, c.exp);
      }
    }
    // The check inside the loop refuses levels that do not belong; this one also fails when an
    // expected level never turns up.
    EXPECT_EQ(levelsSeen, c.levels) << c.name << ": every level of the range turns up";
  }
}

TEST(Encounter, ACometAtLevelTwentyGivesEightyTwoExperience) {
  for (int seed = 1; seed < 400; ++seed) {
    const EncounterStats s = GenerateEncounter({3, 1, 2, true}, seed);
    // This comet is level 20 or 22 depending on the seed, so the loop looks for the first seed
    // that gives 20.
    if (s.level != 20) continue;
    EXPECT_EQ(s.exp, 82);
    // Comet factors 0.4 and 1.1: attack 8 to 21.
    EXPECT_GE(s.attack, 8);
    // 1.1 x 20 is 22, but the top of the range is not itself drawn.
    EXPECT_LE(s.attack, 21);
    return;
  }
  FAIL() << "no seed gave level 20";
}

TEST(Encounter, TheSameNodeRepeatsAndAnotherSeedDrawsOtherwise) {
  const EncounterPlace places[] = {{4, 0, 1, false}, {4, 1, 2, false}, {4, 2, 3, false}, {5, 3, 0, false}};
  int differences = 0;
  for (const EncounterPlace& at : places) {
    const EncounterStats a = GenerateEncounter(at, 321), b = GenerateEncounter(at, 321);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.attack, b.attack);
    EXPECT_EQ(a.defense, b.defense);
    const EncounterStats other = GenerateEncounter(at, 322);
    // Summed over all places, since a single node may draw the same values from both seeds by
    // chance. Defense is left out because it follows from level and attack.
    differences += other.level != a.level || other.attack != a.attack;
  }
  EXPECT_GT(differences, 0);
}

TEST(Encounter, ThePlayerSeedIsDrawnOnceAndKept) {
  eng::test::Harness h;
  ASSERT_FALSE(eng::Prefs::HasKey(keys::kPlayerSeed));
  const int seed = PlayerSeed();
  EXPECT_GE(seed, 1);
  EXPECT_LE(seed, 999);
  EXPECT_EQ(PlayerSeed(), seed);
  // The restart makes the next call read the stored value, so a seed held only in memory would not
  // pass.
  h.Restart();
  EXPECT_EQ(PlayerSeed(), seed) << "kept in the preferences across runs";
}

TEST(Encounter, AStoredPlayerSeedOutsideOneTo999IsDrawnAgain) {
  // Kept as functions because each must run after its Harness exists, to store into that run's
  // preferences.
  const std::function<void()> stores[] = {
      [] { eng::Prefs::SetInt(keys::kPlayerSeed, 0); },
      [] { eng::Prefs::SetInt(keys::kPlayerSeed, 1000); },
      [] { eng::Prefs::SetInt(keys::kPlayerSeed, -5); },
      [] {  // a hand-edited prefs.json: the seed as a text
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // written before the next step.
        std::ofstream(eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), "prefs.json"))
            << R"({"PlayerSeed": "seven"})";
        // Drops the values already loaded; otherwise the edited file would not be read.
        eng::Prefs::Unload();
      },
  };
  for (size_t i = 0; i < std::size(stores); ++i) {
    SCOPED_TRACE(i);
    // A new harness for each case, so that neither a seed nor a log line from the case before can
    // satisfy the checks.
    eng::test::Harness h;
    stores[i]();
    const int seed = PlayerSeed();
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 999);
    EXPECT_TRUE(h.LogHas("The preference \"PlayerSeed\" is not a whole number from 1 to 999; drawing a new one"));
    EXPECT_EQ(eng::Prefs::GetInt(keys::kPlayerSeed), seed) << "stored in its place";
  }
  eng::test::Harness h;
  eng::Prefs::SetInt(keys::kPlayerSeed, 999);
  EXPECT_EQ(PlayerSeed(), 999) << "the top of the range is a seed";
}

}  // namespace
}  // namespace ember
