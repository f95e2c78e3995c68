// Music and sound by name: the cross-fade, restarts, missing names, the one
// live manager, and the volume sliders through the mixer.
#include <gtest/gtest.h>

#include <limits>

#include <cmath>

#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/tween/tween.h"
#include "support/harness.h"

using namespace ember;

namespace {

// One channel at 1000 samples a second, so a clip has one sample per millisecond: 0.5 seconds
// gives 500 samples.
eng::AudioClipPtr Silence(float seconds) {
  auto c = std::make_shared<eng::AudioClip>();
  c->sampleRate = 1000;
  c->channels = 1;
  c->samples.assign(size_t(seconds * 1000), 0.0f);
  return c;
}

// Thirty seconds outlasts the fades in these tests, so a track that stops was stopped by the
// manager and did not run out.
AudioFile File(const std::string& name, float volume = 1) {
  AudioFile f;
  f.name = name;
  f.clip = Silence(30);
  f.volume = volume;
  return f;
}

// Uses the tween library's own default ease, so the expected volumes follow it if that default
// changes. The argument is the elapsed share of the fade, from 0 to 1.
float Eased(float t) { return eng::tween::Evaluate(eng::tween::DefaultEase(), t); }

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Build([&] {
      eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
      audio = eng::GameObject::Create("Audio")->AddComponent<AudioManager>();
      // The map track's own volume is 0.8, so the tests can tell a fade towards the track's volume
      // from a fade towards 1.
      audio->Music = {File("Title Theme"), File("Map Theme", 0.8f), File("Battle Normal")};
      audio->Sounds = {File("Card Place"), File("Menu Select")};
      // Shorter than the other clips, so a test can wait for this sound to end by itself.
      audio->Sounds[0].clip = Silence(0.5f);
    });
  }
  // The name must be one of the tracks set up above, as GetMusic() returns null for others and
  // this does not check.
  eng::AudioSource& Source(const std::string& music) { return *audio->GetMusic(music)->source; }
  float Frames(int n) const { return float(n) * h.frame(); }

  eng::test::Harness h;
  AudioManager* audio = nullptr;
};

TEST_F(AudioTest, TracksCrossFadeAndTheOldOneStopsWhenSilent) {
  h.Step();  // the manager's first frame starts the title music
  ASSERT_NE(audio->currentMusic(), nullptr);
  EXPECT_EQ(audio->currentMusic()->name, "Title Theme");
  // The fade-in is measured over 2.05 seconds and the fade-out further down over 2.0, so the old
  // track is silent slightly before the new one reaches full volume.
  EXPECT_NEAR(Source("Title Theme").volume, Eased(Frames(1) / 2.05f), 1e-4);
  h.RunFor(2.1f);
  EXPECT_FLOAT_EQ(Source("Title Theme").volume, 1.0f);

  PlayMusic(music::kMapTheme);
  // Checked before any step: the new track is already playing at volume zero in the same frame as
  // the call.
  EXPECT_EQ(Source("Map Theme").volume, 0.0f);
  EXPECT_TRUE(Source("Map Theme").isPlaying());
  h.Step(60);
  EXPECT_NEAR(Source("Title Theme").volume, 1.0f - Eased(Frames(60) / 2.0f), 1e-4);
  EXPECT_NEAR(Source("Map Theme").volume, 0.8f * Eased(Frames(60) / 2.05f), 1e-4);
  // 60 + 59 = 119 frames, one short of the two-second fade-out, so the old track still has to be
  // playing.
  h.Step(59);
  EXPECT_TRUE(Source("Title Theme").isPlaying());
  h.Step(1);  // two seconds: the old track is silent and stops
  EXPECT_EQ(Source("Title Theme").volume, 0.0f);
  EXPECT_FALSE(Source("Title Theme").isPlaying());
  // Three more frames make 123, which at 60 frames a second is the 2.05 seconds of the fade-in.
  h.Step(3);
  EXPECT_FLOAT_EQ(Source("Map Theme").volume, 0.8f);
  EXPECT_EQ(audio->currentMusic()->name, "Map Theme");
}

TEST_F(AudioTest, TheCurrentTrackAgainChangesNothingEvenDuringItsFadeIn) {
  h.Step();
  h.Step(29);
  PlayMusic(music::kTitleTheme);
  h.Step();
  // 1 + 29 + 1 = 31 frames since the music began. Had the second call restarted the fade, the
  // volume would be that of a single frame.
  EXPECT_NEAR(Source("Title Theme").volume, Eased(Frames(31) / 2.05f), 1e-4);
  EXPECT_EQ(audio->currentMusic()->name, "Title Theme");
}

