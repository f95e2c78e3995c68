// Reports to the analytics service: direct reports, event assets and the
// session reports, and what the stand-in service writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "engine/paths.h"
#include "support/harness.h"

using namespace ember;
using eng::services::AnalyticsParams;
using eng::services::AnalyticsReport;
using eng::services::AnalyticsService;
using eng::services::AnalyticsValue;

namespace {

// Keeps only the keys, in their stored order, so a test can check which parameters were sent and
// in what sequence without spelling out the values.
std::vector<std::string> Names(const AnalyticsParams& p) {
  std::vector<std::string> out;
  for (auto& [k, v] : p) out.push_back(k);
  return out;
}

// Returns the first parameter with this key. The value must be held as a double: std::get throws
// for another type, so an int32 that crept in fails the test too. A missing key records a failure
// but lets the test go on with -1, which no length expected here comes near.
double Double(const AnalyticsReport& r, const std::string& key) {
  for (auto& [k, v] : r.params)
    if (k == key) return std::get<double>(v);
  ADD_FAILURE() << r.name << " has no " << key;
  return -1;
}

// The harness is a member, so the app is already set up when SetUp swaps in the memory sink. From
// then on reports collect in `sink->reports`, and the tests read them there in sending order.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { sink = AnalyticsService::UseMemorySink(); }
  const std::vector<AnalyticsReport>& Reports() const { return sink->reports; }
  std::vector<std::string> ReportNames() const {
    std::vector<std::string> out;
    for (auto& r : sink->reports) out.push_back(r.name);
    return out;
  }
  // The manager keeps a pointer to the caller's variable, so `level` must outlive the manager's
  // use of it. Adding the first manager also sends a SessionStart, which tests have to expect or
  // clear away.
  AnalyticsManager* AddManager(intVar* level) {
    AnalyticsManager* m = nullptr;
    h.Build([&] {
      m = eng::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
      m->playerLevel = level;
    });
    return m;
  }
  eng::test::Harness h;
  std::shared_ptr<AnalyticsService::MemorySink> sink;
};

TEST_F(AnalyticsTest, CombatReportsCarryTheEighteenParametersInOrder) {
  intVar level("playerLevel", 7);
  AddManager(&level);
  // Drops the SessionStart that came with the manager, leaving just the combat reports to compare.
  sink->reports.clear();
  // The stats are read by position: 12 becomes PlayerAttack, 150 PlayerEXP and 60
  // PlayerEXPToNextLevel. The 99, the 0 and the 20 match no expected parameter, so a shifted index
  // would show up. PlayerLevel is not in the array; its 7 comes from the manager's variable.
  const StatArray player{12, 8, 30, 40, 2, 5, 99, 150, 60, 0, 20};
  EnemyReport enemy;
  enemy.enemyLevel = 6;
  enemy.enemyExp = 45;
  enemy.isBoss = 1;
  enemy.enemyAttack = 9;
  enemy.enemyDefense = 4;
  enemy.enemyHealth = 33;
  enemy.enemyMana = 2;
  enemy.enemyIndex = 17;
  enemy.zoneNum = 3;
  AnalyticsManager::CombatStart(player, enemy);
  AnalyticsManager::CombatWin(player, enemy);
  AnalyticsManager::CombatLoss(player, enemy);
  ASSERT_EQ(ReportNames(), (std::vector<std::string>{"CombatStart", "CombatWin", "CombatLoss"}));

  // AnalyticsParams compares as a sequence of pairs, so a changed order, a renamed key or a
  // different number type fails just as a wrong value does.
  const AnalyticsParams expected = {
      {"PlayerLevel", 7},   {"PlayerEXP", 150},   {"PlayerEXPToNextLevel", 60}, {"PlayerAttack", 12},
      {"PlayerDefense", 8}, {"PlayerHealth", 30}, {"PlayerMaxHealth", 40},      {"PlayerMana", 2},
      {"PlayerMaxMana", 5}, {"EnemyLevel", 6},    {"EnemyEXP", 45},             {"EnemyIsBoss", 1},
      {"EnemyAttack", 9},   {"EnemyDefense", 4},  {"EnemyHealth", 33},          {"EnemyMana", 2},
      {"EnemyIndex", 17},   {"EnemyZoneNumber", 3},
  };
  for (auto& r : Reports()) {
    EXPECT_EQ(r.kind, "custom");
    EXPECT_EQ(r.params, expected) << r.name;
  }
}

