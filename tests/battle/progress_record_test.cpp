// The player record: the experience and health tables, level-ups, the first
// start, checkpoints and defeats, the boss refill, damaged saves.
#include <chrono>
#include <optional>
#include <set>

#include "core/game_names.h"
#include "core/save/save_keys.h"
#include "progress_fixture.h"

namespace ember::progress_test {
namespace {

// The required experience grows unevenly: 10, 18, 23, 29 and 31 for levels 0 to 4. The rows are
// therefore literals worked out beforehand, so a change to the formula shows up here. Health is
// linear: level 99 gives 8 x 99 + 8 = 800.
TEST(PlayerRecord, ExperienceAndHealthTables) {
  struct Row {
    int level, required, maxHealth;
  };
  // Level 0 is the start: its health is the start value 8 (8 x 0 + 8).
  for (const Row& r : {Row{0, 10, 8}, Row{1, 18, 16}, Row{2, 23, 24}, Row{3, 29, 32}, Row{4, 31, 40},
                       Row{10, 48, 88}, Row{99, 150, 800}}) {
    EXPECT_EQ(PlayerInfo::CalcExpReq(r.level), r.required) << "level " << r.level;
    EXPECT_EQ(PlayerInfo::MaxHealthForLevel(r.level), r.maxHealth) << "level " << r.level;
  }
  // A level below 0 is treated as level 0, so -3 requires 10 points too.
  EXPECT_EQ(PlayerInfo::CalcExpReq(-3), PlayerInfo::CalcExpReq(0)) << "no level below 0";
}

TEST(PlayerRecord, LevelUpStatPointsAndHealth) {
  struct Case {
    int level, attack, defense, current, total;  // before
    int wantAttack, wantDefense, wantCurrent, wantTotal;
  };
  // Level 4 with 10/11 traced: 11 is at most 13, so defense becomes 12; 12 is still at most 13, so
  // it becomes 13 and attack stays 10. With 10/14 the first point goes to attack, as 14 is above
  // 13; the limit is then 14.3, so the second point goes to defense.
  const Case cases[] = {
      // Level 1 brings no points; health rises with the maximum.
      {0, 1, 1, 8, 8, 1, 1, 16, 16},
      {0, 1, 1, 3, 8, 1, 1, 11, 16},
      // Defense first while it is at most 1.3 x attack; the second point sees the first.
      {1, 1, 1, 16, 16, 2, 2, 24, 24},
      {4, 10, 11, 40, 40, 10, 13, 48, 48},
      {4, 10, 14, 40, 40, 11, 15, 48, 48},
      // Wounded: the current health rises by the same 8 as the maximum.
      {2, 3, 3, 5, 24, 4, 4, 13, 32},
  };
  World w;
  w.Open("ProgressServices");
  PlayerInfo& p = w.Record();
  for (const Case& c : cases) {
    // The level lives in a shared asset variable and not in the record, so a case has to set both.
    // One record serves all cases; whatever a case left unset would carry over from the one before
    // it.
    w.assets->playerLevel.SetValue(c.level);
    p.attackStat = c.attack;
    p.defenseStat = c.defense;
    p.currentHealth = c.current;
    p.totalHealth = c.total;
    p.LevelUp();
    const std::string at = "from level " + std::to_string(c.level) + ", " + std::to_string(c.attack) + "/" +
                           std::to_string(c.defense);
    EXPECT_EQ(w.Level(), c.level + 1) << at;
    EXPECT_EQ(p.attackStat, c.wantAttack) << at;
    EXPECT_EQ(p.defenseStat, c.wantDefense) << at;
    EXPECT_EQ(p.currentHealth, c.wantCurrent) << at;
    EXPECT_EQ(p.totalHealth, c.wantTotal) << at;
  }
}

TEST(PlayerRecord, FirstStartStoresTheStartValues) {
  World w;
  w.Open("ProgressServices");
  PlayerInfo& p = w.Record();
  // data/player_start.json: attack 1, defense 1, 16 of 16 health, a quarter
  // of 12 mana, level 1, 18 to go (the first battle's award).
  const std::vector<int32_t> start = {1, 1, 16, 16, 3, 12, 1, 0, 18, 0, 0};
  // The same eleven numbers must come out of four places: the running save, the saved initial
  // stats, the static start data and the live record. A field added to one and forgotten in
  // another breaks one of these comparisons.
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), start);
  EXPECT_EQ(StoredArray(keys::kInitialStatsSave), start);
  EXPECT_EQ(PlayerInfo::initData(), start);
  EXPECT_EQ(Stats(p), start);
  ASSERT_TRUE(StoredStack());
  // The start itself is the first checkpoint, filed under node 0, so a defeat before any other
  // checkpoint has something to restore.
  ASSERT_EQ(StoredStack()->Count(), 1u);
  EXPECT_EQ(std::vector<int32_t>(StoredStack()->Peek().stats->begin(), StoredStack()->Peek().stats->end()), start);
  EXPECT_EQ(StoredStack()->Peek().node, 0);
  // The run id stays at -1 until a defeat replaces it with the time in seconds.
  EXPECT_EQ(SaveDataGeneric<int32_t>(keys::kRunId).Value(), -1);
  // The two keys hold arrays of their own.
  auto a = std::get<IntArrayPtr>(SaveManager::GetData(keys::kCurrentInfoSave));
  auto b = std::get<IntArrayPtr>(SaveManager::GetData(keys::kInitialStatsSave));
  // Equal contents are not enough: if both keys held one array, a write through the running save
  // would change the initial stats as well.
  EXPECT_NE(a.get(), b.get());
}

