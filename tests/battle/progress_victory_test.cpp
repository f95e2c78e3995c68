// The victory screen: the experience count with its level-ups and bar, the
// screens the proceed button steps through, the skills a victory grants.
#include "battle/skills/skill_ids.h"
#include "core/game_names.h"
#include "progress_fixture.h"

namespace ember::progress_test {
namespace {

// A battle scene with the record and carrier set as given, won at once.
struct Victory : ::testing::Test {
  World w;
  // The record in this scene starts at level 0 with 8 health and 18 points to go, unlike the level
  // 1 start of the services scene. The levels and health values below are counted from there.
  void SetUp() override { w.Open("ProgressBattle"); }

  // Planet 3, an ordinary enemy: a victory that grants no skill.
  void Ordinary(int exp) {
    // The planet is set in the save and in the carrier alike, so that the two agree on where the
    // battle took place.
    SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(3);
    w.Carrier().isBoss = false;
    w.Carrier().zoneNum = 3;
    w.Carrier().enemyLevel = 6;
    w.Carrier().enemyExp = exp;
  }
  void Win() {
    // As the turn manager's winner check does.
    g_battle.winOverlay->GetComponent<eng::UIGroup>()->Show(true);
    // This one call settles the whole outcome in the record and the store at once. The count that
    // runs afterwards only displays it, so leaving the screen early loses nothing.
    w.Record().UpdatePlayerInfoVictory();
  }
  void Proceed() { w.h().Tap("ProceedButton"); }
  std::string Text(const eng::Ref<eng::Text>& t) { return t ? t->text : "<none>"; }
  bool ProceedShown() {
    // The search includes inactive objects because the button is hidden until the count is over; a
    // button inside a hidden parent does not count as shown either.
    eng::GameObject* b = eng::Engine::Get().FindIncludingInactive("ProceedButton");
    return b && b->activeInHierarchy();
  }
};

// Eighteen points exactly fill the 18 to go, so the level-up falls on the very last point and
// nothing is left over for the new level.
TEST_F(Victory, EighteenPointsInOneSecondTheLastGainsALevel) {
  Ordinary(18);
  WinStatsIncrease& s = w.Screen();
  // Before the victory the screen shows the record as it stands: 18 needed and nothing gained.
  EXPECT_EQ(Text(s.ExpNeededText), "18");
  EXPECT_EQ(Text(s.ExpGainedText), "0");
  Win();

  // The outcome is the record's, and the store's, at the moment of the victory.
  PlayerInfo& p = w.Record();
  // No frame has passed since the victory, so none of these values can come from the count.
  EXPECT_EQ(w.Level(), 1);
  EXPECT_EQ(p.currentExp, 18);
  EXPECT_EQ(p.expThisLevel, 0);
  EXPECT_EQ(p.totalExpToNextLevel, PlayerInfo::CalcExpReq(1));
  EXPECT_EQ(p.totalHealth, 16);
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), Stats(p));
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave)[6], 1);
  ASSERT_EQ(w.assets->levelUpEvent.calls.size(), 1u);

  // The count shows it: a point at a time, the level in gold at the 18th.
  std::vector<float> points;  // when each point was counted
  float levelAt = -1, proceedAt = -1;
  int lastTotal = 0;
  for (int k = 1; k <= 150; ++k) {
    w.h().Step();
    const float now = float(k) * w.h().frame();
    // Several points may be counted within one frame; each gets an entry with that frame's time,
    // so the list ends up with one entry per point.
    for (; lastTotal < WinStatsIncrease::TotalExp(); ++lastTotal) points.push_back(now);
    if (levelAt < 0 && Text(s.LevelText) == "1") levelAt = now;
    if (proceedAt < 0 && ProceedShown()) proceedAt = now;
  }
  ASSERT_EQ(points.size(), 18u);
  // The count waits half a second and then spreads all points over one second, 1/18 apart. The
  // first comes at 0.5 and the last at 0.5 + 17/18, about 1.44 seconds.
  EXPECT_NEAR(points.front(), 0.5f, 0.02f);
  EXPECT_NEAR(points.back(), 0.5f + 17.0f / 18.0f, 0.02f);
  EXPECT_NEAR(levelAt, points.back(), 0.001f) << "the 18th point is the level-up";
  // The button appears after the counting second and another half second, not with the last point.
  EXPECT_NEAR(proceedAt, 2.0f, 0.02f);

  EXPECT_EQ(Text(s.LevelText), "1");
  EXPECT_EQ(s.LevelText->color, WinStatsIncrease::gold);
  EXPECT_EQ(Text(s.ExpText), "18");
  EXPECT_EQ(Text(s.ExpNeededText), "18");
  EXPECT_EQ(Text(s.ExpGainedText), "18") << "what was gained, not what is left to count";
  EXPECT_FLOAT_EQ(s.EXPBarFill->fillAmount, 0.0f) << "the new level has 18 to go: the bar starts again";
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), Stats(p)) << "the count changed nothing";
  EXPECT_EQ(w.assets->levelUpEvent.calls.size(), 1u) << "reported once";

  const ParamMap& report = w.assets->levelUpEvent.calls[0];
  EXPECT_EQ(IntParam(report, "Player level"), 1);
  EXPECT_EQ(IntParam(report, "Enemy level"), 6);
  EXPECT_EQ(IntParam(report, "Planet number"), 3);
  EXPECT_FALSE(report.Contains("Did the player just win?")) << "no map controller in a battle";
}

