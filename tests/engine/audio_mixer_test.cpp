// The software mixer: group gains in decibels through the routing to Master,
// exposed parameters, and how sources play clips (loop, pitch, clip end) both
// when a device pulls samples (Render) and in headless runs (Advance).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "support/harness.h"

namespace eng {
namespace {

// Plays short synthetic clips through the process-wide mixer and compares samples, playback times
// and playing flags with values worked out by hand. The fixture resets that mixer around each test
// and makes sources on its own harness engine. Playback is then moved in one of two ways: Render
// pulls interleaved stereo, while Advance moves time without a device and hands over changed
// source settings. A volume, mute or pitch changed during playback is therefore followed by
// Advance(0) before the next Render.
AudioClipPtr MakeClip(int frames, int rate, const std::function<float(int)>& sample, int channels = 2) {
  auto c = std::make_shared<AudioClip>();
  c->sampleRate = rate;
  c->channels = channels;
  // Samples are interleaved: frame i, channel ch sits at i * channels + ch. The right side of
  // frame 2 in a stereo clip is at index 5.
  c->samples.resize(size_t(frames) * size_t(channels));
  for (int i = 0; i < frames; ++i)
    for (int ch = 0; ch < channels; ++ch) c->samples[size_t(i * channels + ch)] = sample(i);
  return c;
}

// A flat clip makes the output depend on the gains alone, wherever playback stands.
AudioClipPtr Constant(int frames, float v, int rate = 44100) {
  return MakeClip(frames, rate, [v](int) { return v; });
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override { mixer.Reset(); }
  void TearDown() override { mixer.Reset(); }

  // The clip and output are set after Build returns, so the component has already woken without a
  // clip. Tests start it themselves with Play.
  AudioSource* NewSource(AudioClipPtr clip, AudioMixerGroup* out = nullptr) {
    AudioSource* s = nullptr;
    h.engine().Build([&] { s = GameObject::Create("Source")->AddComponent<AudioSource>(); });
    s->clip = std::move(clip);
    s->output = out;
    return s;
  }
  std::vector<float> Render(int frames, int rate = 44100) {
    // 99 lies far outside the mixer's output range, so a sample that Render left unwritten would
    // fail the comparison, even where silence is expected.
    std::vector<float> buf(size_t(frames) * 2, 99.0f);
    mixer.Render(buf.data(), frames, rate);
    return buf;
  }

  test::Harness h;
  AudioMixer& mixer = AudioMixer::Get();
};

// Gain is 10^(dB/20) multiplied along the parents. With Master at -20 and Drums at +6.0206 that is
// 0.1 * 2 = 0.2, the same as adding the decibels first.
TEST_F(MixerTest, GroupGainsMultiplyInDecibelsUpToMaster) {
  AudioMixerGroup* music = mixer.AddGroup("Music");
  AudioMixerGroup* drums = mixer.AddGroup("Drums", "Music");
  ASSERT_EQ(music->parent, mixer.master());
  ASSERT_EQ(drums->parent, music);
  struct Case {
    float master, music, drums, expected;
  } cases[] = {
      {0, 0, 0, 1.0f},
      {-6.0206f, 0, 0, 0.5f},
      {-6.0206f, -6.0206f, 0, 0.25f},
      {-20, 0, 6.0206f, 0.2f},
      {0, -80, 0, 0.0f},   // the floor is silence, not a whisper
      {0, 0, -100, 0.0f},  // below the floor too
  };
  for (const Case& c : cases) {
    mixer.master()->volumeDb = c.master;
    music->volumeDb = c.music;
    drums->volumeDb = c.drums;
    EXPECT_NEAR(drums->Gain(), c.expected, 1e-4f) << c.master << " " << c.music << " " << c.drums;
  }
}

TEST_F(MixerTest, ExposedParametersSetGroupVolumes) {
  AudioMixerGroup* music = mixer.AddGroup("Music");
  mixer.ExposeParameter("MusicVolume", "Music");
  // What the volume sliders send: 20 log10(v).
  struct Case {
    float slider, db;
  } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.1f, -20.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", 20 * std::log10(c.slider)));
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_NEAR(db, c.db, 1e-3f);
    EXPECT_NEAR(music->Gain(), c.slider, 1e-4f);
  }
  // A slider at 0 asks for minus infinity decibels: silence, and a finite reading.
  ASSERT_TRUE(mixer.SetFloat("MusicVolume", -INFINITY));
  float db = 0;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
  // The value is clamped when set, so it reads back as exactly -80, and the gain there is exactly
  // 0 rather than the 0.0001 the formula would give.
  EXPECT_EQ(db, -80.0f);
  EXPECT_EQ(music->Gain(), 0.0f);
  // NaN is refused outright instead of clamped, and the earlier level stays in force.
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", NAN));
  EXPECT_EQ(music->volumeDb, -80.0f);