TEST(PlayerRecord, ACopyInALaterSceneRemovesItself) {
  World w;
  w.Open("ProgressServices");
  PlayerInfo* first = PlayerInfo::Instance();
  EnemyInfo* carrier = EnemyInfo::Instance();
  EnemyList* roster = EnemyList::Instance();
  // The save holds attack 1, so 7 marks the live object: a second restore from the save would put
  // it back to 1.
  first->attackStat = 7;
  w.Open("ProgressServices");
  // One frame passes before the objects are counted, which gives the duplicates of the second load
  // time to go.
  w.h().Step();
  EXPECT_EQ(PlayerInfo::Instance(), first);
  EXPECT_EQ(EnemyInfo::Instance(), carrier);
  EXPECT_EQ(EnemyList::Instance(), roster);
  // Instance() could already name the right object while a duplicate still lived in the scene, so
  // the live objects are counted as well.
  EXPECT_EQ(eng::FindObjectsOfType<PlayerInfo>().size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<EnemyInfo>().size(), 1u);
  EXPECT_EQ(eng::FindObjectsOfType<EnemyList>().size(), 1u);
  EXPECT_EQ(first->attackStat, 7) << "the surviving record is not restored again";
}

// Each test opens the services scene first, so it begins with the start record and with the start
// checkpoint already on the stack. That is why the counts below begin at 1 and not at 0.
struct CheckpointFixture : ::testing::Test {
  World w;
  void SetUp() override {
    w.Open("ProgressServices");
    SaveDataGeneric<int32_t>(keys::kCurNode, 0);
  }
  // Only the saved node number changes. SaveCheckpoint reads that number to decide which node the
  // new checkpoint belongs to.
  void MoveTo(int node) { SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(node); }
  int CurNode() { return SaveDataGeneric<int32_t>(keys::kCurNode).Value(); }
};