TEST_F(Victory, ABossVictoryIsSavedWholeAtOnce) {
  // The list of owned skills starts empty, so what is stored afterwards is exactly what this
  // victory granted.
  SaveDataGeneric<StringListPtr>(keys::kSkillsSave, std::make_shared<StringList>());
  SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(4);
  w.Carrier().isBoss = true;
  w.Carrier().zoneNum = 4;
  w.Carrier().enemyExp = 60;
  PlayerInfo& p = w.Record();
  p.currentHealth = 3;
  p.currentMana = 0;
  // Puts a checkpoint on the stack, so that the empty stack expected below is the victory's doing.
  p.SaveCheckpoint();
  Win();
  // Nothing has been counted yet, and the store holds the whole outcome.
  EXPECT_EQ(WinStatsIncrease::TotalExp(), 0);
  // A copy taken right after the victory, against which the store is compared again once the count
  // has run.
  const std::vector<int32_t> saved = StoredArray(keys::kCurrentInfoSave);
  EXPECT_EQ(saved[7], 60) << "the experience";
  EXPECT_EQ(saved[6], 3) << "60 points from level 0 with 18 to go: 18 + 18 + 23 = 59, then 1 more";
  EXPECT_EQ(saved[10], 1);
  EXPECT_EQ(saved[2], saved[3]) << "a boss heals";
  // The division is in whole numbers, so a remainder is dropped.
  EXPECT_EQ(saved[4], saved[5] / 4) << "and resets the mana";
  EXPECT_EQ(p.CheckpointSaves()->Count(), 0u) << "the next planet pushes its own";
  EXPECT_EQ(StoredSkills(), SkillDeck::UnlockableSkills[4]);
  w.h().RunFor(3);
  EXPECT_EQ(StoredArray(keys::kCurrentInfoSave), saved) << "the count only shows it";
}

TEST_F(Victory, ThirtyPointsWithTenNeededAtLevelTwo) {
  Ordinary(30);
  PlayerInfo& p = w.Record();
  w.assets->playerLevel.SetValue(2);
  p.totalHealth = p.currentHealth = 24;
  // The two numbers belong together: 13 gained and 10 to go make the 23 that level 2 requires. The
  // 30 points fill the 10 and leave 20 for level 3, which requires 29, so 9 remain.
  p.totalExpToNextLevel = 10;
  p.expThisLevel = 13;
  p.currentExp = 41;
  Win();
  WinStatsIncrease& s = w.Screen();
  // The record is already at level 3, but the bar still stands at the old share of 13 / 23 because
  // the count has not begun.
  EXPECT_NEAR(s.EXPBarFill->fillAmount, 13.0f / 23.0f, 1e-5f);
  EXPECT_EQ(w.Level(), 3);
  EXPECT_EQ(p.totalExpToNextLevel, 9) << "29 needed at level 3, 20 of them counted";
  EXPECT_EQ(p.expThisLevel, 20);
  EXPECT_EQ(p.currentExp, 71);
  // Just past the opening half second, so the bar is moving for one of the first points. Thirty
  // points in one second leave 1/30 second for each move.
  w.h().RunFor(0.55f);
  EXPECT_NEAR(s.BarSequence().Duration(), 1.0f / 30.0f, 1e-4f) << "the bar follows each point";
  w.h().RunFor(2);
  EXPECT_EQ(Text(s.ExpNeededText), "9");
  EXPECT_NEAR(s.EXPBarFill->fillAmount, 20.0f / 29.0f, 1e-4f) << "the new level's share, beside its 9 still needed";
}