TEST_F(AudioTest, SwitchingTwiceWithinTheFadeLetsEachOldTrackFadeOutOnItsOwn) {
  h.Step();
  h.RunFor(2.1f);
  PlayMusic(music::kMapTheme);
  h.Step(30);
  // The map track is only partly faded in here. Its fade-out has to start from this volume, as a
  // start from 0.8 would make it jump.
  const float mapAtSwitch = Source("Map Theme").volume;
  EXPECT_GT(mapAtSwitch, 0.0f);
  PlayMusic(music::kBattleNormal);
  h.Step(30);
  EXPECT_NEAR(Source("Title Theme").volume, 1.0f - Eased(Frames(60) / 2.0f), 1e-4) << "undisturbed";
  EXPECT_NEAR(Source("Map Theme").volume, mapAtSwitch * (1.0f - Eased(Frames(30) / 2.0f)), 1e-4)
      << "fades out from where its fade-in stood";
  // Now 120 frames after the first switch but 90 after the second, so the title track has stopped
  // and the map track has 30 frames left.
  h.Step(60);
  EXPECT_FALSE(Source("Title Theme").isPlaying());
  EXPECT_TRUE(Source("Map Theme").isPlaying());
  h.Step(30);
  EXPECT_FALSE(Source("Map Theme").isPlaying());
  h.Step(3);
  EXPECT_FLOAT_EQ(Source("Battle Normal").volume, 1.0f);
  EXPECT_EQ(audio->currentMusic()->name, "Battle Normal");
}

TEST_F(AudioTest, ASoundStillPlayingRestartsAndASoundEnds) {
  h.Step();
  eng::AudioSource& place = *audio->GetSound("Card Place")->source;
  PlaySound(sounds::kCardPlace);
  h.RunFor(0.2f);
  // The tolerance of 0.02 seconds is a little more than one frame.
  EXPECT_NEAR(place.time(), 0.2f, 0.02f);
  PlaySound(sounds::kCardPlace);
  EXPECT_EQ(place.time(), 0.0f);
  EXPECT_TRUE(place.isPlaying());
  EXPECT_FALSE(place.loop);
  h.RunFor(0.6f);
  EXPECT_FALSE(place.isPlaying());
}

TEST_F(AudioTest, AMissingNameIsLoggedAndPlaysNothing) {
  h.Step();
  PlaySound("Nope");
  // One letter short of a real track: a near match must not be played, and the current music
  // stays.
  PlayMusic("Title Them");
  const std::string head = "[AudioManager] Audio file with name \"Nope\" not found.\nReturning null instead.\n";
  bool found = false;
  // The line has to be longer than the head, so the message must go on after its fixed opening.
  for (auto& l : eng::Log::Lines())
    if (l.level == eng::LogLevel::Error && l.text.rfind(head, 0) == 0 && l.text.size() > head.size()) found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(h.LogHas("[AudioManager] Audio file with name \"Title Them\" not found."));
  EXPECT_EQ(audio->currentMusic()->name, music::kTitleTheme);
  EXPECT_EQ(audio->GetMusic("Card Place"), nullptr) << "effects are not music";
}

TEST(AudioManagerLifeTest, OneLiveManagerPerRunNoneMadeOnDemandAndNoneAfterQuit) {
  eng::test::Harness h;
  h.Build([] {});
  PlaySound(sounds::kMenuSelect);  // nobody built a manager: nothing plays, and that is said once
  PlayMusic(music::kTitleTheme);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  EXPECT_EQ(eng::FindObjectsOfType<AudioManager>(true).size(), 0u) << "none is made on demand";
  EXPECT_EQ(h.LogCount("[AudioManager] No audio manager was built in this run; no sound plays."), 1);

  AudioManager* made = nullptr;
  h.Build([&] { made = eng::GameObject::Create("Audio")->AddComponent<AudioManager>(); }, scenes::kTitle);
  h.Step();
  ASSERT_EQ(AudioManager::Instance(), made);
  EXPECT_TRUE(made->gameObject().keptAcrossLoads());
  EXPECT_NE(made->GetMusic(music::kBattleBoss), nullptr) << "left empty, the tables get the game's names";
  EXPECT_NE(made->GetSound(sounds::kNotEnoughMana), nullptr);

  // The first manager survives this load, so for a moment there are two. The step that follows
  // lets the newcomer remove itself, and Instance() must still be the first.
  h.Build([] { eng::GameObject::Create("Audio")->AddComponent<AudioManager>(); }, scenes::kMap);
  h.Step();
  EXPECT_EQ(eng::FindObjectsOfType<AudioManager>(true).size(), 1u) << "the later copy removes itself";
  EXPECT_EQ(AudioManager::Instance(), made);

  h.Quit();
  EXPECT_EQ(AudioManager::Instance(), nullptr);
  // Counted before the last PlaySound(), so the line has to come from quitting itself and not from
  // a request for a sound.
  EXPECT_EQ(h.LogCount("[AudioManager] The app is quitting; no sound plays."), 1);
  PlaySound(sounds::kMenuSelect);  // after quitting: nothing, no crash
}