  EXPECT_FALSE(mixer.SetFloat("NoSuchParam", 0));
  EXPECT_FALSE(mixer.GetFloat("NoSuchParam", db));
  // Exposing a name for a group that does not exist logs the problem and registers nothing, so the
  // later SetFloat fails as for an unknown name.
  mixer.ExposeParameter("Ghost", "NoSuchGroup");
  EXPECT_TRUE(h.LogHas("unknown group 'NoSuchGroup'"));
  EXPECT_FALSE(mixer.SetFloat("Ghost", 0));
}

// AddGroup returns the existing group when the name is taken. Routing A into B while B feeds A
// would give a chain that never reaches Master, so A keeps Master as its parent and B is left
// alone.
TEST_F(MixerTest, RoutingThatWouldLoopGoesToMaster) {
  AudioMixerGroup* a = mixer.AddGroup("A");
  AudioMixerGroup* b = mixer.AddGroup("B", "A");
  EXPECT_EQ(mixer.AddGroup("A", "B"), a);  // same group, asked to route into its own child
  EXPECT_EQ(a->parent, mixer.master());
  EXPECT_EQ(b->parent, a);
  EXPECT_TRUE(h.LogHas("makes a loop"));
  AudioMixerGroup* orphan = mixer.AddGroup("Orphan", "Missing");
  EXPECT_EQ(orphan->parent, mixer.master());
  EXPECT_EQ(mixer.AddGroup("Master"), mixer.master());
}

TEST_F(MixerTest, RenderAppliesSourceVolumeAndGroupChain) {
  AudioMixerGroup* sfx = mixer.AddGroup("SFX");
  mixer.ExposeParameter("SFXVolume", "SFX");
  mixer.SetFloat("SFXVolume", -6.0206f);
  AudioSource* s = NewSource(Constant(4096, 0.8f), sfx);
  s->volume = 0.5f;
  s->Play();
  auto out = Render(256);
  // 0.8 clip * 0.5 source volume * 0.5 group gain = 0.2. Levels set before Play hold from the
  // first sample, without a ramp.
  EXPECT_NEAR(out[0], 0.2f, 1e-4f);
  EXPECT_NEAR(out[511], 0.2f, 1e-4f);

  // A change arrives with the next frame's hand-over, ramped across one block.
  s->volume = 1.0f;
  mixer.Advance(0);
  out = Render(256);
  // The new target is 0.8 * 1.0 * 0.5 = 0.4. Index 2 * 255 is the left side of the block's last
  // frame, where the ramp has nearly arrived, while out[0] is still close to the old 0.2.
  EXPECT_GT(out[2 * 255], 0.39f);
  EXPECT_LT(out[0], 0.25f);
  out = Render(256);
  EXPECT_NEAR(out[0], 0.4f, 1e-4f);

  s->mute = true;
  mixer.Advance(0);
  Render(256);  // the ramp down
  float before = s->time();
  out = Render(256);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_GT(s->time(), before);  // muted sources keep their place
}

TEST_F(MixerTest, ClipEndsOrLoops) {
  // Each sample holds its own position divided by 100, so an output value tells which clip frame
  // was read.
  AudioSource* once = NewSource(MakeClip(100, 44100, [](int i) { return i / 100.0f; }));
  once->Play();
  auto out = Render(150);
  EXPECT_NEAR(out[2 * 50], 0.5f, 1e-4f);
  EXPECT_EQ(out[2 * 120], 0.0f);  // silence after the end, no garbage
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0f);

  once->loop = true;
  once->Play();
  out = Render(250);
  EXPECT_TRUE(once->isPlaying());
  // Output frame 130 wraps to clip frame 30, hence 0.3. After 250 frames playback has wrapped
  // twice and stands at frame 50.
  EXPECT_NEAR(out[2 * 130], 0.3f, 1e-4f);
  EXPECT_NEAR(once->time(), 50 / 44100.0f, 1e-6f);
}

TEST_F(MixerTest, PitchAndSampleRateResample) {
  // A ramp at half the device rate, read at pitch 1 then 2.
  AudioSource* s = NewSource(MakeClip(1000, 22050, [](int i) { return i / 1000.0f; }));
  s->Play();
  auto out = Render(10);
  // Each output frame moves pitch * 22050 / 44100 = 0.5 clip frames, so output frame 3 reads
  // position 1.5 and is interpolated. Ten frames end at position 5.
  EXPECT_NEAR(out[2 * 3], 1.5f / 1000, 1e-6f);  // between samples 1 and 2
  EXPECT_NEAR(s->time(), 5 / 22050.0f, 1e-7f);
  s->pitch = 4;
  mixer.Advance(0);
  Render(10);
  // At pitch 4 the step is 2 clip frames, so ten output frames add 20 to the earlier 5.
  EXPECT_NEAR(s->time(), 25 / 22050.0f, 1e-7f);
  // A mono clip plays on both sides.
  AudioSource* mono = NewSource(MakeClip(100, 44100, [](int) { return 0.25f; }, 1));
  s->Stop();
  mono->Play();
  out = Render(4);
  EXPECT_NEAR(out[0], 0.25f, 1e-6f);
  EXPECT_NEAR(out[1], 0.25f, 1e-6f);
}