// The second manager does not survive beside the first and sends no second SessionStart, yet its
// level variable replaces the old one: PlayerLevel reads 4, not 1. Code that drops the duplicate
// must hand over the variable first.
TEST_F(AnalyticsTest, ALaterManagerKeepsTheSessionButBringsItsLevelVariable) {
  intVar first("playerLevel", 1), second("playerLevel", 4);
  AddManager(&first);
  h.RunFor(3);
  AddManager(&second);
  h.Step();
  EXPECT_EQ(eng::FindObjectsOfType<AnalyticsManager>(true).size(), 1u);
  EXPECT_EQ(ReportNames(), std::vector<std::string>{"SessionStart"});
  auto params = AnalyticsManager::CharacterStatsParams(StatArray{}, EnemyReport{});
  EXPECT_EQ(params[0], (std::pair<std::string, AnalyticsValue>{"PlayerLevel", 4}));

  h.PauseApp();
  // Three seconds plus two frames is about 3.03. Had the second manager restarted the clock, only
  // the last few frames would be counted.
  EXPECT_NEAR(Double(Reports().back(), "SessionLengthTotal"), 3.0 + 2 * h.frame(), 0.02) << "not restarted";
}

// The total keeps running while the app is paused, whereas the length since the pause counts from
// the latest resume. Here that gives 10, then 30 away, then 5 more: the second pause reports 5
// since the resume and 10 + 30 + 5 = 45 in total. The closing pause and resume happen with no time
// between them, so the quit reports 0 and still 45.
TEST_F(AnalyticsTest, SessionReportsMeasureRealTime) {
  intVar level;
  AddManager(&level);
  h.RunFor(10);
  h.PauseApp();
  h.RunFor(30);
  h.ResumeApp();
  h.RunFor(5);
  h.PauseApp();
  h.ResumeApp();
  h.Quit();
  ASSERT_EQ(ReportNames(), (std::vector<std::string>{"SessionStart", "SessionPause", "SessionResume", "SessionPause",
                                                     "SessionResume", "SessionEnd"}));
  const auto& r = Reports();
  EXPECT_TRUE(r[0].params.empty());
  EXPECT_NEAR(Double(r[1], "SessionLengthSincePause"), 10, 0.02);
  EXPECT_NEAR(Double(r[1], "SessionLengthTotal"), 10, 0.02);
  EXPECT_NEAR(Double(r[2], "PauseLength"), 30, 0.02);
  EXPECT_NEAR(Double(r[3], "SessionLengthSincePause"), 5, 0.02);
  EXPECT_NEAR(Double(r[3], "SessionLengthTotal"), 45, 0.02);
  EXPECT_NEAR(Double(r[4], "PauseLength"), 0, 0.001);
  EXPECT_NEAR(Double(r[5], "SessionLengthSincePause"), 0, 0.001);
  EXPECT_NEAR(Double(r[5], "SessionLengthTotal"), 45, 0.02);
  EXPECT_GT(r[5].time, r[0].time);
}

// Predetermined parameters come first, then the invocation's own in the order they were added.
// Only int32, int64, double and string values get through: the bool, the float, the enum and the
// map are left out without failing the event, so eight of the twelve values are reported.
TEST_F(AnalyticsTest, AParameterEventSendsItsPredeterminedThenTheReportableParameters) {
  intVar round("Round number", 3);
  stringVar skill("Skill name", "Plus1");
  // 2^40 does not fit in 32 bits, so a narrowing anywhere on the way would change the value.
  longVar big("Big", int64_t{1} << 40);
  doubleVar ratio("Ratio", 0.25);
  ParameterEvent e("SkillCardUsed");
  // Each entry has a type tag and four pointers, in the order int, double, long, string. The tag
  // says which pointer is read, so that one must be set; the others may stay null.
  e.predeterminedParamaters = {{parmType::type_int, &round, nullptr, nullptr, nullptr},
                               {parmType::type_string, nullptr, nullptr, nullptr, &skill},
                               {parmType::type_long, nullptr, nullptr, &big, nullptr},
                               {parmType::type_double, nullptr, &ratio, nullptr, nullptr}};
  ParamMap p;
  p.Add("Player level", int32_t{5});
  p.Add("Did the player just win?", true);
  p.Add("Session length (total)", 12.5f);
  p.Add("Stage", BoxedEnum{"TutorialStage", 0});
  p.Add("Spent", StringIntMap{{"mana", 2}});
  p.Add("Duration", int64_t{9});
  p.Add("Share", 0.5);
  p.Add("Name", std::string("Ann"));
  e.Invoke(p);
  // With nothing passed in, the predetermined parameters alone still make a report.
  e.Invoke(ParamMap{});
  ASSERT_EQ(Reports().size(), 2u);
  EXPECT_EQ(Reports()[0].name, "SkillCardUsed");
  EXPECT_EQ(Reports()[0].params, (AnalyticsParams{{"Round number", 3},
                                                  {"Skill name", std::string("Plus1")},
                                                  {"Big", int64_t{1} << 40},
                                                  {"Ratio", 0.25},
                                                  {"Player level", 5},
                                                  {"Duration", int64_t{9}},
                                                  {"Share", 0.5},
                                                  {"Name", std::string("Ann")}}));
  EXPECT_EQ(Names(Reports()[1].params), (std::vector<std::string>{"Round number", "Skill name", "Big", "Ratio"}));
}

