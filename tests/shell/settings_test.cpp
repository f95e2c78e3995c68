// The settings panel: the pause, the comet pop-up, the credits and deleting
// all progress.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/record/player_info.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "engine/input_driver.h"
#include "engine/resources.h"
#include "shell/credits_text.h"
#include "shell/settings_panel.h"
#include "shell/shell_fixture.h"

namespace ember {
namespace {

// With a null parent the group stands outside the settings panel, as the comet pop-up does.
eng::UIGroup* Group(const std::string& name, eng::Transform* parent) {
  return eng::GameObject::CreateUI(name, parent)->AddComponent<eng::UIGroup>();
}

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest() {
    // The map and the combat scene share this builder, so a difference in behaviour between them
    // comes from the scene's name. Each load sets `panel` and `creditsText` again; a pointer
    // copied before a load must not be used after it.
    auto build = [this] {
      auto* panelObject = eng::GameObject::CreateUI("SettingsPanel");
      panelObject->AddComponent<eng::UIGroup>();
      panel = panelObject->AddComponent<SettingsPanel>();
      panel->ConfirmationPanel = Group("Confirmation", &panelObject->transform());
      panel->ManualPanel = Group("Manual", &panelObject->transform());
      eng::UIGroup* credits = Group("Credits", &panelObject->transform());
      panel->CreditsPanel = credits;
      auto* text = eng::GameObject::CreateUI("CreditsText", &credits->transform());
      text->AddComponent<eng::Text>();
      creditsText = text->AddComponent<CreditsText>();
      creditsText->scrollScalar = 100;
      panel->CometPopup = Group("CometPopup", nullptr);
    };
    test::RegisterStandIn(scenes::kMap, build);
    test::RegisterStandIn(scenes::kCombat, build);
    test::RegisterStandIn(scenes::kTitle);
    eng::Resources::Get().AddText("EmberlodeCredits", "Made by us");
  }
  // A panel is shown or hidden through its UIGroup while its object stays active. All three values
  // must agree, so a group that is invisible but still blocks touches is neither Shown nor Hidden,
  // and a null reference is neither as well.
  bool Shown(const eng::Ref<eng::UIGroup>& g) { return g && g->alpha == 1 && g->interactable && g->blocksRaycasts; }
  bool Hidden(const eng::Ref<eng::UIGroup>& g) { return g && g->alpha == 0 && !g->interactable && !g->blocksRaycasts; }
  void Open(const std::string& scene) {
    h.Load(scene);
    h.Step();
  }

  eng::test::Harness h;
  SettingsPanel* panel = nullptr;
  CreditsText* creditsText = nullptr;
};

TEST_F(SettingsTest, OpenPanelHoldsTheGameUntilClosedOrTheSceneChanges) {
  Open(scenes::kCombat);
  EXPECT_FALSE(panel->IsOpen());
  panel->OpenSettings();
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  const float before = eng::Time::time();
  // The harness still steps 60 frames, but each one is scaled by 0 and adds nothing to game time,
  // so the comparison can be exact.
  h.RunFor(1);
  EXPECT_EQ(eng::Time::time(), before) << "game time stands still";
  panel->CloseSettings();
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  panel->OpenSettings();
  // The panel is left open on purpose. The scale is back at 1 as soon as the request returns,
  // before any frame runs, so the next scene does not begin frozen.
  SceneLoader::LoadScene(scenes::kMap);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  h.RunFor(1);
  EXPECT_EQ(test::ActiveScene(), scenes::kMap);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(SettingsTest, TheCometPopupShowsOnTheFirstMapVisitOnly) {
  // Elsewhere it shows at creation, but the first map visit is still to come.
  Open(scenes::kCombat);
  EXPECT_TRUE(Shown(panel->CometPopup));
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kFirstComet).Value());

  Open(scenes::kMap);
  EXPECT_TRUE(Shown(panel->CometPopup));
  // The flag is already false while the pop-up is still open: the visit itself uses it up, not the
  // closing.
  EXPECT_FALSE(SaveDataGeneric<bool>(keys::kFirstComet).Value());
  panel->CloseCometPopup();
  EXPECT_TRUE(Hidden(panel->CometPopup));

  // A restart resets the state in memory and keeps the data folder, so only the saved flag can
  // hide the pop-up now.
  h.Restart();
  Open(scenes::kMap);
  EXPECT_TRUE(Hidden(panel->CometPopup));
  panel->OpenCometPopup();
  EXPECT_TRUE(Shown(panel->CometPopup)) << "the panel can still show it on request";
}

