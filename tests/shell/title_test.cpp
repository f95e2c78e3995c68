// Consent and the start control of the title screen.
#include <gtest/gtest.h>

#include "battle/setup/enemy_info.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/tutorial_stage.h"
#include "shell/gdpr_controller.h"
#include "shell/title_scene_switch.h"
#include "shell/shell_fixture.h"

namespace ember {
namespace {

class TitleTest : public ::testing::Test {
 protected:
  TitleTest() {
    test::RegisterStandIn(scenes::kTutorial);
    test::RegisterStandIn(scenes::kMap);
    test::RegisterStandIn("ShellTitle", [this] {
      auto* start = eng::GameObject::CreateUI("StartGameText");
      sceneSwitch = start->AddComponent<TitleSceneSwitch>();
      auto* settings = eng::GameObject::CreateUI("SettingsButton");
      auto* panel = eng::GameObject::CreateUI("GDPRPanel");
      // The panel begins hidden, so a test that finds it active knows that the consent controller
      // opened it.
      panel->SetActive(false);
      consent = eng::GameObject::Create("Consent")->AddComponent<GDPRController>();
      consent->startGameText = start;
      consent->settingsButton = settings;
      consent->GDPRpanel = panel;
    });
  }
  void Open() {
    h.Load("ShellTitle");
    h.Step();
  }
  // The search includes inactive objects, and the answer also depends on their parents: an object
  // under a hidden parent counts as not active, and so does a name that does not exist.
  bool Active(const std::string& name) {
    eng::GameObject* go = h.engine().FindIncludingInactive(name);
    return go && go->activeInHierarchy();
  }
  // Starts the game and lets the loading screen run.
  void Start() {
    // Calls the component directly instead of tapping, so it works even while the start control is
    // hidden. The switch only requests the scene; the second of frames after it completes the
    // load.
    sceneSwitch->SwitchScene();
    h.RunFor(1);
  }

  eng::test::Harness h;
  TitleSceneSwitch* sceneSwitch = nullptr;
  GDPRController* consent = nullptr;
};

TEST_F(TitleTest, AFirstStartAsksForConsentAndTheStartControlWaitsForIt) {
  Open();
  EXPECT_TRUE(Active("GDPRPanel"));
  EXPECT_FALSE(Active("StartGameText"));
  EXPECT_FALSE(Active("SettingsButton"));
  // Even if something reaches the start control, nothing starts.
  Start();
  EXPECT_EQ(test::ActiveScene(), "ShellTitle");
  EXPECT_FALSE(h.LogHas("[SceneLoader] Requesting scene"));
  // A start that went through would have moved the stage from START to FIGHT1, so the refusal must
  // come before any progress is written.
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::START);
  EXPECT_TRUE(EnemyInfo::Instance()->fromMainMenu);

  consent->GDPRAccept();
  EXPECT_FALSE(Active("GDPRPanel"));
  EXPECT_TRUE(Active("StartGameText"));
  EXPECT_TRUE(Active("SettingsButton"));
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kGdpr).Value());

  // Consent survives a restart of the app.
  h.Restart();
  Open();
  EXPECT_FALSE(Active("GDPRPanel"));
  EXPECT_TRUE(Active("StartGameText"));
}

// A stored stage, the stage expected once the game has started, and the scene and track that go
// with it. Only START moves on, to FIGHT1.
struct StageCase {
  TutorialStage stored;
  TutorialStage after;
  const char* scene;
  const char* music;
};

TEST_F(TitleTest, TheTutorialStageChoosesTheSceneAndTheMusic) {
  const StageCase cases[] = {
      {TutorialStage::START, TutorialStage::FIGHT1, scenes::kTutorial, music::kBattleTutorial},
      // The tutorial battle was left unfinished: again, without advancing.
      {TutorialStage::FIGHT1, TutorialStage::FIGHT1, scenes::kTutorial, music::kBattleTutorial},
      {TutorialStage::MAP1, TutorialStage::MAP1, scenes::kMap, music::kMapTheme},
      {TutorialStage::FINISHED, TutorialStage::FINISHED, scenes::kMap, music::kMapTheme},
  };
  for (const StageCase& c : cases) {
    SCOPED_TRACE(TutorialStageName(c.stored));
    Open();
    // Consent comes before Start, which does nothing without it. The stage is set after Open, when
    // the services of the newly loaded scene exist, and each pass overwrites what the last one
    // saved.
    consent->GDPRAccept();
    TutorialProgress::SetStage(c.stored);
    // Any level other than 1 would do: it makes the reset to the first enemy visible when the
    // tutorial is chosen.
    EnemyInfo::Instance()->enemyLevel = 7;
    Start();
    EXPECT_EQ(test::ActiveScene(), c.scene);
    EXPECT_EQ(test::CurrentMusic(), c.music);
    EXPECT_EQ(TutorialProgress::Stage(), c.after);
    // One side becomes a string so that the characters are compared and not two pointers.
    if (std::string(c.scene) == scenes::kTutorial) {
      EXPECT_EQ(EnemyInfo::Instance()->enemyLevel, 1) << "the first tutorial enemy";
    }
  }
}

TEST_F(TitleTest, AStageTheSaveCannotHoldStartsTheTutorialBattle) {
  Open();
  consent->GDPRAccept();
  // A float cannot be read as a stage, so the read falls back to START. Starting then advances to
  // FIGHT1, exactly as for a new player, and that stage replaces the float.
  SaveManager::SetData(keys::kTutorialProgress, 3.5f);
  Start();
  EXPECT_EQ(test::ActiveScene(), scenes::kTutorial);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  // The save reports the value it cannot read and gives the first stage.
  EXPECT_TRUE(h.LogHas("TutorialProgress is saved as a type System.Single"));
}

TEST_F(TitleTest, ConsentStoredAsAnotherKindReadsAsNotGiven) {
  // Marks the store as past its first-run wipe, so the consent value below is still there when the
  // title loads. Otherwise the panel could open just because the key was gone.
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  // A stored 1 is not converted to true: a value of another type reads as the default, false.
  SaveManager::SetData(keys::kGdpr, int32_t(1));
  Open();
  EXPECT_TRUE(Active("GDPRPanel"));
  EXPECT_FALSE(SaveDataGeneric<bool>(keys::kGdpr).Value());
}

}  // namespace
}  // namespace ember
