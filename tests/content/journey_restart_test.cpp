// Progress survives the game being killed: the store is written at every
// scene change, move and map rebuild and nowhere else, so a kill is a restart
// that finds the file as the last of those writes left it (the write at quit
// is switched off to stand for the kill). A journey killed at random moments
// goes on each time from where it was and completes; a victory saved before
// a restart counts once, on the planet it was won on.
#include <gtest/gtest.h>

#include <random>

#include <algorithm>
#include <functional>

#include "battle/enemy/enemy_character.h"
#include "battle/player/player_character.h"
#include "battle/record/player_info.h"
#include "battle/skills/skill_deck.h"
#include "battle/turn/turn_manager.h"
#include "battle/victory/win_stats_increase.h"
#include "battle/setup/enemy_info.h"
#include "content/journey_support.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "map/map_graph.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace ember {
namespace {

using journey_test::JourneyGame;
using journey_test::SavedGame;

// A player who has come through the planets before, arriving at `planet`.
void SaveArrival(int planet, int level, int attack, int defense) {
  const int health = 8 * level + 8;
  auto stats = std::make_shared<IntArray>(
      IntArray{attack, defense, health, health, 3, 12, level, 3000, PlayerInfo::CalcExpReq(level), 0, 0});
  auto stack = std::make_shared<CheckpointStack>();
  stack->Push({std::make_shared<IntArray>(*stats), 1});
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  SaveManager::SetData(keys::kFirstComet, false);
  SaveManager::SetData(keys::kTutorialProgress, TutorialStageValue{int32_t(TutorialStage::FINISHED)});
  SaveManager::SetData(keys::kPlanetNumber, int32_t(planet));
  SaveManager::SetData(keys::kCurNode, int32_t(1));
  SaveManager::SetData(keys::kMapSeed, int32_t(4242));
  SaveManager::SetData(keys::kCurrentInfoSave, stats);
  SaveManager::SetData(keys::kCheckpointSaves, stack);
  SaveManager::SetData(
      keys::kSkillsSave, std::make_shared<StringList>(StringList{
                        "ClassCards/ShieldSkill", "Modifiers/Minus1_Modifier", "Modifiers/Plus2_Modifier",
                        "ClassCards/ChaosSkill", "ClassCards/HealthSapSkill", "Modifiers/Plus3_Modifier",
                        "ClassCards/TransferSkill", "ClassCards/HealthDrainSkill", "ClassCards/DeleteSkill"}));
}

int RingOf(int node) {
  const MapGraphNode* n = MapGraph::Shipped().Find(node);
  return n ? n->ring : -1;
}

bool Completed(const JourneyGame& g) {
  for (const JourneyRecord& r : g.records)
    if (std::holds_alternative<CompleteEvent>(r.event)) return true;
  return false;
}

TEST(JourneyRestart, AJourneyKilledTenTimesGoesOnFromItsLastSaveAndCompletes) {
  JourneyGame g(/*seed=*/11);
  SaveArrival(/*planet=*/8, /*level=*/45, /*attack=*/39, /*defense=*/51);
  g.h.Load(scenes::kTitle);
  std::mt19937 draw(2026);
  std::uniform_real_distribution<float> moment(2.0f, 150.0f);

  int highestPlanet = 8;
  int defeatsSeen = 0;
  int kills = 0;
  for (int kill = 0; kill < 10 && !Completed(g); ++kill) {
    g.h.RunFor(moment(draw));
    if (Completed(g)) break;
    for (const JourneyRecord& r : g.records)
      if (const auto* b = std::get_if<BattleEvent>(&r.event); b && !b->victory) ++defeatsSeen;
    const SavedGame before = g.Saved();
    const int planet = before.Int(keys::kPlanetNumber);
    ASSERT_GE(planet, highestPlanet) << "kill " << kill << "\n" << before.dump;
    highestPlanet = planet;

    SaveManager::DisableWriting();  // killed: nothing more reaches the file
    g.records.clear();
    g.h.Restart();
    ++kills;
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60)) << "kill " << kill << ": no map after the restart";
    const SavedGame after = g.Saved();
    // A boss's victory saved before the kill moves the journey on once.
    const bool bossWon = before.Bool(keys::kJustWon) && RingOf(before.Int(keys::kCurNode)) == MapGraph::kBossRing;
    const int expected = bossWon ? (planet == 9 ? 1 : planet + 1) : planet;
    ASSERT_EQ(after.Int(keys::kPlanetNumber), expected) << "kill " << kill << "\n" << before.dump << "\n" << after.dump;
    if (expected == 1) break;  // the Sun's boss fell just before the kill: the journey was done
    highestPlanet = expected;
    if (!bossWon) {
      EXPECT_EQ(after.Int(keys::kMapSeed), before.Int(keys::kMapSeed)) << "the same layout, kill " << kill;
      EXPECT_EQ(after.Int(keys::kMoonNum), before.Int(keys::kMoonNum)) << "the same comet, kill " << kill;
      EXPECT_EQ(after.Int(keys::kCurNode), before.Int(keys::kCurNode)) << "the same node, kill " << kill;
      EXPECT_GE(RingOf(after.Int(keys::kCurNode)), RingOf(before.Int(keys::kCurNode))) << "kill " << kill;
    }
  }
  ASSERT_TRUE(g.h.RunUntil([&] { return Completed(g) || g.Saved().Int(keys::kPlanetNumber) == 1; }, 8000))
      << "the journey did not reach the Sun's fall; " << defeatsSeen << " defeats seen";
  EXPECT_EQ(kills, 10);
}

