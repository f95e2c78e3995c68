// The tutorial battle as the game builds it, played by the bot through every
// hint of data/tutorial.json, and loaded a second time in the same run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/skills/skill_card.h"
#include "battle/skills/skill_zone.h"

#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/tutorial_stage.h"
#include "devtools/autoplay/autoplayer.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/analytics_service.h"
#include "support/game_options.h"
#include "support/harness.h"
#include "tutorial/hint_manager.h"
#include "tutorial/tutorial_data.h"

namespace {

using namespace ember;

eng::test::Harness::Options BotOptions() { return ember::test::GameOptions(); }

// The script's and the display's lines, in order.
struct ScriptLog {
  std::vector<std::string> lines;
  std::vector<std::string> dataErrors;
  int id = 0;
  ScriptLog() {
    id = eng::Log::AddListener([this](const eng::LogLine& l) {
      if (l.text.rfind("Processing hint: ", 0) == 0 || l.text.rfind("[HintDisplay] Pausing", 0) == 0 ||
          l.text.rfind("Finishing event ", 0) == 0 || l.text == "SKIPPING HINT")
        lines.push_back(l.text);
      if (l.text.find("tutorial.json") != std::string::npos) dataErrors.push_back(l.text);
    });
  }
  ~ScriptLog() { eng::Log::RemoveListener(id); }
};

// What one run of the script must log: each section's name, a pause per hint
// shown, and the section's end.
std::vector<std::string> ExpectedRun(const tutorial::TutorialData& data) {
  std::vector<std::string> out;
  for (const auto& s : data.battle) {
    out.push_back("Processing hint: " + s.name);
    size_t shown = s.kind == tutorial::SectionKind::Tap ? 1 : s.hints.size();
    for (size_t i = 0; i < shown; ++i) out.push_back("[HintDisplay] Pausing game");
    if (s.kind != tutorial::SectionKind::Tap) out.push_back("Finishing event Step" + s.name);
  }
  return out;
}

// One tutorial battle: the bot plays, and taps through the victory screen
// as a player would, until the script's last section ends and the map, where
// the victory leads, has opened.
bool PlayTutorialBattle(eng::test::Harness& h, ScriptLog& log) {
  h.Load(scenes::kTutorial);
  eng::Engine::Get().Build([] { eng::GameObject::Create("Bot")->AddComponent<Autoplayer>(); });
  const size_t before = log.lines.size();
  auto done = [&] {
    for (size_t i = before; i < log.lines.size(); ++i)
      if (log.lines[i] == "Finishing event StepVictory") return true;
    return false;
  };
  float nextTap = 0;
  const bool ended = h.RunUntil(
      [&] {
        if (eng::GameObject* proceed = eng::Engine::Get().Find("ProceedButton");
            proceed && eng::Time::unscaledTime() > nextTap) {
          h.Tap(*proceed);
          nextTap = eng::Time::unscaledTime() + 1;
        }
        return done();
      },
      600);
  return ended && h.RunUntil([] { return eng::Engine::Get().activeScene().name() == scenes::kMap; }, 10);
}

TEST(TutorialBattle, TheBotPlaysThroughEveryHintInOrderAndASecondLoadRunsTheSameScript) {
  eng::test::Harness h(BotOptions());
  std::vector<BattleSummary> results;
  Autoplayer::SetReporter([&](const BattleSummary& s) { results.push_back(s); });
  ScriptLog log;
  ASSERT_TRUE(PlayTutorialBattle(h, log)) << "the first run of the script did not finish";
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  // The victory screen and the script's end both lead there: one load.
  EXPECT_EQ(h.LogCount("[SceneLoader] Requesting scene: MapScene"), 1);
  // The victory gave the player new skills, which change the skill hand the
  // hints speak of; with the starting skills again the deal is the same.
  SaveManager::RemoveData(keys::kSkillsSave);
  ASSERT_TRUE(PlayTutorialBattle(h, log)) << "the second run of the script did not finish";

  std::vector<std::string> expected = ExpectedRun(tutorial::LoadTutorialData());
  std::vector<std::string> twice = expected;
  twice.insert(twice.end(), expected.begin(), expected.end());
  EXPECT_EQ(log.lines, twice);
  EXPECT_TRUE(log.dataErrors.empty()) << log.dataErrors.front();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].victory);
  EXPECT_TRUE(results[1].victory);
  EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

TEST(TutorialBattle, EachSectionEndsOnceAndEachHintIsReportedUnderItsOwnLocation) {
  eng::test::Harness h(ember::test::GameOptions({false, true, true}));
  auto sink = eng::services::AnalyticsService::UseMemorySink();
  ScriptLog log;
  ASSERT_TRUE(PlayTutorialBattle(h, log));
  const tutorial::TutorialData& data = tutorial::LoadTutorialData();
  std::map<int32_t, size_t> steps;
  std::map<std::string, int> starts, ends;
  for (const auto& r : sink->reports) {
    if (r.kind == "tutorialStep") ++steps[r.number];
    if (r.kind == "progressionStart") ++starts[r.progression.sourceLocation];
    if (r.kind == "progressionEnd") ++ends[r.progression.sourceLocation];
  }
  // 1: a section starts, 2: it ends; the tap step's end was once reported again.
  EXPECT_EQ(steps[1], data.battle.size());
  EXPECT_EQ(steps[2], data.battle.size());
  std::map<std::string, int> expected;
  for (const auto& section : data.battle)
    for (const auto& hint : section.hints) expected["tutorial hint " + hint.id] = 1;
  EXPECT_EQ(starts, expected);
  EXPECT_EQ(ends, expected);
}

// The current hint of the scene's lists, shown on screen, or null.
const HintManager::Hint* ShownHint() {
  for (HintManager* m : eng::FindObjectsOfType<HintManager>())
    if (const HintManager::Hint* hint = m->CurrentHint(); hint && m->Display() && m->Display()->Visible()) return hint;
  return nullptr;
}

TEST(TutorialBattle, ATapOnTheHighlightedGemGoesOnToTheNextHintWithoutSelectingTheCard) {
  eng::test::Harness h(BotOptions());
  h.Load(scenes::kTutorial);
  eng::GameObject* bot = nullptr;
  eng::Engine::Get().Build([&] { bot = eng::GameObject::Create("Bot"); bot->AddComponent<Autoplayer>(); });
  ASSERT_TRUE(h.RunUntil(
      [] { return ShownHint() && ShownHint()->Type == HintManager::HintType::SkillManaCost; }, 300));
  eng::Destroy(bot);  // from here on, a player's finger
  h.Step();
  const HintManager::Hint* gem = ShownHint();
  ASSERT_TRUE(gem && gem->Image && gem->SkillCardZone);
  SkillCardZone* zone = gem->SkillCardZone.get();
  SkillCard* card = zone->CardList().at(size_t(gem->CardIndex));
  h.Tap(gem->Image->gameObject());
  // The next hint asks for that very card: it must stay up until it is tapped.
  for (int frame = 0; frame < 30; ++frame) {
    h.Step();
    const HintManager::Hint* next = ShownHint();
    ASSERT_TRUE(next) << "no hint shown " << frame << " frames after the tap";
    EXPECT_EQ(next->Type, HintManager::HintType::SkillCard);
  }
  EXPECT_FALSE(zone->IsInSelected(card));
  h.Tap(card->gameObject());
  h.Step(2);
  EXPECT_TRUE(zone->IsInSelected(card));
  EXPECT_TRUE(!ShownHint() || ShownHint()->Type != HintManager::HintType::SkillCard);
}

}  // namespace
