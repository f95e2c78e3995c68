// The game from its title screen, played through taps: consent, the start
// into the tutorial battle, and deleting all progress from the map.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/cards/card.h"
#include "battle/turn/turn_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "scenes/services.h"
#include "scenes/settings_ui.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/scene_loader.h"
#include "core/tutorial_stage.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "support/harness.h"

namespace ember {
namespace {

// Plays the opening of the game through taps and checks which scene, panels, music and saved
// values come of it. GameOptions prepares a harness that configures the game, registers its
// content and adds a small map scene; the fixture holds one such harness and looks things up by
// object name. Save data a test needs is written before the title loads, because what the title
// shows depends on it. The bot's test builds its own harness with autoplay on.
eng::test::Harness::Options GameOptions(bool autoplay = false) {
  eng::test::Harness::Options o;
  // The flag is captured by value because the lambda is kept in the options and runs after this
  // function has returned.
  o.setup = [autoplay] {
    ConfigureGame({autoplay, false, true});
    RegisterContent();
    // The map is not part of this branch's game yet: a stand-in with what the
    // map will carry of the shell.
    eng::Engine::RegisterScene(scenes::kMap, [] {
      BuildPersistentServices();
      BuildSettingsControl({.cometPopup = true});
    });
  };
  return o;
}

class TitleFlowTest : public ::testing::Test {
 protected:
  // False covers both an object that is switched off and one that does not exist.
  bool Active(const std::string& name) { return h.engine().Find(name) != nullptr; }
  std::string Scene() { return h.engine().activeScene().name(); }
  // Waits up to 5 seconds for the scene to be active and the loading screen gone, so that a tap
  // made next meets the scene itself. False means the time ran out.
  bool ArriveIn(const std::string& scene) {
    return h.RunUntil([&] { return Scene() == scene && !Active("LoadingScreen"); }, 5);
  }
  // These popups are shown and hidden by opacity, so being active says nothing about them. A
  // missing object gives -1, which no check can mistake for a hidden one at 0; an object that is
  // found must carry a UIGroup.
  float GroupAlpha(const std::string& name) {
    eng::GameObject* go = h.engine().FindIncludingInactive(name);
    return go ? go->GetComponent<eng::UIGroup>()->alpha : -1;
  }
  // With no music the name is empty, so a comparison fails with a readable message instead of
  // following a null pointer.
  std::string Music() {
    const AudioFile* f = AudioManager::Instance()->currentMusic();
    return f ? f->name : "";
  }

  eng::test::Harness h{GameOptions()};
};

// Nothing is saved beforehand, so this is the one fixture test of the title that meets the consent
// panel on the first load.
TEST_F(TitleFlowTest, ANewPlayerAcceptsTheTermsAndStartsTheTutorialBattle) {
  h.Load(FirstSceneName());
  h.Step();
  EXPECT_EQ(Scene(), scenes::kTitle);
  EXPECT_TRUE(Active("GDPRPanel"));
  EXPECT_FALSE(Active("StartGameText"));
  EXPECT_FALSE(Active("SettingsButton"));
  EXPECT_TRUE(Active("TipJarButton"));

  h.Tap("GDPRAcceptButton");
  EXPECT_FALSE(Active("GDPRPanel"));
  h.Tap("StartGameText");
  ASSERT_TRUE(ArriveIn(scenes::kTutorial));
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  EXPECT_EQ(Music(), music::kBattleTutorial);
  EXPECT_TRUE(Active("SettingsButton")) << "the battle has the settings control too";
}

TEST_F(TitleFlowTest, ControlsClickAndTheSlidersKeepTheirVolumes) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  h.Load(scenes::kTitle);
  h.Step();
  AudioFile* click = AudioManager::Instance()->GetSound(sounds::kMenuSelect);
  ASSERT_NE(click, nullptr);
  // Silence before the tap shows that the tap is what starts the sound.
  EXPECT_FALSE(click->source->isPlaying());
  h.Tap("SettingsButton");
  EXPECT_TRUE(click->source->isPlaying());
  // Opening the settings stops game time, so the sliders below have to work at time scale 0.
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);

  auto* music = h.Get("MusicVolumeSlider")->GetComponent<eng::Slider>();
  EXPECT_FLOAT_EQ(h.Get("MasterVolumeSlider")->GetComponent<eng::Slider>()->value(), 0.5f);
  EXPECT_FLOAT_EQ(music->value(), 1.0f);
  // A finger a quarter of the way along the track.
  eng::Rect track = eng::rect_util::ScreenRect(music->transform());
  // On a track 400 wide that starts at x = 100, this taps x = 200, halfway up its height.
  h.TapAt({track.x + track.width * 0.25f, track.y + track.height * 0.5f});
  EXPECT_NEAR(music->value(), 0.25f, 0.01f);
  EXPECT_FLOAT_EQ(SaveDataGeneric<float>(keys::kMusicVolume).Value(), music->value());
  float db = 0;
  ASSERT_TRUE(eng::AudioMixer::Get().GetFloat(keys::kMusicVolume, db));
  // The mixer holds decibels while the slider is linear: 0.25 gives 20 * log10(0.25), about -12.04
  // dB.
  EXPECT_NEAR(db, 20 * std::log10(music->value()), 0.01f);
  // The tap came only within 0.01 of a quarter; an exact value lets the check after the restart
  // compare without that tolerance.
  music->SetValue(0.25f);

