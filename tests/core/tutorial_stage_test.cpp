// The saved tutorial stage and how it advances.
#include <gtest/gtest.h>

#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "support/harness.h"

using namespace ember;
using eng::services::AnalyticsService;

namespace {

// Drives the tutorial's stored stage through its transitions and checks the traces a move leaves:
// the stage read back, the step numbers sent to analytics and the lines in the log. The fixture
// starts a SaveManager inside a harness and puts an in-memory sink behind the analytics service,
// so both stand before a test calls TutorialProgress. Advance takes a flag that has to fit the
// current stage: true moves on from a map stage, false from the other stages, and true anywhere
// else leaves the stage as it was.
class TutorialStageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
    reports = AnalyticsService::UseMemorySink();
  }
  std::vector<int32_t> Steps() const {
    std::vector<int32_t> out;
    for (auto& r : reports->reports)
      if (r.kind == "tutorialStep") out.push_back(r.number);
    return out;
  }
  eng::test::Harness h;
  std::shared_ptr<AnalyticsService::MemorySink> reports;
};

// FIGHT1 leads straight to FINISHED, so a walk from START never meets the MAP stages; those follow
// one another from a stored MAP1. FINISHED leads to itself, which gives a further advance
// somewhere to go.
TEST_F(TutorialStageTest, NextStage) {
  using S = TutorialStage;
  const std::pair<S, S> cases[] = {
      {S::START, S::FIGHT1}, {S::FIGHT1, S::FINISHED}, {S::MAP1, S::FIGHT2},     {S::FIGHT2, S::MAP2},
      {S::MAP2, S::FIGHT3},  {S::FIGHT3, S::FINISHED}, {S::FINISHED, S::FINISHED},
  };
  for (auto [from, to] : cases) EXPECT_EQ(TutorialStageExtensions::Next(from), to) << TutorialStageName(from);
}

TEST_F(TutorialStageTest, AFreshStoreReadsStartWithoutGainingTheKey) {
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData(keys::kTutorialProgress)));
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::START);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData(keys::kTutorialProgress)))
      << "a read stores nothing; the first advance does";
  SaveManager::WipeFile();  // progress deleted: back to the start
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::START);
}

TEST_F(TutorialStageTest, TheStagesANewPlayerGoesThrough) {
  TutorialProgress::Advance(false);  // start control at START
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  TutorialProgress::Advance(true);  // entering a battle from the map changes nothing here
  TutorialProgress::Advance(false);  // the tutorial battle is won
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  TutorialProgress::Advance(true);
  TutorialProgress::Advance(false);  // every later win reports the finished step again
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);

  // The two refused Advance(true) calls send no step. FIGHT1 reports 0, and FINISHED reports -2
  // once for each of the two advances into it.
  EXPECT_EQ(Steps(), (std::vector<int32_t>{0, -2, -2}));
  EXPECT_EQ(h.LogCount("[TutorialProgress] Advanced: FIGHT1"), 1);
  EXPECT_EQ(h.LogCount("[TutorialProgress] Advanced: FINISHED"), 2);
  EXPECT_EQ(h.LogCount("[TutorialProgress] Did not advance; progress already recorded"), 2);
}

TEST_F(TutorialStageTest, FromAStoredMapStageTheMapAndFightsAlternate) {
  TutorialProgress::SetStage(TutorialStage::MAP1);
  TutorialProgress::Advance(true);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT2);
  EXPECT_TRUE(h.LogHas("[TutorialProgress] Advanced: FIGHT2"));
  TutorialProgress::Advance(true);  // FIGHT2 is not a map stage
  TutorialProgress::Advance(false);
  TutorialProgress::Advance(true);
  TutorialProgress::Advance(false);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED);
  // Setting MAP1 directly reports nothing, so the list begins with 2 for FIGHT2. The refused call
  // at FIGHT2 adds nothing either: 3 is MAP2 and 4 is FIGHT3.
  EXPECT_EQ(Steps(), (std::vector<int32_t>{2, 3, 4, -2}));
}

TEST_F(TutorialStageTest, AStoredIntegerIsAStageAndAnythingElseFails) {
  SaveManager::SetData(keys::kTutorialProgress, int32_t{1});
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::MAP1);
  // The store keeps a value's type, so a bool is not taken for the number 1 and does not read as
  // MAP1.
  SaveManager::SetData(keys::kTutorialProgress, true);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::START) << "a stage that cannot be read is the first one";
  EXPECT_TRUE(eng::Log::Contains("TutorialProgress is saved as a type System.Boolean"));
}

}  // namespace