// Unlike a type that cannot be reported, which is skipped, a null stops the whole event, including
// the valid "Enemy level" before it. The first call has its null in the map; the second passes an
// empty map, so its failure can only come from the predetermined entry whose pointer is null.
TEST_F(AnalyticsTest, ANullParameterFailsTheInvocationAndNothingIsSent) {
  ParameterEvent e("LossEvent");
  ParamMap p;
  p.Add("Enemy level", int32_t{2});
  p.Add("Player level", std::monostate{});
  EXPECT_THROW(e.Invoke(p), std::invalid_argument);
  e.predeterminedParamaters.push_back({parmType::type_double, nullptr, nullptr, nullptr, nullptr});
  EXPECT_THROW(e.Invoke(ParamMap{}), std::invalid_argument);
  EXPECT_TRUE(Reports().empty());
}

// Keys are matched without regard to case, and an unknown one such as "Unrelated" does no harm.
// The isStart value chooses between a start and an end report.
TEST_F(AnalyticsTest, ProgressionKeysMatchInAnyLetterCase) {
  ProgressionEvent e("TutorialHints");
  ParamMap start;
  start.Add("isstart", true);
  start.Add("location", std::string("tutorial hint number 2"));
  start.Add("Unrelated", int32_t{1});
  e.Invoke(start);
  ParamMap end;
  end.Add("ISSTART", false);
  end.Add("Location", std::string("tutorial hint number 2"));
  end.Add("DuRaTiOn", int64_t{14});
  end.Add("SuccessfulCompletion", true);
  end.Add("DIFFICULTY", int32_t{3});
  end.Add("Spent", StringIntMap{{"mana", 4}});
  end.Add("earned", StringIntMap{{"exp", 10}});
  e.Invoke(end);
  e.Invoke(ParamMap{});  // no keys: a start
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0].kind, "progressionStart");
  EXPECT_EQ(Reports()[0].progression.sourceLocation, "tutorial hint number 2");
  const auto& p = Reports()[1].progression;
  EXPECT_EQ(Reports()[1].kind, "progressionEnd");
  EXPECT_EQ(Reports()[1].name, "TutorialHints");
  EXPECT_EQ(p.duration, 14);
  EXPECT_TRUE(p.successfulCompletion);
  EXPECT_EQ(p.difficulty, 3);
  EXPECT_EQ(p.spent, (std::map<std::string, int32_t>{{"mana", 4}}));
  EXPECT_EQ(p.earned, (std::map<std::string, int32_t>{{"exp", 10}}));
  EXPECT_EQ(Reports()[2].kind, "progressionStart");
}

// Values are not converted: duration has to be an int64, so an int32 14 is refused just like the
// text "14". Each map holds one key only, so most have no isStart and would count as a start, yet
// their wrong value still fails the call.
TEST_F(AnalyticsTest, AProgressionValueOfTheWrongTypeFailsAndNothingIsSent) {
  ProgressionEvent e("TutorialHints");
  const std::pair<const char*, Boxed> wrong[] = {
      {"duration", std::string("14")}, {"Duration", int32_t{14}}, {"isStart", int32_t{0}},
      {"location", 3.0},               {"spent", int32_t{2}},     {"difficulty", std::monostate{}},
  };
  for (auto& [key, value] : wrong) {
    ParamMap p;
    p.Add(key, value);
    EXPECT_THROW(e.Invoke(p), AnalyticsCastError) << key;
  }
  EXPECT_TRUE(Reports().empty());
}

// Positions are planet, ring and index. Each move reports the node and finishes with the defeated
// nodes. RingProgression is added only when the ring changes, as in 2 to 3, while BeginBossFight
// depends on arriving on ring 3, so the third move, from ring 3 to ring 3, sends it again without
// a ring report.
TEST_F(AnalyticsTest, MovingOntoTheBossRingSendsNodeRingAndBossReportsThenDefeatedNodes) {
  h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
  AnalyticsManager::MapNodeProgression({2, 1, 4}, {2, 1, 5});
  // Stored after the first move on purpose: that move reports JSON null for the list, and the
  // later ones show that the saved value is read afresh.
  SaveManager::SetData(keys::kDefeatedNodes, std::make_shared<IntList>(IntList{3, 8}));
  AnalyticsManager::MapNodeProgression({2, 2, 0}, {2, 3, 0});
  AnalyticsManager::MapNodeProgression({2, 3, 0}, {2, 3, 1});
  ASSERT_EQ(ReportNames(), (std::vector<std::string>{"NodeProgression", "DefeatedNodes", "NodeProgression",
                                                     "RingProgression", "BeginBossFight", "DefeatedNodes",
                                                     "NodeProgression", "BeginBossFight", "DefeatedNodes"}));
  const auto& r = Reports();
  EXPECT_EQ(r[1].userDataJson, "null");
  EXPECT_EQ(r[2].params, (AnalyticsParams{{"FromNodePlanet", 2},
                                          {"FromNodeRing", 2},
                                          {"FromNodeIndex", 0},
                                          {"ToNodePlanet", 2},
                                          {"ToNodeRing", 3},
                                          {"ToNodeIndex", 0}}));
  EXPECT_EQ(r[3].params, (AnalyticsParams{{"FromRing", 2}, {"ToRing", 3}}));
  EXPECT_EQ(r[4].params, (AnalyticsParams{{"PlanetNumber", 2}}));
  EXPECT_EQ(r[5].kind, "userData");
  EXPECT_EQ(r[5].userDataJson, "[3,8]");
}