// The stack grows to start (node 0, attack 1), node 3 (attack 4) and node 6 (attack 6). A defeat
// drops the newest entry and restores the one under it, so losing after node 6 leads back to node
// 3, not to node 6.
TEST_F(CheckpointFixture, ADefeatPopsTheTopAndRestoresTheOneBelow) {
  PlayerInfo& p = w.Record();
  p.attackStat = 4;
  p.currentHealth = 20;
  p.totalHealth = 24;
  w.assets->playerLevel.SetValue(2);
  MoveTo(3);
  p.SaveCheckpoint();
  // The logged numbers are in the order of the saved array: attack, defense, health, maximum
  // health, mana, maximum mana, level, and then the experience values.
  EXPECT_TRUE(w.h().LogHas("Checkpoint ints = [4, 1, 20, 24, 3, 12, 2, 0, 18, 0, 0], string = 3"));
  EXPECT_TRUE(w.h().LogHas("Saving checkpoint at 3, current CP stack size is 2"));
  p.attackStat = 6;
  MoveTo(6);
  p.SaveCheckpoint();
  ASSERT_EQ(StoredStack()->Count(), 3u);

  // Beaten nodes and a later state that the defeat throws away.
  SaveDataGeneric<IntListPtr>(keys::kDefeatedNodes, std::make_shared<IntList>(IntList{3, 4, 6}));
  // The state of the lost fight differs from both checkpoints, so a field the restore missed would
  // show as attack 9, health 0 or level 3.
  p.attackStat = 9;
  p.currentHealth = 0;
  w.assets->playerLevel.SetValue(3);
  MoveTo(7);
  // The clock is read before the defeat because the run id is taken from it during the call; the
  // tolerance of 2 seconds covers a change of second in between.
  const auto before = std::chrono::system_clock::now();
  p.UpdatePlayerInfoLoss();

  EXPECT_EQ(StoredStack()->Count(), 2u);
  EXPECT_EQ(p.attackStat, 4);
  EXPECT_EQ(p.currentHealth, 20);
  EXPECT_EQ(w.Level(), 2);
  EXPECT_EQ(CurNode(), 3);
  // The list is emptied but the key keeps its type: std::get would throw if the defeat had removed
  // the value.
  EXPECT_TRUE(std::get<IntListPtr>(SaveManager::GetData(keys::kDefeatedNodes))->empty());
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), Stats(p)) << "the defeat saves the restored record";
  const int32_t run = SaveDataGeneric<int32_t>(keys::kRunId).Value();
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
  EXPECT_NEAR(double(run), double(now), 2.0);
  // The run id is held in the save and in an asset variable, and a defeat must set both to the
  // same number.
  EXPECT_EQ(w.assets->runID.Value(), run);

  // The next defeat pops the second checkpoint; the bottom one then stays.
  p.UpdatePlayerInfoLoss();
  EXPECT_EQ(StoredStack()->Count(), 1u);
  EXPECT_EQ(p.attackStat, 1);
  EXPECT_EQ(CurNode(), 0);
  // With one entry left nothing is popped: the start is restored again, however often the player
  // loses.
  p.UpdatePlayerInfoLoss();
  EXPECT_EQ(StoredStack()->Count(), 1u);
  EXPECT_EQ(p.attackStat, 1);
}

// std::monostate means that nothing is stored under the key. The defeat clears a beaten list that
// exists, but must not create an empty one where there was none.
TEST_F(CheckpointFixture, ADefeatBeforeTheMapFindsNoBeatenList) {
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData(keys::kDefeatedNodes)));
  w.Record().UpdatePlayerInfoLoss();
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData(keys::kDefeatedNodes)));
  EXPECT_EQ(StoredStack()->Count(), 1u);
}

// The record is never handed this map; being a component in the scene is enough for it to be
// asked. The default of -1 matches no node, so until a test sets it there is no comet.
class FakeMap : public eng::Component, public ICheckpointMap {
 public:
  int comet = -1;
  bool IsCometNode(int enemyIndex) const override { return enemyIndex == comet; }
};

// The map the save is judged by, set for one test and put back after it.
class SaveWorldForTest {
 public:
  explicit SaveWorldForTest(SaveWorld world) {
    // The world is copied, not kept by pointer, because the next line replaces what the pointer
    // refers to.
    if (const SaveWorld* was = CurrentSaveWorld()) before_ = *was;
    SetSaveWorld(std::move(world));
  }
  // As a destructor this also runs when a failed ASSERT leaves the test early, so later tests are
  // not judged by this map.
  ~SaveWorldForTest() { before_ ? SetSaveWorld(*before_) : ForgetSaveWorld(); }

 private:
  // Empty when no world was set before; the destructor then forgets the test's world instead of
  // restoring one.
  std::optional<SaveWorld> before_;
};