// 36 points are 18 for level 0 and 18 for level 1, which reaches level 2 exactly. Each level is
// reported on its own, but the screen compares the state before the battle with the final one:
// health shows 8 to 24 and not the 16 in between.
TEST_F(Victory, TwoLevelsShowOneStatScreenAgainstTheValuesBeforeTheCount) {
  Ordinary(36);
  Win();
  // The button appears at 2 seconds, so after 2.2 it can be tapped.
  w.h().RunFor(2.2f);
  ASSERT_EQ(w.Level(), 2);
  EXPECT_EQ(w.assets->levelUpEvent.calls.size(), 2u);
  WinStatsIncrease& s = w.Screen();

  const eng::Text* title = s.VictoryBlock ? s.VictoryBlock->GetComponent<eng::Text>() : nullptr;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "VICTORY!");
  Proceed();
  EXPECT_EQ(title->text, "LEVEL UP!");
  // The stat screen reuses the labels of the experience screen: ExpText now shows attack,
  // ExpNeededText defense and ExpGainedText the maximum health.
  EXPECT_EQ(Text(s.StatNamesText), "LEVEL\nATTACK\nDEFENSE\n\nMAX HP");
  EXPECT_EQ(Text(s.LevelText), "0 <sprite=0> 2");
  EXPECT_EQ(s.LevelText->color, WinStatsIncrease::gold);
  EXPECT_EQ(Text(s.ExpText), "1 <sprite=0> 2");
  EXPECT_EQ(s.ExpText->color, WinStatsIncrease::gold);
  EXPECT_EQ(Text(s.ExpNeededText), "1 <sprite=0> 2");
  EXPECT_EQ(s.ExpNeededText->color, WinStatsIncrease::gold);
  EXPECT_EQ(Text(s.ExpGainedText), "8 <sprite=0> 24");
  EXPECT_EQ(s.ExpGainedText->color, WinStatsIncrease::gold);

  // No skills: the next tap puts the overlays away and asks for the map
  // (which this test build does not have).
  Proceed();
  EXPECT_TRUE(w.h().LogHas("[SceneLoader] There is no scene named \"MapScene\""));
  EXPECT_FALSE(ProceedShown());
  EXPECT_FALSE(s.WinOverlay->activeSelf());
}

TEST_F(Victory, ALevelWithUnchangedStatsShowsThemBeforeAndAfterInWhite) {
  // Level 0 to 1 gives no points: attack and defense stay, health grows.
  Ordinary(18);
  Win();
  w.h().RunFor(2.2f);
  WinStatsIncrease& s = w.Screen();
  Proceed();
  EXPECT_EQ(Text(s.LevelText), "0 <sprite=0> 1");
  EXPECT_EQ(s.LevelText->color, WinStatsIncrease::gold);
  // The colour follows the comparison: gold marks a value that rose, while one that stayed the
  // same is still shown on both sides of the arrow but in white.
  EXPECT_EQ(Text(s.ExpText), "1 <sprite=0> 1");
  EXPECT_EQ(s.ExpText->color, eng::Color::White());
  EXPECT_EQ(Text(s.ExpNeededText), "1 <sprite=0> 1");
  EXPECT_EQ(s.ExpNeededText->color, eng::Color::White());
  EXPECT_EQ(Text(s.ExpGainedText), "8 <sprite=0> 16");
}