class MixerTest : public ::testing::Test {
 protected:
  // Not done in SetUp(), because one test stores values before the mixer exists and another builds
  // it a second time after a restart.
  void Build() {
    h.Build([&] {
      eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
      mixer = eng::GameObject::Create("Mixer")->AddComponent<MixerController>();
      mixer->MasterSlider = eng::GameObject::CreateUI("Master")->AddComponent<eng::Slider>();
      mixer->MusicSlider = eng::GameObject::CreateUI("Music")->AddComponent<eng::Slider>();
      mixer->SFXSlider = nullptr;  // a panel without it
    });
    h.Step();
  }
  float Db(const std::string& param) {
    // A level none of the tests expects, so a parameter that cannot be read also fails the
    // comparison that follows.
    float db = 99;
    EXPECT_TRUE(eng::AudioMixer::Get().GetFloat(param, db)) << param;
    return db;
  }
  eng::test::Harness h;
  MixerController* mixer = nullptr;
};

TEST_F(MixerTest, SliderValuesMapToDecibelsAndAreSaved) {
  Build();
  // The level is 20 times the base-10 logarithm of the value: 0.5 gives -6.0206 and 0.1 gives -20.
  // Zero has no logarithm and maps to a floor of -80.
  const std::pair<float, float> cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}, {0.0f, -80.0f}};
  for (auto [value, db] : cases) {
    mixer->SetMusicVolume(value);
    EXPECT_NEAR(Db(keys::kMusicVolume), db, 1e-3) << value;
    EXPECT_EQ(SaveDataGeneric<float>(keys::kMusicVolume).Value(), value);
  }
  // Works without a slider, which this panel lacks, and is read through the mixer's group instead
  // of the parameter.
  mixer->SetSFXVolume(0.5f);
  EXPECT_NEAR(eng::AudioMixer::Get().FindGroup("SFX")->volumeDb, -6.0206f, 1e-3);
}

TEST_F(MixerTest, AFreshStoreGivesTheDefaultsAndLaterStartsTheSavedValues) {
  Build();
  EXPECT_FLOAT_EQ(mixer->MasterSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(mixer->MusicSlider->value(), 1.0f);
  // The defaults are not just shown: each key, including the one without a slider, must now hold a
  // float in the store.
  for (const char* key : {keys::kMasterVolume, keys::kMusicVolume, keys::kSfxVolume})
    EXPECT_TRUE(std::holds_alternative<float>(SaveManager::GetData(key))) << key;
  EXPECT_NEAR(Db(keys::kMasterVolume), -6.0206f, 1e-3);
  EXPECT_NEAR(Db(keys::kSfxVolume), 0.0f, 1e-3);

  mixer->SetMasterVolume(0.1f);
  h.Restart();
  Build();
  EXPECT_FLOAT_EQ(mixer->MasterSlider->value(), 0.1f);
  EXPECT_NEAR(Db(keys::kMasterVolume), -20.0f, 1e-3);
}

TEST_F(MixerTest, ASavedVolumeThatIsNoLevelGivesWayToTheDefaultOrIsClamped) {
  SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
  SaveManager::SetData(keys::kMasterVolume, int32_t(3));                   // another kind
  // Comparisons with NaN are false, so a plain range check would let it through. It gives way to
  // the default, whereas the 7 below is clamped to 1.
  SaveManager::SetData(keys::kMusicVolume, std::numeric_limits<float>::quiet_NaN());
  SaveManager::SetData(keys::kSfxVolume, 7.0f);
  Build();
  EXPECT_FLOAT_EQ(mixer->MasterSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(mixer->MusicSlider->value(), 1.0f);
  EXPECT_FLOAT_EQ(SaveDataGeneric<float>(keys::kMasterVolume).Value(), 0.5f) << "stored again as a level";
  EXPECT_FLOAT_EQ(SaveDataGeneric<float>(keys::kSfxVolume).Value(), 1.0f);
  EXPECT_NEAR(Db(keys::kSfxVolume), 0.0f, 1e-3);
  EXPECT_TRUE(h.LogHas("Saved value \"SFXVolume\" = 7 is outside 0 to 1; using 1")) << "judged as it was stored";
}

}  // namespace
