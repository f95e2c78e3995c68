// The generated sound: every name the game plays exists, clips are
// well-formed stereo at 44.1 kHz, audible and never clipped, music loops
// without a seam, effects start and end at rest, and all of it repeats
// exactly from run to run.
#include <gtest/gtest.h>

#include <cmath>

#include "procgen/procgen.h"
#include "core/game_names.h"

namespace ember::procgen {
namespace {

class ProcgenSound : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    res_ = new eng::Resources();
    RegisterSounds(*res_);
  }
  static void TearDownTestSuite() {
    delete res_;
    res_ = nullptr;
  }
  static eng::Resources* res_;
};
eng::Resources* ProcgenSound::res_ = nullptr;

// Every music and sound name the game asks the audio manager for.
const char* kMusicPlayed[] = {music::kTitleTheme, music::kMapTheme, music::kBattleTutorial, music::kBattleBoss,
                              music::kBattleNormal};
const char* kSoundsPlayed[] = {sounds::kMenuSelect,  sounds::kZoom,     sounds::kLongShuffle,   sounds::kDeath,
                               sounds::kTakeDamage,  sounds::kCollide,  sounds::kCardPlace,     sounds::kVoidOut,
                               sounds::kMatch,       sounds::kUseSkill, sounds::kNotEnoughMana, sounds::kCardSelect,
                               sounds::kCardDeselect};

double Rms(const eng::AudioClip& c) {
  double sum = 0;
  for (size_t i = 0; i < c.sampleCount(); ++i) sum += double(c.sample(i)) * double(c.sample(i));
  return c.sampleCount() == 0 ? 0.0 : std::sqrt(sum / double(c.sampleCount()));
}

TEST_F(ProcgenSound, EveryNameTheGamePlaysIsRegistered) {
  for (const char* n : kMusicPlayed) {
    EXPECT_TRUE(res_->LoadClip(n)) << n;
    EXPECT_NE(std::find(MusicNames().begin(), MusicNames().end(), n), MusicNames().end()) << n;
  }
  for (const char* n : kSoundsPlayed) {
    EXPECT_TRUE(res_->LoadClip(n)) << n;
    EXPECT_NE(std::find(SoundNames().begin(), SoundNames().end(), n), SoundNames().end()) << n;
  }
  for (const auto* list : {&MusicNames(), &SoundNames()})
    for (const auto& n : *list) EXPECT_TRUE(res_->LoadClip(n)) << n;
  EXPECT_EQ(MakeClip("No Such Sound"), nullptr);
}

TEST_F(ProcgenSound, ClipsAreAudibleStereoWithinFullScale) {
  for (const auto* list : {&MusicNames(), &SoundNames()}) {
    bool music = list == &MusicNames();
    for (const auto& n : *list) {
      auto c = res_->LoadClip(n);
      ASSERT_TRUE(c) << n;
      EXPECT_EQ(c->name, n);
      EXPECT_EQ(c->sampleRate, 44100) << n;
      EXPECT_EQ(c->channels, 2) << n;
      EXPECT_EQ(c->sampleCount() % 2, 0u) << n;
      EXPECT_TRUE(c->samples.empty()) << n << " is kept as floats, not as the 16-bit samples the device takes";
      if (music) {
        EXPECT_GE(c->length(), 5.0f) << n;
        EXPECT_LE(c->length(), 20.0f) << n;
      } else {
        EXPECT_GT(c->length(), 0.05f) << n;
        EXPECT_LE(c->length(), 3.0f) << n;
      }
      float peak = 0;
      for (size_t i = 0; i < c->sampleCount(); ++i) peak = std::max(peak, std::fabs(c->sample(i)));
      EXPECT_LE(peak, 1.0f) << n;
      EXPECT_GT(peak, 0.3f) << n << " is too quiet";
      EXPECT_GT(Rms(*c), 0.03) << n << " is nearly silent";
    }
  }
}

TEST_F(ProcgenSound, MusicLoopsWithoutASeam) {
  // The step from the last frame back to the first must look like any
  // other step in the track, not a jump.
  for (const auto& n : MusicNames()) {
    auto c = res_->LoadClip(n);
    size_t frames = c->frames();
    for (int ch = 0; ch < 2; ++ch) {
      auto at = [&](size_t i) { return c->sample(i * 2 + size_t(ch)); };
      double typical = 0;
      for (size_t i = 1; i < frames; ++i) typical = std::max(typical, double(std::fabs(at(i) - at(i - 1))));
      double seam = std::fabs(at(0) - at(frames - 1));
      EXPECT_LE(seam, typical) << n << " channel " << ch;
      EXPECT_LT(seam, 0.25) << n << " channel " << ch;
    }
  }
}

TEST_F(ProcgenSound, EffectsStartAndEndAtRest) {
  for (const auto& n : SoundNames()) {
    auto c = res_->LoadClip(n);
    ASSERT_GE(c->sampleCount(), 4u);
    EXPECT_LT(std::fabs(c->sample(0)), 0.01f) << n;
    EXPECT_LT(std::fabs(c->sample(c->sampleCount() - 1)), 0.01f) << n;
  }
}

TEST_F(ProcgenSound, ClipsRepeatExactlyWhicheverThreadMakesThem) {
  // The suite's clips were made in parallel; these are made on this thread.
  for (const char* n : {music::kBattleNormal, sounds::kVoidOut, sounds::kLongShuffle, sounds::kCardSelect}) {
    auto again = MakeClip(n);
    ASSERT_TRUE(again);
    auto registered = res_->LoadClip(n);
    registered->Ready();
    EXPECT_EQ(again->pcm, registered->pcm) << n;
  }
}

}  // namespace
}  // namespace ember::procgen
