// A new player's record as designer data: the shipped file is a level-1
// player the first battle's award takes exactly to the next level, and a
// broken file names its entry and rule.
#include <gtest/gtest.h>

#include "battle/record/player_info.h"
#include "battle/record/start_values.h"
#include "battle/setup/enemy_info.h"
#include "support/data_files.h"

namespace ember {
namespace {

// Ties the data file to the formulas in the code: whoever edits the level, health or experience in
// the file, or changes a table, finds out here that the two no longer agree.
TEST(PlayerStartValues, TheShippedFileStartsAtLevelOneAndTheFirstAwardReachesTheNext) {
  const PlayerStartValues v = ParsePlayerStart(ShippedData(kPlayerStartFile));
  EXPECT_EQ(v.level, 1);
  EXPECT_EQ(v.maxHealth, PlayerInfo::MaxHealthForLevel(v.level)) << "the health of the level it starts at";
  EXPECT_EQ(v.health, v.maxHealth);
  EnemyInfo tutorialEnemy;
  tutorialEnemy.SetFirstTutorialValues();
  // The award of 18 must equal what is still open at the start: level 1 requires 18, less the 0
  // already gained.
  EXPECT_EQ(tutorialEnemy.enemyExp, PlayerInfo::CalcExpReq(v.level) - v.experienceThisLevel)
      << "the tutorial's victory shows one level-up";
}

TEST(PlayerStartValues, BrokenFilesNameTheEntryAndTheRule) {
  nlohmann::json good = ShippedData(kPlayerStartFile);
  struct Case {
    const char* what;
    const char* key;
    nlohmann::json value;  // null: the key is removed
    const char* entry;
    const char* rule;
  };
  // Some limits come from other entries of the same file: health may reach the file's maximum of
  // 16, and the experience of this level may not exceed the total, which is 0.
  const Case cases[] = {
      {"level 0", "level", 0, "level", "must be 1 to 9999, not 0"},
      {"no attack", "attack", nullptr, "attack", "\"attack\" is missing"},
      {"a text for defense", "defense", "1", "defense", "\"defense\" must be a whole number"},
      {"more health than its maximum", "health", 17, "health", "must be 1 to 16, not 17"},
      {"mana past what a save holds", "maxMana", 1000, "maxMana", "must be 0 to 999, not 1000"},
      {"more this level than in all", "experienceThisLevel", 5, "experienceThisLevel", "must be 0 to 0, not 5"},
      {"a typo", "maxHelth", 3, "maxHelth", "is no start value (a typo?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case spoils a single entry in a new copy of the valid file, so the error can come from
    // that entry alone.
    nlohmann::json doc = good;
    if (c.value.is_null())
      doc.erase(c.key);
    else
      doc[c.key] = c.value;
    try {
      ParsePlayerStart(doc);
      // Reached only when the parser threw nothing.
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.entry(), c.entry);
      EXPECT_NE(e.rule().find(c.rule), std::string::npos) << e.rule();
    }
  }
  nlohmann::json spent = good;
  // The total is raised to 100 first, so that 18 passes the rule about the total and meets the
  // next one: a level needing 18 points cannot already hold 18.
  spent["experience"] = 100;
  spent["experienceThisLevel"] = 18;
  ExpectDataError(ParsePlayerStart, spent, "experienceThisLevel", "must be below the 18 that level 1 needs, not 18");
  ExpectDataError(ParsePlayerStart, nlohmann::json::array(), "", "must be an object of the start values");
}

}  // namespace
}  // namespace ember