TEST_F(Victory, TheTutorialBossGrantsTheFirstUnlockableGroup) {
  // The carrier as a fresh start leaves it: the first tutorial enemy, a boss of planet 0.
  SaveDataGeneric<StringListPtr>(keys::kSkillsSave,
                                 std::make_shared<StringList>(StringList{skill_ids::kPlus1Modifier}));
  Win();
  w.h().RunFor(2.2f);
  const auto& group = SkillDeck::UnlockableSkills[0];
  ASSERT_EQ(group.size(), 3u);
  std::vector<std::string> saved = {skill_ids::kPlus1Modifier};
  // New skills are added behind those already owned, in the order of their group, and the owned
  // one is kept.
  saved.insert(saved.end(), group.begin(), group.end());
  EXPECT_EQ(StoredSkills(), saved);

  WinStatsIncrease& s = w.Screen();
  Proceed();  // the level-up
  EXPECT_EQ(Text(s.StatNamesText), "LEVEL\nATTACK\nDEFENSE\n\nMAX HP");
  // Each tap shows one skill, in the order of the group, so three skills take three taps after the
  // level-up screen.
  for (const std::string& id : group) {
    Proceed();
    auto skill = FindSkillAsset(id);
    ASSERT_TRUE(skill);
    // The skill box takes the place of the title, the stats and the bar; if one of them stayed
    // active it would be drawn together with the box.
    EXPECT_TRUE(s.SkillBox->activeInHierarchy());
    EXPECT_FALSE(s.VictoryBlock->activeSelf());
    EXPECT_FALSE(s.StatBlocks->activeSelf());
    EXPECT_FALSE(s.EXPBar->activeSelf());
    EXPECT_EQ(s.SkillArt->sprite, skill->Artwork) << id;
    // The texts are found by position: the first child of the box holds the description and the
    // first child of the art holds the mana cost. Reordering those children breaks the screen.
    EXPECT_EQ(s.SkillBox->transform().GetChild(0)->gameObject().GetComponent<eng::Text>()->text, skill->Description);
    EXPECT_EQ(s.SkillArt->transform().GetChild(0)->gameObject().GetComponent<eng::Text>()->text,
              std::to_string(skill->ManaCost));
  }
  // A skill leaves the list when it is shown. The empty list is what makes the next tap go on to
  // the map.
  EXPECT_TRUE(s.newSkills.empty());
  Proceed();
  EXPECT_TRUE(w.h().LogHas("[SceneLoader] There is no scene named \"MapScene\""));
}

TEST_F(Victory, WhichSkillsAVictoryGrants) {
  struct Case {
    bool boss;
    int planet, node;
    std::vector<std::string> ids;
  };
  // In the table a boss takes its group by planet number, while an ordinary enemy has one only on
  // planet 0, chosen by the node.
  const auto& U = SkillDeck::UnlockableSkills;
  const auto& T = SkillDeck::TutorialSkills;
  const Case cases[] = {
      {true, 0, 3, U[0]},   {true, 3, 2, U[3]}, {true, 8, 0, U[8]},
      {true, 9, 0, {}},     // the Sun's boss grants nothing
      {false, 0, 0, T[0]},  {false, 0, 1, T[1]},
      {false, 0, 5, {}},    // the tutorial planet's later nodes have no group
      {false, 4, 0, {}},
  };
  for (const Case& c : cases) {
    SaveDataGeneric<StringListPtr>(keys::kSkillsSave).SetValue(std::make_shared<StringList>());
    SaveDataGeneric<int32_t>(keys::kPlanetNumber).SetValue(c.planet);
    SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(c.node);
    w.Carrier().isBoss = c.boss;
    w.Carrier().enemyExp = 0;
    WinStatsIncrease::GainExp().Kill();
    const std::string at = std::string(c.boss ? "boss" : "enemy") + " of planet " + std::to_string(c.planet) +
                           " at node " + std::to_string(c.node);
    EXPECT_EQ(StoredSkills(), c.ids) << at;
    EXPECT_EQ(w.Screen().newSkills.size(), c.ids.size()) << at;
  }
}

TEST_F(Victory, WithoutALevelOrASkillTheFirstTapGoesToTheMap) {
  // A bare map scene is registered here so that the scene change really happens and can be
  // checked, where other tests only look for the log message.
  eng::Engine::RegisterScene(scenes::kMap, [] { BuildServices(); });
  // Five of the 18 points needed bring no level, and an ordinary enemy of planet 3 brings no
  // skill, so both extra screens must be skipped.
  Ordinary(5);
  Win();
  w.h().RunFor(2.2f);
  EXPECT_EQ(w.Level(), 0);
  Proceed();
  EXPECT_FALSE(g_battle.winOverlay->activeSelf());
  EXPECT_FALSE(g_battle.loseOverlay->activeSelf());
  EXPECT_EQ(SoundCount(music::kMapTheme), 1);
  // The scene change needs some frames after the tap before the new scene is the active one.
  w.h().Step(3);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scenes::kMap);
  EXPECT_EQ(w.Record().currentExp, 5) << "the record came along";
}

TEST_F(Victory, TheDefeatScreenLeadsBackToTheMap) {
  eng::Engine::RegisterScene(scenes::kMap, [] { BuildServices(); });
  w.Record().SaveCheckpoint();
  g_battle.loseOverlay->GetComponent<eng::UIGroup>()->Show(true);
  // The defeat is booked before the button is tapped; the button itself only closes the overlay
  // and loads the map.
  w.Record().UpdatePlayerInfoLoss();
  w.h().Tap("DefeatContinueButton");
  EXPECT_FALSE(g_battle.loseOverlay->activeSelf());
  w.h().Step(3);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scenes::kMap);
}

}  // namespace
}  // namespace ember::progress_test