TEST_F(CheckpointFixture, ACheckpointGoesWhereTheMapSendsItButNeverToTheComet) {
  // Not the shipped map's numbers: where a checkpoint goes is the map's data.
  SaveWorld world;
  // The last list of a node names where its checkpoint goes: node 30 sends it to 21 or 23, and an
  // empty list leaves it at the node itself.
  world.nodes = {{1, 0, {21}, {}}, {21, 1, {30}, {}}, {23, 1, {30}, {}}, {30, 2, {}, {21, 23}}, {8, 2, {}, {}}};
  SaveWorldForTest scoped(world);
  PlayerInfo& p = w.Record();
  // Saves the same node repeatedly and collects the nodes found on top of the stack, since one
  // save shows just one of the possible targets.
  auto recorded = [&](int node, int times) {
    MoveTo(node);
    std::set<int> seen;
    for (int i = 0; i < times; ++i) {
      p.SaveCheckpoint();
      seen.insert(StoredStack()->Peek().node);
    }
    return seen;
  };
  // Were the pick an even coin toss, 40 saves would miss one of the two targets with odds of 2 in
  // 2^40.
  EXPECT_EQ(recorded(30, 40), (std::set<int>{21, 23}));
  EXPECT_EQ(recorded(8, 5), (std::set<int>{8})) << "node 8 of this map sends nothing back";

  // The map object is made only now, so the two checks above also prove that checkpoints work with
  // no map in the scene.
  FakeMap* map = eng::GameObject::Create("Map")->AddComponent<FakeMap>();
  for (int comet : {21, 23}) {
    map->comet = comet;
    EXPECT_EQ(recorded(30, 20), (std::set<int>{comet == 21 ? 23 : 21}));
  }
}

// Before a boss victory is saved, health goes from 3 to the maximum of 40 and mana from 11 to 14 /
// 4 = 3 in whole numbers. The stack is emptied completely, which is the one case here where it is
// left with no entry.
TEST_F(CheckpointFixture, ABossVictorySavesFullHealthAQuarterOfTheManaAndNoCheckpoints) {
  PlayerInfo& p = w.Record();
  p.SaveCheckpoint();
  p.currentHealth = 3;
  p.totalHealth = 40;
  p.currentMana = 11;
  p.totalMana = 14;
  w.Carrier().isBoss = true;
  p.SaveWinStats();
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave)[2], 40);
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave)[4], 3);
  EXPECT_EQ(StoredStack()->Count(), 0u);

  // Not a boss: the record is saved as it is.
  w.Carrier().isBoss = false;
  p.currentHealth = 12;
  p.SaveWinStats();
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave)[2], 12);
}

TEST_F(CheckpointFixture, ADefeatWithNoCheckpointLeftReturnsToTheCurrentNodeAtFullHealth) {
  PlayerInfo& p = w.Record();
  // An empty stack is the state a boss victory leaves behind. With nothing to restore, the defeat
  // keeps the stats, refills health to 32, stays on node 1 and pushes a new checkpoint.
  p.SetCheckpointSaves(std::make_shared<CheckpointStack>());
  p.attackStat = 5;
  p.currentHealth = 0;
  p.totalHealth = 32;
  MoveTo(1);
  p.UpdatePlayerInfoLoss();
  EXPECT_EQ(p.currentHealth, 32);
  EXPECT_EQ(p.attackStat, 5);
  EXPECT_EQ(CurNode(), 1);
  EXPECT_EQ(StoredStack()->Count(), 1u) << "the stack is never left empty";
}

TEST(PlayerRecord, DamagedSavedValuesAreReplacedNotTrusted) {
  struct Case {
    const char* what;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"a short array",
       [] { SaveManager::SetData(keys::kCurrentInfoSave, std::make_shared<IntArray>(IntArray{5, 5, 5})); }},
      {"another kind", [] { SaveManager::SetData(keys::kCurrentInfoSave, int32_t(7)); }},
      {"a stack of another kind", [] { SaveManager::SetData(keys::kCheckpointSaves, 2.5f); }},
  };
  for (const Case& c : cases) {
    SceneConfig config;
    // The bad value has to be in the store before the scene's objects exist, because the record
    // reads its save while the scene starts.
    config.beforeScene = [&c] {
      SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
      c.store();
    };
    World w(config);
    w.Open("ProgressServices");
    PlayerInfo& p = w.Record();
    EXPECT_EQ(Stats(p), (std::vector<int32_t>{1, 1, 16, 16, 3, 12, 1, 0, 18, 0, 0})) << c.what;
    EXPECT_EQ(StoredArray(keys::kCurrentInfoSave).size(), 11u) << c.what;
    ASSERT_TRUE(StoredStack()) << c.what;
    EXPECT_GE(StoredStack()->Count(), 1u) << c.what;
    // A defeat reads the stack and writes the record back, so a damaged entry that had only been
    // passed over at the start would surface here.
    p.UpdatePlayerInfoLoss();
    EXPECT_EQ(StoredArray(keys::kCurrentInfoSave).size(), 11u) << c.what;
  }
}

}  // namespace
}  // namespace ember::progress_test