// The app closed on a victory screen keeps "justWon"; the next start, which
// comes to the map from the title with the carrier as the start left it,
// records the victory on the node that was fought, once.
TEST(JourneyRestart, AVictorySavedBeforeARestartCountsOnceWhereItWasWon) {
  struct Case {
    const char* what;
    int planet, node;
    int planetAfter, nodeAfter;
    bool nodeBeaten;
  } cases[] = {
      {"an enemy on ring 1", 4, 6, 4, 6, true},
      {"a shrine", 4, 12, 4, 12, true},
      {"the planet's boss", 4, 13, 5, 1, false},
      {"the Sun's boss", 9, 13, 1, 1, false},
      {"the tutorial, planet 0's boss", 0, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JourneyGame g(/*seed=*/3);
    SaveArrival(c.planet, 10, 9, 11);
    SaveManager::SetData(keys::kCurNode, int32_t(c.node));
    SaveManager::SetData(keys::kJustWon, true);
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60));
    const SavedGame s = g.Saved();
    EXPECT_EQ(s.Int(keys::kPlanetNumber), c.planetAfter) << s.dump;
    EXPECT_EQ(MapManager::Instance()->Current()->enemyIndex, c.nodeAfter);
    EXPECT_EQ(MapManager::Instance()->Current()->disabled, c.nodeBeaten);
    EXPECT_FALSE(s.Bool(keys::kJustWon));
  }
}

