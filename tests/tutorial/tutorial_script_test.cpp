/*
 * Runs tutorial scripts in a small engine scene and checks section order, hint display, step
 * reports and the final jump to the map. The manager holds an ordered list of sections, while step
 * components in the scene end the section they point at, which makes the manager start the next
 * one. Progress is read mostly from log lines, so the exact log wording matters here. Starting the
 * script and changing scene need frames to be stepped, but ending a section takes effect within
 * the call.
 */
#include "tutorial/tutorial_script.h"

#include <gtest/gtest.h>

#include "core/game_names.h"
#include "core/tutorial_stage.h"
#include "engine/services/analytics_service.h"
#include "tutorial/hint_fixture.h"

namespace ember::test {
namespace {

using tutorial::EventDrivenStep;
using tutorial::HintStep;
using tutorial::TutorialListener;
using tutorial::TutorialManager;
using tutorial::TutorialObject;

// Each comparison adds 0 or 1, so this counts the reports that match both the kind and the value.
int TutorialSteps(const eng::services::AnalyticsService::MemorySink& sink, int32_t value) {
  int n = 0;
  for (const auto& r : sink.reports) n += r.kind == "tutorialStep" && r.number == value;
  return n;
}

// A script of sections, each ended by its event step (found by section name).
struct ScriptScene : HintScene {
  // Not owned: it points into the live scene, so read tutStep before stepping on to the map, which
  // replaces that scene.
  TutorialManager* manager;
  // The lambda is handed to the base constructor, before this struct's own members are
  // initialised. It therefore works on a local m, and the manager member is looked up afterwards
  // in the body.
  explicit ScriptScene(const std::vector<std::string>& sections) : HintScene([&](eng::GameObject&) {
      auto* m = eng::GameObject::Create("Script")->AddComponent<TutorialManager>();
      for (const std::string& name : sections) {
        TutorialObject* section = &TutorialObject::Named(name);
        m->_steps.push_back(section);
        eng::GameObject::Create("Step" + name)->AddComponent<EventDrivenStep>()->tutObject = section;
      }
    }) {
    manager = eng::FindObjectOfType<TutorialManager>();
    // An empty builder is enough, since the tests only check which scene is active.
    eng::Engine::RegisterScene(scenes::kMap, [] {});
  }
  void Finish(const std::string& section) { h.Get("Step" + section)->GetComponent<EventDrivenStep>()->FinishEvent(); }
  // The prefix is 17 characters long, so "Processing hint: Alpha" yields "Alpha". Names come out
  // in log order, and a section started twice would appear twice.
  std::vector<std::string> Processed() const {
    std::vector<std::string> out;
    for (const auto& l : eng::Log::Lines())
      if (l.text.rfind("Processing hint: ", 0) == 0) out.push_back(l.text.substr(17));
    return out;
  }
};

TEST(TutorialScript, RunsItsSectionsInOrderThenFinishesTheTutorialAndOpensTheMap) {
  ScriptScene s({"Alpha", "Beta", "Gamma"});
  s.h.Step();
  EXPECT_EQ(s.Processed(), std::vector<std::string>{"Alpha"});
  s.Finish("Alpha");
  s.Finish("Beta");
  EXPECT_EQ(s.Processed(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_TRUE(s.h.LogHas("Finishing event StepBeta"));
  // The counter runs one ahead of the sections ended: two are done and the third is running, so 3.
  EXPECT_EQ(s.manager->tutStep, 3);
  EXPECT_NE(TutorialProgress::Stage(), TutorialStage::FINISHED);
  s.Finish("Gamma");
  EXPECT_EQ(s.manager->tutStep, 4);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  // The stage is already FINISHED at this point; only the scene change still needs frames.
  s.h.Step(3);
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scenes::kMap);
}

TEST(TutorialScript, AnEmptyScriptFinishesOnTheFirstFrame) {
  ScriptScene s({});
  s.h.Step();
  // Same rule as with three sections, which end on 4: the count of sections plus one, here 0 + 1.
  EXPECT_EQ(s.manager->tutStep, 1);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  s.h.Step(2);  // the map replaces the scene, the manager with it
  EXPECT_EQ(eng::SceneManager::ActiveSceneName(), scenes::kMap);
}

TEST(TutorialScript, EndingASectionTwiceReportsTwiceButStartsOneNextSection) {
  ScriptScene s({"Alpha", "Beta", "Gamma"});
  // Installed before the first step so that the report of Alpha's start is captured too.
  auto sink = eng::services::AnalyticsService::UseMemorySink();
  s.h.Step();
  s.Finish("Alpha");
  s.Finish("Alpha");
  EXPECT_EQ(s.Processed(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(TutorialSteps(*sink, 2), 2);
  EXPECT_EQ(TutorialSteps(*sink, 1), 2);  // Alpha's and Beta's starts
}

TEST(TutorialScript, AHintStepShowsItsHintAtTheSectionsStartAndEndsItWhenTheDisplayHides) {
  HintScene s([](eng::GameObject& d) {
    TutorialObject* section = &TutorialObject::Named("Look");
    auto* m = eng::GameObject::Create("Script")->AddComponent<TutorialManager>();
    m->_steps = {section, &TutorialObject::Named("After")};
    auto* step = eng::GameObject::Create("StepLook")->AddComponent<HintStep>();
    step->tutorialObject = section;
    step->hintDisplay = eng::Ref<HintDisplay>(d.GetComponent<HintDisplay>());
    step->target = eng::Ref<eng::UIImage>(eng::Engine::Get().FindIncludingInactive("Picture")->GetComponent<eng::UIImage>());
    step->tutorialText = "look here";
    auto* listener = eng::GameObject::Create("Listener")->AddComponent<TutorialListener>();
    listener->listeningObject = section;
    listener->OnSectionStart.push_back([] { eng::Log::Info("listener ran"); });
  });
  s.h.Step(2);
  EXPECT_EQ(s.Text(), "look here");
  EXPECT_FALSE(s.display->CardHighlight->raycastTarget);  // taps reach the target
  EXPECT_EQ(s.h.LogCount("listener ran"), 1);
  EXPECT_FALSE(s.h.LogHas("Processing hint: After"));
  // No frame is stepped between hiding and the check, so the next section must start inside Hide
  // itself.
  s.display->Hide();
  EXPECT_TRUE(s.h.LogHas("Processing hint: After"));
}

// The sections outlive the scene; the second scene's script must run as the
// first did, with nothing left over from the first scene's step components.
TEST(TutorialScript, ASecondLoadOfTheSceneRunsTheScriptLikeTheFirst) {
  auto build = [](eng::GameObject& d) {
    TutorialObject* look = &TutorialObject::Named("Look");
    TutorialObject* wait = &TutorialObject::Named("Wait");
    auto* m = eng::GameObject::Create("Script")->AddComponent<TutorialManager>();
    m->_steps = {look, wait};
    auto* step = eng::GameObject::Create("StepLook")->AddComponent<HintStep>();
    step->tutorialObject = look;
    step->hintDisplay = eng::Ref<HintDisplay>(d.GetComponent<HintDisplay>());
    step->tutorialText = "look here";
    auto* listener = eng::GameObject::Create("Listener")->AddComponent<TutorialListener>();
    listener->listeningObject = look;
    listener->OnSectionStart.push_back([] { eng::Log::Info("listener ran"); });
    eng::GameObject::Create("StepWait")->AddComponent<EventDrivenStep>()->tutObject = wait;
  };
  HintScene second(build);
  second.h.Step(2);
  second.display->Hide();  // "Look" ends; the scene is left while "Wait" runs
  ASSERT_EQ(second.h.LogCount("Processing hint: Wait"), 1);

  // Drops the first load's lines, so that the counts of 1 below belong to the second load alone.
  eng::Log::Clear();
  // The same builder finds the same named sections again. A listener still attached from the first
  // load would push the "listener ran" count to 2.
  second.Rebuild(build);
  second.h.Step(2);
  EXPECT_EQ(second.h.LogCount("Processing hint: Look"), 1);
  EXPECT_EQ(second.h.LogCount("listener ran"), 1);
  EXPECT_EQ(second.Pauses(), 1);
  EXPECT_EQ(second.Text(), "look here");
  second.display->Hide();
  EXPECT_EQ(second.h.LogCount("Processing hint: Wait"), 1);
  // "Wait" is the last section, so ending it finishes the tutorial at once.
  second.h.Get("StepWait")->GetComponent<EventDrivenStep>()->FinishEvent();
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
}

}  // namespace
}  // namespace ember::test