  h.Restart();
  h.Load(scenes::kTitle);
  h.Step();
  // The settings have not been opened since the restart, so the slider is looked up among inactive
  // objects too.
  EXPECT_FLOAT_EQ(h.engine().FindIncludingInactive("MusicVolumeSlider")->GetComponent<eng::Slider>()->value(), 0.25f);
}

TEST_F(TitleFlowTest, AVolumeIsInTheSaveFileOnceTheFingerLetsGoOfItsSlider) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  h.Load(scenes::kTitle);
  h.Step();
  h.Tap("SettingsButton");
  auto* sfx = h.Get("SFXVolumeSlider")->GetComponent<eng::Slider>();
  const eng::Rect track = eng::rect_util::ScreenRect(sfx->transform());
  h.TapAt({track.x + track.width * 0.4f, track.y + track.height * 0.5f});
  // The game is killed now: no scene change, no write at quit.
  SaveManager::DisableWriting();
  // Writing is already off, so the restart cannot store the volume late: a 0.4 read afterwards was
  // written while the tap was being handled.
  h.Restart();
  h.Load(scenes::kTitle);
  h.Step();
  EXPECT_NEAR(SaveDataGeneric<float>(keys::kSfxVolume).Value(), 0.4f, 0.01f);
}

TEST_F(TitleFlowTest, DeletingProgressFromTheMapAsksForConsentAgainAndStartsTheTutorialAnew) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  // With the tutorial finished, the start text leads to the map instead of the tutorial battle.
  TutorialProgress::SetStage(TutorialStage::FINISHED);
  h.Load(scenes::kTitle);
  h.Step();
  h.Tap("StartGameText");
  ASSERT_TRUE(ArriveIn(scenes::kMap));
  EXPECT_EQ(Music(), music::kMapTheme);
  EXPECT_EQ(GroupAlpha("CometPopup"), 1.0f) << "the first map visit explains the comet";
  h.Tap("CloseCometPopupButton");
  EXPECT_EQ(GroupAlpha("CometPopup"), 0.0f);

  h.Tap("SettingsButton");
  h.Tap("DeleteProgressButton");
  EXPECT_EQ(GroupAlpha("ConfirmationPanel"), 1.0f);
  h.Tap("ConfirmDeleteButton");
  ASSERT_TRUE(ArriveIn(scenes::kTitle));
  // The settings had stopped time when the deletion was confirmed, so the way back to the title
  // must also set it running again.
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Active("GDPRPanel"));
  EXPECT_FALSE(Active("StartGameText"));

  h.Tap("GDPRAcceptButton");
  h.Tap("StartGameText");
  ASSERT_TRUE(ArriveIn(scenes::kTutorial));
  // The stage was FINISHED at the start of this test; FIGHT1 shows that the deletion reached the
  // tutorial's progress too.
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
}

TEST_F(TitleFlowTest, ALoadAskedForDuringAnotherEndsInTheLaterScene) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kGdpr, true);
  h.Load(scenes::kTitle);
  h.Step();
  SceneLoader::LoadScene(scenes::kTutorial);
  // A few frames let the first load get under way without finishing, so the next request falls in
  // the middle of it.
  h.Step(3);
  eng::Time::SetTimeScale(0);  // a pause opened meanwhile
  SceneLoader::LoadScene(scenes::kMap);
  ASSERT_TRUE(ArriveIn(scenes::kMap));
  // One more second would reveal the earlier request if it still came through and replaced the
  // map.
  h.RunFor(1);
  EXPECT_EQ(Scene(), scenes::kMap);
  EXPECT_FALSE(Active("LoadingScreen"));
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(TitleFlowTest, TheBattlesControlsClickButItsCardsKeepTheirOwnSounds) {
  h.Load(scenes::kCombat);
  ASSERT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
  int controls = 0;
  h.engine().ForEachObject([&](eng::GameObject& go) {
    if (!go.GetComponent<eng::Button>()) return;
    const bool card = go.GetComponent<Card>() != nullptr;
    // Holds in both directions: a button without a card must have the click, and a card must not
    // have it.
    EXPECT_EQ(go.GetComponent<UIClick>() != nullptr, !card) << go.name();
    controls += !card;
  });
  // The check inside the loop passes when no button is found at all, so this count makes sure that
  // it had something to look at.
  EXPECT_GT(controls, 5);
  EXPECT_NE(h.engine().FindIncludingInactive("PlaceButton")->GetComponent<UIClick>(), nullptr);
}

// A plain TEST, because the fixture's harness is always built with autoplay off.
TEST(TitleBotTest, TheBotAcceptsTheTermsStartsAndTheBattleBotTakesOver) {
  eng::test::Harness h(GameOptions(true));
  h.Load(scenes::kTitle);
  ASSERT_TRUE(h.RunUntil([&] { return h.engine().activeScene().name() == scenes::kTutorial; }, 10));
  EXPECT_TRUE(h.LogHas("[TitleAutoplayer] Accepting the privacy terms"));
  EXPECT_TRUE(SaveDataGeneric<bool>(keys::kGdpr).Value());
  EXPECT_TRUE(h.RunUntil([] { return eng::Log::Contains("[TurnManager] Turn number: 1"); }, 10));
}

}  // namespace
}  // namespace ember