// The boss's reward is part of its victory: killed at any moment of the end
// screens (the count, the level-up, a new skill), the game starts again on
// the next planet with the boss's experience, level-ups, heal and skills,
// and that record is the new planet's bottom checkpoint.
TEST(JourneyRestart, ABossVictoryKilledOnAnyEndScreenKeepsItsWholeReward) {
  auto screen = [] { return WinStatsIncrease::instance(); };
  auto title = [&] { return screen()->VictoryBlock->GetComponent<eng::Text>()->text; };
  auto proceedShown = [&] { return screen()->ProceedButton->activeInHierarchy(); };
  auto skillShown = [&] { return screen()->SkillBox->activeInHierarchy(); };
  // The moments of the kill, one per screen: the bot taps through them as a player would.
  const struct Moment {
    const char* what;
    float wait;                   // this long after the victory,
    std::function<bool()> until;  // or until this holds
  } moments[] = {
      {"the victory's own frame", 0, nullptr},
      {"in the count", 0.9f, nullptr},
      {"the count done", 0, [&] { return proceedShown() && title() == "VICTORY!"; }},
      {"the level-up", 0, [&] { return title() == "LEVEL UP!" && !skillShown(); }},
      {"the first new skill", 0, [&] { return skillShown(); }},
      {"the last new skill", 0, [&] { return skillShown() && screen()->newSkills.empty(); }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string("killed at ") + m.what);
    JourneyGame g(/*seed=*/7);
    SaveArrival(/*planet=*/4, /*level=*/10, /*attack=*/9, /*defense=*/11);
    SaveManager::SetData(keys::kCurNode, int32_t(13));
    // One point short of a level, so every boss victory shows the level-up screen.
    auto stats = std::get<IntArrayPtr>(SaveManager::GetData(keys::kCurrentInfoSave));
    (*stats)[8] = 1;
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60));
    const SavedGame before = g.Saved();
    const std::vector<int> was = before.Ints(keys::kCurrentInfoSave);
    ASSERT_EQ(was.size(), 11u);

    // Won at the boss: the first hit settles it, as the journey tests' battles do.
    int exp = 0;
    PlayerCharacter* player = nullptr;
    EnemyCharacter* enemy = nullptr;
    ASSERT_TRUE(g.h.RunUntil([&] {
      player = eng::FindObjectOfType<PlayerCharacter>();
      enemy = eng::FindObjectOfType<EnemyCharacter>();
      return g.Scene() == scenes::kCombat && player && enemy && TurnManager::CurrentTurn() == TurnState::PLAYER;
    }, 600));
    ASSERT_TRUE(EnemyInfo::Instance() && EnemyInfo::Instance()->isBoss);
    exp = EnemyInfo::Instance()->enemyExp;
    enemy->Health = 1;
    enemy->Attack = 0;
    player->Attack = 999;
    player->Defense = 999;
    ASSERT_TRUE(g.h.RunUntil([&] { return g.Battles() > 0; }, 900));
    ASSERT_NE(screen(), nullptr);
    if (m.wait > 0) g.h.RunFor(m.wait);
    if (m.until) {
      ASSERT_TRUE(g.h.RunUntil([&] { return g.Scene() == scenes::kCombat && screen() && m.until(); }, 30));
    }
    ASSERT_EQ(g.Scene(), scenes::kCombat) << "still on the end screens";
    if (m.wait > 0) {
      EXPECT_FALSE(proceedShown()) << "the count is still running";
    }
    const std::string shown = m.what;

    SaveManager::DisableWriting();  // killed
    g.records.clear();
    g.h.Restart();
    g.h.Load(scenes::kTitle);
    ASSERT_TRUE(g.h.RunUntil([&] { return g.MapReady(); }, 60)) << shown;
    const SavedGame s = g.Saved();
    EXPECT_EQ(s.Int(keys::kPlanetNumber), 5) << shown << "\n" << s.dump;
    const std::vector<int> now = s.Ints(keys::kCurrentInfoSave);
    ASSERT_EQ(now.size(), 11u);
    EXPECT_EQ(now[7], was[7] + exp) << shown << ": the boss's experience";
    EXPECT_GT(now[6], was[6]) << shown << ": its level-up";
    EXPECT_EQ(now[2], now[3]) << shown << ": its heal";
    EXPECT_EQ(now[4], now[5] / 4) << shown << ": its mana";
    const std::vector<Checkpoint> cps = s.Checkpoints();
    ASSERT_EQ(cps.size(), 1u) << s.dump;
    EXPECT_EQ(std::vector<int>(cps[0].stats->begin(), cps[0].stats->end()), now) << "the planet's bottom checkpoint";
    const std::vector<std::string>& won = SkillDeck::UnlockableSkills[4];
    auto it = s.values.find(keys::kSkillsSave);
    ASSERT_NE(it, s.values.end());
    const StringList& skills = *std::get<StringListPtr>(it->second);
    for (const std::string& id : won)
      EXPECT_NE(std::find(skills.begin(), skills.end(), id), skills.end()) << shown << ": " << id;
  }
}

}  // namespace
}  // namespace ember