// These calls are static and work with no manager in the scene. A negative tutorial step is passed
// on unchanged, and the stats go out as a plain JSON array in which position alone tells the
// values apart.
TEST_F(AnalyticsTest, TheOtherDirectReports) {
  AnalyticsManager::MapPlanetProgression(1, 2);
  AnalyticsManager::TutorialProgression(-2);
  AnalyticsManager::PlayerLevelUp(5);
  AnalyticsManager::PlayerUpdateStats({5, 3, 20, 24, 2, 3, 1, 0, 10, 0, 0});
  const auto& r = Reports();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].params, (AnalyticsParams{{"FromPlanet", 1}, {"ToPlanet", 2}}));
  EXPECT_EQ(r[1].kind, "tutorialStep");
  EXPECT_EQ(r[1].number, -2);
  EXPECT_EQ(r[2].kind, "levelUp");
  EXPECT_EQ(r[2].number, 5);
  EXPECT_EQ(r[3].name, "PlayerStats");
  EXPECT_EQ(r[3].userDataJson, "[5,3,20,24,2,3,1,0,10,0,0]");
}

// No memory sink is installed here, so the reports reach the file. Five are made, but the level-up
// falls while the service is off and is dropped rather than queued, leaving four lines.
TEST(AnalyticsServiceTest, TheAppWritesOneJsonLinePerReportToTheDataFolderUnlessTurnedOff) {
  eng::test::Harness h;
  const std::string file = eng::AppPaths::Join(h.dataDir(), "analytics.jsonl");
  // The accented letter and the quote check that text is escaped and encoded so that it parses
  // back unchanged.
  AnalyticsService::CustomEvent("CombatStart", {{"PlayerLevel", 3}, {"Big", int64_t{5}}, {"Name", std::string("é\"")}});
  AnalyticsService::ProgressionEnd("TutorialHints", {"tutorial hint number 1", 0, 12, true, {}, {}});
  AnalyticsService::UserData("DefeatedNodes", "[1,2]");
  AnalyticsService::SetEnabled(false);
  AnalyticsService::LevelUp(9);
  AnalyticsService::SetEnabled(true);
  AnalyticsService::TutorialStep(-1);

  // The file is read while the app is still running, so each line must already be written out, not
  // held in a buffer until shutdown.
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u);
  for (auto& l : lines) {
    EXPECT_TRUE(l.contains("time"));
    EXPECT_EQ(l["session"], lines[0]["session"]);
  }
  EXPECT_EQ(lines[0]["kind"], "custom");
  EXPECT_EQ(lines[0]["name"], "CombatStart");
  // Parameters are stored as a list, which keeps their order, and each names its type, because
  // JSON itself does not tell an int32 from an int64.
  EXPECT_EQ(lines[0]["params"], nlohmann::json::parse(R"([{"name":"PlayerLevel","type":"int32","value":3},
      {"name":"Big","type":"int64","value":5},{"name":"Name","type":"string","value":"é\""}])"));
  EXPECT_EQ(lines[1]["kind"], "progressionEnd");
  EXPECT_EQ(lines[1]["progression"]["duration"], 12);
  EXPECT_EQ(lines[1]["progression"]["location"], "tutorial hint number 1");
  // The user data arrives as JSON text and is embedded as a real list, not as a quoted string.
  EXPECT_EQ(lines[2]["value"], nlohmann::json::parse("[1,2]"));
  EXPECT_EQ(lines[3]["kind"], "tutorialStep");
  EXPECT_EQ(lines[3]["value"], -1);

  h.Restart();  // a new run of the app is a new session
  AnalyticsService::TutorialStep(0);
  std::ifstream again(file);
  std::string last;
  for (std::string line; std::getline(again, line);) last = line;
  EXPECT_NE(nlohmann::json::parse(last)["session"], lines[0]["session"]);
}

}  // namespace