TEST_F(SettingsTest, CreditsScrollWhileTheGameIsPausedAndHoldStillUnderAFinger) {
  Open(scenes::kCombat);
  panel->OpenSettings();
  panel->OpenCredits();
  EXPECT_TRUE(Shown(panel->CreditsPanel));
  EXPECT_EQ(creditsText->GetComponent<eng::Text>()->text, "Made by us");
  // The time scale is 0 here, so the scroll has to run on unscaled time: 100 units a second for
  // one second is about 100. The tolerance of 5 equals three frames of 100 / 60 units each.
  h.RunFor(1);
  const float risen = creditsText->transform().localPosition().y;
  EXPECT_NEAR(risen, 100, 5);

  const eng::Vec2 somewhere{500, 500};
  eng::InputDriver::TouchDown(somewhere);
  h.RunFor(0.5f);
  // Exact equality means that not even the first frame under the finger moves the text. After the
  // release it goes on from this height.
  EXPECT_EQ(creditsText->transform().localPosition().y, risen);
  eng::InputDriver::TouchUp(somewhere);
  h.RunFor(0.5f);
  EXPECT_GT(creditsText->transform().localPosition().y, risen);

  panel->CloseCredits();
  EXPECT_TRUE(Hidden(panel->CreditsPanel));
  EXPECT_EQ(creditsText->transform().localPosition().y, 0.0f);
  // At 100 units a second a scroll still running would rise by about 50 in this time, so staying
  // at 0 shows that closing stops it as well as rewinding it.
  h.RunFor(0.5f);
  EXPECT_EQ(creditsText->transform().localPosition().y, 0.0f);
}

TEST_F(SettingsTest, DeletingProgressLeavesOnlyTheFreshRecordAndReturnsToTheTitle) {
  Open(scenes::kMap);
  PlayerInfo* record = PlayerInfo::Instance();
  ASSERT_NE(record, nullptr);
  record->EnsureLoaded();
  // The starting values are taken from initData, so the checks below follow it if the starting
  // stats change.
  const std::vector<int32_t> start = PlayerInfo::initData();
  // A player well into the game.
  SaveManager::SetData(keys::kGdpr, true);
  TutorialProgress::SetStage(TutorialStage::FINISHED);
  SaveManager::SetData(keys::kPlanetNumber, int32_t(4));
  SaveManager::SetData(keys::kMusicVolume, 0.2f);
  record->attackStat = 9;
  // Two saves make the stack deeper than a fresh one, so the count of 1 after the deletion shows
  // that it was rebuilt.
  record->SaveCheckpoint();
  record->SaveCheckpoint();

  panel->OpenSettings();
  panel->ButtonTryDelete();
  EXPECT_TRUE(Shown(panel->ConfirmationPanel));
  panel->ButtonCancelDelete();
  EXPECT_TRUE(Hidden(panel->ConfirmationPanel));
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FINISHED) << "cancelling keeps everything";

  panel->ButtonTryDelete();
  panel->ButtonConfirmDelete();
  EXPECT_TRUE(Hidden(panel->ConfirmationPanel));
  std::vector<std::string> keys = SaveManager::Keys();
  // The whole list is compared, so a leftover key fails as surely as a missing one. The expected
  // names must stand in the sorted order of their string values, also when a key is added.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{keys::kSaveDataRefresh, keys::kCheckpointSaves, keys::kCurrentInfoSave,
                                            keys::kInitialStatsSave}));
  IntArrayPtr current = SaveDataGeneric<IntArrayPtr>(keys::kCurrentInfoSave).Value();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(std::vector<int32_t>(current->begin(), current->end()), start);
  // The record in memory is put back along with the store; otherwise the 9 set above would remain
  // and could be saved again.
  EXPECT_EQ(record->attackStat, start[0]);
  EXPECT_EQ(record->CheckpointSaves()->Count(), 1);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);

  h.RunFor(1);
  EXPECT_EQ(test::ActiveScene(), scenes::kTitle);
  // The key of the stage was deleted with the rest, and a missing stage reads as START.
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::START);
  // The title's store copy finds the store past its first-run wipe: the
  // fresh record stays.
  EXPECT_NE(SaveDataGeneric<CheckpointStackPtr>(keys::kCheckpointSaves).Value(), nullptr);
  EXPECT_NE(SaveDataGeneric<IntArrayPtr>(keys::kCurrentInfoSave).Value(), nullptr);

  // What the player does from here is not wiped by the next start.
  SaveManager::SetData(keys::kGdpr, true);
  h.Restart();
  h.Load(scenes::kTitle);
  h.Step();
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kGdpr).Value());
}

}  // namespace
}  // namespace ember
