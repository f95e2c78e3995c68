#pragma once
// What the journey tests share: the whole game played by its bots on a
// fresh data folder, the journey log's records, the save file as it stands
// on disk, and a nudge that settles the battle under way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/save/save_value.h"
#include "devtools/autoplay/journey_record.h"
#include "support/harness.h"

namespace ember::journey_test {

// The save file read back from disk, as a restarted game would find it.
struct SavedGame {
  std::map<std::string, SaveValue> values;
  std::string dump;  // the file as JSON, for failure messages

  static SavedGame Read(const std::string& dataDir);
  bool Has(const std::string& key) const { return values.count(key) > 0; }
  int Int(const std::string& key) const;
  bool Bool(const std::string& key) const;
  int Stage() const;  // "TutorialProgress"
  std::vector<int> Ints(const std::string& key) const;  // an int array or list
  std::vector<Checkpoint> Checkpoints() const;           // bottom first
};

enum class Outcome { Win, Lose };

// Every scene of the game with its bots, on the harness's data folder.
// Records of the journey log are collected in `records`.
struct JourneyGame {
  explicit JourneyGame(int seed, std::string dataDir = {});
  eng::test::Harness h;
  std::vector<JourneyRecord> records;

  std::string Scene();
  // The map scene has been rebuilt and shows what can be chosen.
  bool MapReady();
  int Battles() const;
  // Steps until a battle is on the player's turn, settles it one way through
  // the combatants' numbers, and steps until the map is back.
  ::testing::AssertionResult PlayBattle(Outcome outcome);
  SavedGame Saved() { return SavedGame::Read(h.dataDir()); }
};

}  // namespace ember::journey_test