TEST_F(MixerTest, PlayRestartsAndOneShotsLayer) {
  AudioSource* s = NewSource(Constant(44100, 0.1f));
  s->Play();
  Render(1000);
  s->Play();  // a sound still playing starts over
  EXPECT_EQ(s->time(), 0.0f);
  s->PlayOneShot(Constant(100, 0.2f), 0.5f);
  auto out = Render(10);
  // The restarted clip and the one-shot add up: 0.1 + 0.2 * 0.5 = 0.2.
  EXPECT_NEAR(out[0], 0.2f, 1e-5f);
  s->Stop();
  // The one-shot still had 90 frames left, so Stop ends the layered sounds as well as the clip.
  EXPECT_FALSE(s->isPlaying());
  s->PlayOneShot(Constant(100, 0.2f));
  EXPECT_TRUE(s->isPlaying());  // a one-shot alone counts as playing
  Render(200);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, OutputIsClampedWhenSourcesPileUp) {
  for (int i = 0; i < 4; ++i) NewSource(Constant(100, 0.6f))->Play();
  auto out = Render(10);
  // Four sources sum to 2.4, which is cut to full scale.
  EXPECT_EQ(out[0], 1.0f);
}

TEST_F(MixerTest, AdvanceMovesPlaybackWithoutADevice) {
  AudioSource* s = NewSource(Constant(44100, 0.5f));  // one second
  s->Play();
  mixer.Advance(0.5f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  s->Pause();
  mixer.Advance(1.0f);
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();
  // The whole second advanced during the pause left the position alone. Another 0.6 s then passes
  // the end of the one-second clip.
  EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
  mixer.Advance(0.6f);
  EXPECT_FALSE(s->isPlaying());

  s->loop = true;
  s->Play();
  mixer.Advance(2.25f);
  EXPECT_TRUE(s->isPlaying());
  // 2.25 s is two full passes and a quarter of the third.
  EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
}

TEST_F(MixerTest, HeadlessFramesEndSoundsOnTime) {
  // No hook installed by hand: a source installs the frame's hand-over itself.
  AudioSource* s = NewSource(Constant(22050, 0.5f));  // half a second
  s->Play();
  h.RunFor(0.4f);
  EXPECT_TRUE(s->isPlaying());
  h.RunFor(0.2f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerTest, DestroyedSourcesLeaveTheMix) {
  AudioSource* s = NewSource(Constant(1000, 0.5f));
  s->Play();
  GameObject* go = &s->gameObject();
  h.engine().QueueDestroy(go);
  h.Step();
  // A frame of 1/60 s uses 735 of the clip's 1000 frames, so the silence comes from the
  // destruction and not from the clip running out.
  auto out = Render(10);
  EXPECT_EQ(out[0], 0.0f);
}

// Reset puts volumes back to 0 dB and drops the exposed names, but the group objects survive.
TEST_F(MixerTest, ResetKeepsGroupsButForgetsLevels) {
  AudioMixerGroup* music = mixer.AddGroup("Music");
  mixer.ExposeParameter("MusicVolume", "Music");
  mixer.SetFloat("MusicVolume", -12);
  mixer.Reset();
  EXPECT_EQ(mixer.FindGroup("Music"), music);  // holders of the pointer stay valid
  EXPECT_EQ(music->volumeDb, 0.0f);
  float db;
  EXPECT_FALSE(mixer.GetFloat("MusicVolume", db));
}

TEST_F(MixerTest, AClipMadeOnFirstUseIsMadeOnceWhenItFirstPlays) {
  int made = 0;
  auto clip = std::make_shared<AudioClip>();
  clip->MakeOnFirstUse([&made](AudioClip& c) {
    ++made;
    // Only the samples are filled in; 2000 floats at the clip's default two channels give 1000
    // frames.
    c.samples.assign(size_t(1000) * 2, 0.5f);
  });
  AudioSource* s = NewSource(clip);
  EXPECT_EQ(made, 0) << "handing out the clip made its sound";
  s->Play();
  s->Play();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->frames(), 1000u);
  std::vector<float> out = Render(4);
  EXPECT_GT(out[0], 0.0f);
}

TEST_F(MixerTest, EveryStartedClipIsToldToTheListenerAndNothingElse) {
  std::vector<std::string> heard;
  mixer.onPlay = [&](const AudioClip& c) { heard.push_back(c.name); };
  auto named = [](const char* name) {
    auto c = std::make_shared<AudioClip>(*Constant(100, 0.1f));
    c->name = name;
    return AudioClipPtr(c);
  };
  AudioSource* s = NewSource(named("Beep"));
  s->Play();
  s->Play();  // a restart is heard again
  s->PlayOneShot(named("Chime"));
  s->PlayOneShot(nullptr);
  s->clip = nullptr;
  s->Play();  // stops; nothing starts
  // The listener refers to the local vector and the mixer outlives this test, so it has to be
  // removed before the vector goes.
  mixer.onPlay = nullptr;
  EXPECT_EQ(heard, (std::vector<std::string>{"Beep", "Beep", "Chime"}));
}

}  // namespace
}  // namespace eng
