/*
 * Plays the game through its bots in a test harness and lets a test watch it from two sides: the
 * journey's log lines, parsed into records as they are printed, and the save file, read back from
 * disk. The harness options connect the log to the record list, and the battle count is taken from
 * that list. Playing one battle means waiting for the player's turn, setting the stats so that the
 * wanted side wins, then waiting for the new record and a ready map.
 */
#include "content/journey_support.h"

#include <gtest/gtest.h>

#include "battle/enemy/enemy_character.h"
#include "battle/player/player_character.h"
#include "battle/turn/turn_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save/save_report.h"
#include "core/save/save_file.h"
#include "core/save_manager.h"
#include "devtools/autoplay/autoplayer.h"
#include "devtools/autoplay/journey_log.h"
#include "devtools/autoplay/map_autoplayer.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "map/map_manager.h"

namespace ember::journey_test {

SavedGame SavedGame::Read(const std::string& dataDir) {
  SavedGame g;
  SaveFile::Result r = SaveFile::Read(eng::AppPaths::Join(dataDir, "SaveData.dat"));
  // Entries go in file order, so a repeated key keeps its last value. A file that could not be
  // read leaves its error in `dump`, which the tests print on failure.
  for (const SaveEntry& e : r.entries) g.values[e.key] = e.value;
  g.dump = r.ok ? SaveDumpJson(r.entries) : "(no save file: " + r.error + ")";
  return g;
}

int SavedGame::Int(const std::string& key) const {
  auto it = values.find(key);
  const int32_t* v = it == values.end() ? nullptr : std::get_if<int32_t>(&it->second);
  // -999 covers both a missing key and a value of another type: a node saved as 2.5f reads as
  // -999, not 2.
  return v ? *v : -999;
}

bool SavedGame::Bool(const std::string& key) const {
  auto it = values.find(key);
  const bool* v = it == values.end() ? nullptr : std::get_if<bool>(&it->second);
  return v && *v;
}

int SavedGame::Stage() const {
  auto it = values.find(keys::kTutorialProgress);
  const auto* v = it == values.end() ? nullptr : std::get_if<TutorialStageValue>(&it->second);
  return v ? v->value : -999;
}

std::vector<int> SavedGame::Ints(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return {};
  // Arrays and lists are saved as different types and either is accepted; a missing key, another
  // type or a null pointer gives an empty vector.
  if (const auto* a = std::get_if<IntArrayPtr>(&it->second); a && *a) return {(*a)->begin(), (*a)->end()};
  if (const auto* l = std::get_if<IntListPtr>(&it->second); l && *l) return {(*l)->begin(), (*l)->end()};
  return {};
}

std::vector<Checkpoint> SavedGame::Checkpoints() const {
  auto it = values.find(keys::kCheckpointSaves);
  const auto* s = it == values.end() ? nullptr : std::get_if<CheckpointStackPtr>(&it->second);
  return s && *s ? (*s)->items : std::vector<Checkpoint>{};
}

namespace {
eng::test::Harness::Options GameOptions(int seed, std::vector<JourneyRecord>* records, std::string dataDir) {
  eng::test::Harness::Options o;
  o.dataDir = std::move(dataDir);
  o.keepDataDir = !o.dataDir.empty();
  o.setup = [seed, records] {
    eng::SetRunSeed(seed);
    ConfigureGame({.autoplay = true, .analytics = false, .headless = true});
    RegisterContent();
    // The printer keeps a pointer to the game's own `records`, so that list must stay at its
    // address as long as lines are printed; lines that do not parse are skipped.
    JourneyLog::SetPrinter([records](const std::string& line) {
      if (auto r = ParseRecord(line)) records->push_back(*r);
    });
    MapAutoplayer::SetReporter([](const std::string&) {});
    Autoplayer::SetReporter([](const BattleSummary&) {});
  };
  return o;
}
}  // namespace

JourneyGame::JourneyGame(int seed, std::string dataDir) : h(GameOptions(seed, &records, std::move(dataDir))) {}

std::string JourneyGame::Scene() { return h.engine().activeScene().name(); }

bool JourneyGame::MapReady() {
  MapManager* m = MapManager::Instance();
  return Scene() == scenes::kMap && m && m->Ready();
}

int JourneyGame::Battles() const {
  int n = 0;
  for (const JourneyRecord& r : records) n += std::holds_alternative<BattleEvent>(r.event);
  return n;
}

::testing::AssertionResult JourneyGame::PlayBattle(Outcome outcome) {
  const int before = Battles();
  PlayerCharacter* player = nullptr;
  EnemyCharacter* enemy = nullptr;
  const bool onTurn = h.RunUntil([&] {
    player = eng::FindObjectOfType<PlayerCharacter>();
    enemy = eng::FindObjectOfType<EnemyCharacter>();
    return Scene() == scenes::kCombat && player && enemy && TurnManager::CurrentTurn() == TurnState::PLAYER;
  }, 600);
  if (!onTurn) return ::testing::AssertionFailure() << "no battle came to the player's turn; in " << Scene();
  // The first hit settles it.
  if (outcome == Outcome::Win) {
    enemy->Health = 1;
    enemy->Attack = 0;
    player->Attack = 999;
    player->Defense = 999;
  } else {
    player->Health = 1;
    player->Attack = 0;
    player->Defense = 0;
    // MaxHealth goes up before Health, so Health is not above its maximum in between.
    enemy->MaxHealth = 99999;
    enemy->Health = 99999;
    enemy->Attack = 999;
  }
  if (!h.RunUntil([&] { return Battles() > before; }, 900)) return ::testing::AssertionFailure() << "the battle never ended";
  // The wait ended at the first check that saw a new battle, so its record has to be the last;
  // std::get throws if that one is of another kind.
  const auto& b = std::get<BattleEvent>(records.back().event);
  if (b.victory != (outcome == Outcome::Win)) return ::testing::AssertionFailure() << "the battle went the other way";
  if (!h.RunUntil([&] { return MapReady(); }, 120)) return ::testing::AssertionFailure() << "no map after the battle";
  return ::testing::AssertionSuccess();
}

}  // namespace ember::journey_test
