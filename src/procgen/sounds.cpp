// The game's music loops and sound effects, composed in code.
#include <cmath>
#include <functional>
#include <map>

#include "procgen/art.h"
#include "procgen/procgen.h"
#include "procgen/raster.h"
#include "procgen/synth.h"
#include "core/game_names.h"
#include "engine/audio/clip_cache.h"

namespace ember::procgen {
namespace {

using namespace synth;

// --- Instruments -------------------------------------------------------------------

Voice PadVoice(float cutoff = 1500.0f) {
  // Detuned saws give the pad its width. The cutoff sets how dark it is: BattleNormal asks for 900
  // to keep it under the other parts, VoidOut for 3000 with a quicker env of its own.
  Voice v;
  v.wave = Wave::Saw, v.voices = 3, v.detune = 16, v.cutoff = cutoff;
  v.env = {0.7f, 1.2f, 0.8f, 1.0f};
  return v;
}
Voice WarmPad() {
  Voice v;
  v.wave = Wave::Triangle, v.voices = 3, v.detune = 9;
  v.env = {0.5f, 1.0f, 0.85f, 0.9f};
  return v;
}
Voice Bell(float fm = 2.5f) {
  // The base for many effects as well as melodies: callers pick fm, from 0.8 in MenuSelect to 4.0
  // in Collide, and some then replace env or add a glide on their own copy.
  Voice v;
  v.wave = Wave::Sine, v.fm = fm, v.fmDecay = 0.35f;
  v.env = {0.002f, 0.9f, 0.0f, 0.5f};
  return v;
}
Voice Pluck(float cutoff = 700.0f) {
  Voice v;
  v.wave = Wave::Saw, v.voices = 2, v.detune = 6, v.cutoff = cutoff, v.filterEnv = 3500, v.resonance = 0.2f;
  v.env = {0.002f, 0.28f, 0.0f, 0.12f};
  return v;
}
Voice Bass(float drive = 0.0f) {
  // The themes share this bass and differ in drive: none in MapTheme and BattleTutorial, 0.3 in
  // BattleNormal, 0.7 in BattleBoss.
  Voice v;
  v.wave = Wave::Saw, v.cutoff = 420, v.filterEnv = 1400, v.resonance = 0.35f, v.drive = drive;
  v.env = {0.004f, 0.18f, 0.55f, 0.06f};
  return v;
}
Voice Sub() {
  Voice v;
  v.wave = Wave::Sine;
  v.env = {0.02f, 0.5f, 0.9f, 0.3f};
  return v;
}
Voice Lead() {
  Voice v;
  v.wave = Wave::Square, v.voices = 2, v.detune = 7, v.cutoff = 2600, v.filterEnv = 1800, v.vibrato = 0.18f;
  v.env = {0.01f, 0.25f, 0.65f, 0.12f};
  return v;
}
Voice Stab() {
  Voice v;
  v.wave = Wave::Saw, v.voices = 3, v.detune = 18, v.cutoff = 1800, v.filterEnv = 3200, v.resonance = 0.25f;
  v.env = {0.003f, 0.14f, 0.25f, 0.08f};
  return v;
}
Voice Choir() {
  Voice v;
  v.wave = Wave::Triangle, v.voices = 5, v.detune = 22, v.vibrato = 0.07f, v.vibratoRate = 4.5f;
  v.env = {0.45f, 1.0f, 0.85f, 0.8f};
  return v;
}
Voice Brass() {
  Voice v;
  v.wave = Wave::Saw, v.voices = 2, v.detune = 9, v.cutoff = 800, v.filterEnv = 2400;
  v.env = {0.03f, 0.3f, 0.7f, 0.15f};
  return v;
}
Voice Marimba() {
  Voice v;
  v.wave = Wave::Sine, v.fm = 1.2f, v.fmDecay = 0.05f;
  v.env = {0.001f, 0.35f, 0.0f, 0.2f};
  return v;
}

// A bar-based timeline: times in beats, chords as MIDI notes.
struct Song {
  double bpm;
  int bars;
  // Turns beats into seconds: at 120 bpm a beat is 0.5 s, so Beat(4) is 2 s. Play and the drums
  // take seconds, so song positions go through here first.
  double Beat(double b) const { return b * 60.0 / bpm; }
  // Four beats to a bar throughout: Song{120, 4} is 16 beats, or 8 s.
  double Length() const { return Beat(bars * 4.0); }
};

// The buses of a loop. Pads, basses and brass are soft and are made at a
// quarter of the output rate, the brighter tones at half; only drums need
// the full rate.
struct Buses {
  // All four cover the same time span but at different rates, so a frame index in one bus is not
  // the same moment in another. Place notes by seconds.
  Stereo pads, tones, echoes, drums;
  explicit Buses(const Song& s)
      : pads(Stereo::Of(s.Length(), true, kRate / 4)),
        tones(Stereo::Of(s.Length(), true, kRate / 2)),
        echoes(Stereo::Of(s.Length(), true, kRate / 2)),
        drums(Stereo::Of(s.Length(), true, kRate)) {}
  // The same buses played `times` over: a loop's repeated half is made once.
  Buses Tiled(int times) && {
    // Callable on an rvalue only, as it takes the samples out of the source; do not play into the
    // old buses afterwards.
    Buses t = std::move(*this);
    for (Stereo* bus : {&t.pads, &t.tones, &t.echoes, &t.drums}) {
      // Read before either channel grows. With 100 frames and times at 2, each channel is resized
      // to 200 and frames 0 to 99 are copied to 100 to 199. The resize has to come before the
      // copy, since it can move the storage.
      size_t n = bus->frames();
      for (auto* ch : {&bus->l, &bus->r}) {
        ch->resize(n * size_t(times));
        for (int k = 1; k < times; ++k) std::copy(ch->begin(), ch->begin() + long(n), ch->begin() + long(n * size_t(k)));
      }
    }
    return t;
  }
  // Delay on the echo bus, reverb over the tones, then everything mixed.
  eng::AudioClipPtr Mix(const std::string& name, double delay, float feedback, float delayMix, float roomSize,
                        float wet, float peak) {
    // The order shapes the sound. The delay touches the echo bus alone; echoes and pads then join
    // the tones so that one reverb covers all three; the drums stay dry and, as the full-rate bus,
    // receive the final mix. The buses are changed on the way, so call Mix once, after the last
    // note. A delayMix of 0 skips the delay.
    if (delayMix > 0) Delay(echoes, delay, feedback, delayMix);
    MixInto(tones, echoes, 1.0f);
    MixInto(tones, pads, 1.0f);
    Room(tones, roomSize, 0.4f, wet);
    MixInto(drums, tones, 1.0f);
    return Finish(name, drums, peak);
  }
};

using Chord = std::vector<int>;

// One chord per four-beat bar, each note stopping 0.05 s before the next bar.
void PadChords(Stereo& s, const Song& song, const std::vector<Chord>& chords, const Voice& v, float gain) {
  // The notes of a chord are spread from left to right: three notes sit at -0.4, 0 and 0.4. The
  // max() avoids dividing by zero for a one-note chord, which lands at -0.4. The seed i * 7 + k
  // stays distinct for chords of up to seven notes.
  for (size_t i = 0; i < chords.size(); ++i)
    for (size_t k = 0; k < chords[i].size(); ++k)
      Play(s, v, song.Beat(double(i) * 4), song.Beat(4.0) - 0.05, Midi(float(chords[i][k])), gain,
           (float(k) / float(std::max<size_t>(1, chords[i].size() - 1)) - 0.5f) * 0.8f, uint32_t(i * 7 + k));
}

// --- Music -----------------------------------------------------------------------------

// Each loop is eight bars: a four-bar part made once and played twice, and
// a second layer (a melody, a counter line) over the whole or the second half.

eng::AudioClipPtr TitleTheme() {
  // Wonder and distance: slow chords, a bell arpeggio drifting in echoes.
  Song half{120, 4};
  Buses a(half);
  // One chord per bar: A minor, F, C with its G lowest, and G. The roots below are listed apart
  // because the lowest chord note is not always the root, as in the third bar.
  std::vector<Chord> chords = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
  std::vector<int> roots = {45, 41, 48, 43};
  PadChords(a.pads, half, chords, PadVoice(1200), 0.16f);
  PadChords(a.pads, half, chords, WarmPad(), 0.12f);
  // Steps through the chord, where 3 and up wrap to the octave above. In the first bar step 0
  // gives 57 + 12 = 69 and step 4 gives 60 + 24 = 84. The % 3 expects three notes in each chord.
  static const int order[8] = {0, 1, 2, 4, 2, 1, 3, 2};
  for (int bar = 0; bar < 4; ++bar) {
    Play(a.pads, Sub(), half.Beat(bar * 4.0), half.Beat(3.8), Midi(float(roots[size_t(bar)] - 12)), 0.35f);
    const Chord& c = chords[size_t(bar)];
    for (int i = 0; i < 8; ++i) {
      int k = order[i];
      int note = c[size_t(k % 3)] + 12 * (1 + k / 3);
      Play(a.echoes, Bell(2.0f), half.Beat(bar * 4.0 + i * 0.5), 0.08, Midi(float(note)), 0.13f, i % 2 ? 0.45f : -0.45f,
           uint32_t(bar * 8 + i));
    }
  }
  // Played before the tiling, so it sounds at the start of both halves.
  Tom(a.drums, 0, 0.5f, 62.0f, 0.0f);
  Song song{120, 8};
  // Notes added to b from here on are heard once per loop, while those in a were doubled.
  // Positions now count over all eight bars, so beat 16 begins the second half.
  Buses b = std::move(a).Tiled(2);
  // A high, slow melody the second time round.
  static const float melody[][3] = {{16, 84, 2}, {18, 83, 2}, {20, 79, 3}, {23, 81, 1}, {24, 79, 2}, {26, 76, 2}, {28, 74, 4}};
  // Rows are start beat, MIDI note and length in beats. {16, 84, 2} starts at 8 s and is held for
  // 0.4 of its 1 s; the bell's own decay fills the rest.
  for (auto& n : melody) Play(b.echoes, Bell(1.2f), song.Beat(n[0]), song.Beat(n[2]) * 0.4, Midi(n[1]), 0.1f, 0.1f);
  return b.Mix(music::kTitleTheme, song.Beat(0.75), 0.38f, 0.45f, 1.3f, 0.35f, 0.8f);
}

eng::AudioClipPtr MapTheme() {
  // Calm travel: warm chords, a plucked arpeggio, a soft pulse.
  Song half{116, 4};
  Buses a(half);
  // Four notes in each chord, because the arpeggio below indexes them directly with 0 to 3; a
  // shorter chord would be read past its end.
  std::vector<Chord> chords = {{50, 53, 57, 60}, {46, 50, 53, 57}, {53, 57, 60, 64}, {48, 52, 55, 62}};
  std::vector<int> roots = {38, 34, 41, 36};
  PadChords(a.pads, half, chords, WarmPad(), 0.11f);
  static const int up[8] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[size_t(bar)];
    double b0 = bar * 4.0;
    // Eight plucks a bar, half a beat apart and an octave above the chord. The sine of the running
    // step moves them smoothly between the two sides, at most 0.5 from the centre.
    for (int i = 0; i < 8; ++i)
      Play(a.echoes, Pluck(900), half.Beat(b0 + i * 0.5), half.Beat(0.3), Midi(float(c[size_t(up[i])] + 12)), 0.16f,
           std::sin(float(bar * 8 + i) * 0.7f) * 0.5f, uint32_t(bar * 31 + i));
    Play(a.pads, Bass(), half.Beat(b0), half.Beat(1.6), Midi(float(roots[size_t(bar)])), 0.3f);
    // Seven semitones up is a fifth: the first bar answers its 38 with 45 on beat 2.5.
    Play(a.pads, Bass(), half.Beat(b0 + 2.5), half.Beat(1.2), Midi(float(roots[size_t(bar)] + 7)), 0.22f);
    // Steps by two, so the kick falls on beats 0 and 2 and leaves the pulse soft.
    for (int q = 0; q < 4; q += 2) Kick(a.drums, half.Beat(b0 + q), 0.45f);
    for (int q = 0; q < 8; ++q)
      HiHat(a.drums, half.Beat(b0 + q * 0.5 + 0.25), q % 2 ? 0.06f : 0.1f, false, 0.3f, uint32_t(bar * 8 + q));
  }
  Song song{116, 8};
  Buses b = std::move(a).Tiled(2);
  // Starts run from beat 1 to beat 29, across both halves, so the tune has to be played on the
  // tiled buses.
  static const float tune[][3] = {{1, 81, 0.5f}, {3, 84, 1}, {9, 86, 0.5f}, {11, 84, 1}, {15, 88, 1},
                                  {17, 81, 1},   {19, 79, 1}, {21, 77, 2},  {25, 76, 1}, {27, 79, 1}, {29, 74, 3}};
  for (auto& n : tune) Play(b.echoes, Bell(3.0f), song.Beat(n[0]), 0.05, Midi(n[1]), 0.09f, 0.3f);
  return b.Mix(music::kMapTheme, song.Beat(0.75), 0.3f, 0.3f, 1.0f, 0.22f, 0.8f);
}

// Writes one bar. The noise seeds reach from seed to seed + 45, so callers should step the seed by
// more than that per bar to keep the hits from repeating; BattleNormal steps by 100.
void BattleDrums(Stereo& s, const Song& song, int bar, bool busy, uint32_t seed) {
  double b0 = bar * 4.0;
  for (int q = 0; q < 4; ++q) Kick(s, song.Beat(b0 + q), 0.8f);
  if (busy) Kick(s, song.Beat(b0 + 2.75), 0.5f);
  Snare(s, song.Beat(b0 + 1), 0.5f, seed + 1);
  Snare(s, song.Beat(b0 + 3), 0.5f, seed + 2);
  // Sixteenths. Those halfway between beats (q = 2, 6, 10, 14) are loudest at 0.16, the ones on
  // the beat get 0.1 and the odd ones 0.06, which makes the pattern swing around the kick.
  for (int q = 0; q < 16; ++q)
    HiHat(s, song.Beat(b0 + q * 0.25), q % 4 == 2 ? 0.16f : (q % 2 ? 0.06f : 0.1f), q == 14, q % 2 ? 0.35f : -0.2f,
          seed + uint32_t(q) * 3);
}

eng::AudioClipPtr BattleNormal() {
  // Driving and bright: four on the floor, a pumping bass, stabs and a hook.
  Song half{128, 4};
  Buses a(half);
  std::vector<Chord> chords = {{57, 60, 64}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  std::vector<int> roots = {33, 33, 29, 31};
  for (int bar = 0; bar < 4; ++bar) {
    // The busy kick in the fourth bar works as a small fill, and tiling brings it back in the
    // eighth.
    BattleDrums(a.drums, half, bar, bar == 3, uint32_t(bar) * 100);
    int r = roots[size_t(bar)];
    // Semitones above the root's octave: 12 is the next octave, 10 a minor seventh. With root 33
    // the bar runs 45, 45, 57, 45, 45, 57, 45, 55.
    static const int line[8] = {0, 0, 12, 0, 0, 12, 0, 10};
    for (int i = 0; i < 8; ++i)
      Play(a.pads, Bass(0.3f), half.Beat(bar * 4.0 + i * 0.5), half.Beat(0.4), Midi(float(r + 12 + line[i])), 0.34f);
    // The stabs fall between the beats, where there is no kick. Their three notes are spread over
    // left, centre and right, and the seed differs for every note of the bar: 3 to 5, then 7 to 9,
    // on top of bar * 10.
    for (double off : {1.5, 3.5})
      for (size_t k = 0; k < 3; ++k)
        Play(a.echoes, Stab(), half.Beat(bar * 4.0 + off), half.Beat(0.25), Midi(float(chords[size_t(bar)][k] + 12)), 0.11f,
             (float(k) - 1.0f) * 0.5f, uint32_t(bar * 10 + int(off * 2) + int(k)));
  }
  PadChords(a.pads, half, chords, PadVoice(900), 0.06f);
  Song song{128, 8};
  Buses b = std::move(a).Tiled(2);
  // The hook: a minor pentatonic phrase in the second half.
  static const float hook[][3] = {{0, 69, 0.5f}, {0.5f, 72, 0.5f}, {1, 74, 1}, {2, 76, 0.5f}, {2.5f, 74, 0.5f}, {3, 72, 1},
                                  {4, 69, 0.5f}, {4.5f, 72, 0.5f}, {5, 74, 0.75f}, {6, 79, 0.5f}, {6.5f, 76, 1.5f}};
  // The phrase is eight beats long, so the two passes start at beats 16 and 24. The last note ends
  // at 24 + 6.5 + 1.5 = 32, exactly the end of the loop.
  for (int rep = 0; rep < 2; ++rep)
    for (auto& n : hook) Play(b.echoes, Lead(), song.Beat(16 + rep * 8 + n[0]), song.Beat(n[2]) * 0.9, Midi(n[1]), 0.12f, 0.1f);
  // Added after the tiling so that it marks the start of the loop alone and does not return in the
  // fifth bar.
  Crash(b.drums, 0, 0.18f, 9);
  return b.Mix(music::kBattleNormal, song.Beat(0.75), 0.3f, 0.3f, 0.8f, 0.14f, 0.85f);
}

eng::AudioClipPtr BattleBoss() {
  // Heavy and dark: phrygian, a driven sixteenth bass, brass and choir.
  Song half{140, 4};
  Buses a(half);
  // E minor, F, E minor, D. The step from E up to F, a semitone, gives the dark phrygian colour.
  std::vector<Chord> chords = {{52, 55, 59}, {53, 57, 60}, {52, 55, 59}, {50, 54, 57}};
  std::vector<int> roots = {28, 29, 28, 26};
  for (int bar = 0; bar < 4; ++bar) {
    double b0 = bar * 4.0;
    for (double k : {0.0, 0.75, 1.5, 2.0, 2.75, 3.5}) Kick(a.drums, half.Beat(b0 + k), 0.85f, 0.9f);
    Snare(a.drums, half.Beat(b0 + 1), 0.55f, uint32_t(bar) * 9 + 1);
    Snare(a.drums, half.Beat(b0 + 3), 0.55f, uint32_t(bar) * 9 + 2);
    for (int q = 0; q < 16; ++q)
      HiHat(a.drums, half.Beat(b0 + q * 0.25), q % 2 ? 0.07f : 0.12f, false, q % 2 ? 0.4f : -0.3f, uint32_t(bar * 16 + q));
    // A tom run closes the fourth bar: four hits from beat 2 to 3.5, falling 140, 115, 90, 65
    // while they cross from -0.6 on the left to 0.6 on the right.
    if (bar == 3)
      for (int t = 0; t < 4; ++t) Tom(a.drums, half.Beat(b0 + 2 + t * 0.5), 0.55f, 140.0f - float(t) * 25, float(t) * 0.4f - 0.6f);
    int r = roots[size_t(bar)];
    // Sixteenths on one note, except that steps 7 and 15 rise a semitone to push into what
    // follows: 40 becomes 41 in the first bar.
    for (int i = 0; i < 16; ++i)
      Play(a.pads, Bass(0.7f), half.Beat(b0 + i * 0.25), half.Beat(0.2), Midi(float(r + 12 + (i % 8 == 7 ? 1 : 0))), 0.3f);
    for (size_t k = 0; k < 3; ++k)
      Play(a.pads, Brass(), half.Beat(b0), half.Beat(1.5), Midi(float(chords[size_t(bar)][k])), 0.12f, (float(k) - 1) * 0.4f);
  }
  PadChords(a.pads, half, chords, Choir(), 0.09f);
  Song song{140, 8};
  Buses b = std::move(a).Tiled(2);
  static const float motif[][3] = {{0, 76, 1.5f}, {1.5f, 77, 0.5f}, {2, 76, 1}, {3, 74, 1},
                                   {4, 76, 2},    {6, 71, 0.5f},    {6.5f, 72, 0.5f}, {7, 74, 1}};
  // Two eight-beat passes from beat 16; the second is an octave higher, so its first note goes
  // from 76 to 88.
  for (int rep = 0; rep < 2; ++rep)
    for (auto& n : motif)
      Play(b.echoes, Lead(), song.Beat(16 + rep * 8 + n[0]), song.Beat(n[2]) * 0.92, Midi(n[1] + (rep ? 12.0f : 0.0f)), 0.1f, -0.1f);
  Crash(b.drums, 0, 0.2f, 3);
  // Beat 16 is where the motif enters, so the crash announces it.
  Crash(b.drums, song.Beat(16), 0.16f, 4);
  return b.Mix(music::kBattleBoss, song.Beat(0.5), 0.25f, 0.25f, 1.0f, 0.16f, 0.88f);
}

eng::AudioClipPtr BattleTutorial() {
  // Friendly: major key, claps, a marimba comping under a bell tune.
  Song half{112, 4};
  Buses a(half);
  // C, A minor, F, G, with a bass that alternates between root and fifth: 48 and 55 in the first
  // bar.
  std::vector<Chord> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  std::vector<int> roots = {36, 33, 29, 31};
  for (int bar = 0; bar < 4; ++bar) {
    double b0 = bar * 4.0;
    Kick(a.drums, half.Beat(b0), 0.7f);
    Kick(a.drums, half.Beat(b0 + 2), 0.7f);
    Clap(a.drums, half.Beat(b0 + 1), 0.45f, uint32_t(bar) * 2);
    Clap(a.drums, half.Beat(b0 + 3), 0.45f, uint32_t(bar) * 2 + 1);
    for (int q = 0; q < 8; ++q) HiHat(a.drums, half.Beat(b0 + q * 0.5 + 0.25), 0.08f, false, 0.25f, uint32_t(bar * 8 + q));
    int r = roots[size_t(bar)];
    for (int i = 0; i < 8; ++i)
      Play(a.pads, Bass(), half.Beat(b0 + i * 0.5), half.Beat(0.25), Midi(float(r + 12 + (i % 2 ? 7 : 0))), 0.28f);
    for (double off : {0.5, 1.5, 2.5, 3.5})
      for (size_t k = 0; k < 3; ++k)
        Play(a.tones, Marimba(), half.Beat(b0 + off), 0.05, Midi(float(chords[size_t(bar)][k])), 0.08f, (float(k) - 1) * 0.4f);
  }
  static const float tune[][3] = {{0, 72, 1}, {1, 76, 1},  {2, 79, 1.5f}, {3.5f, 77, 0.5f}, {4, 76, 1},  {5, 72, 1},  {6, 74, 2},
                                  {8, 72, 1}, {9, 76, 1}, {10, 79, 1},   {11, 81, 1},      {12, 79, 1}, {13, 77, 1}, {14, 74, 2}};
  // Played on a, before the tiling, so unlike the other themes' melodies this tune is heard in
  // both halves.
  for (auto& n : tune) Play(a.echoes, Bell(1.5f), half.Beat(n[0]), half.Beat(n[2]) * 0.5, Midi(n[1]), 0.16f, 0.15f);
  Song song{112, 8};
  // The counter line added below works out its notes from i: 84, 82, 80, 78 for the first four,
  // then three semitones lower, 81, 79, 77, 75, and the same eight again. Its half-beat offset
  // puts it between the beats.
  Buses b = std::move(a).Tiled(2);
  // A marimba counter line the second time.
  for (int i = 0; i < 16; ++i)
    Play(b.tones, Marimba(), song.Beat(16 + i + 0.5), 0.05, Midi(float(84 - (i % 4) * 2 - (i / 4) % 2 * 3)), 0.07f, -0.4f);
  return b.Mix(music::kBattleTutorial, song.Beat(0.75), 0.3f, 0.3f, 0.9f, 0.18f, 0.8f);
}

eng::AudioClipPtr VictoryTheme() {
  // A short fanfare that loops.
  Song song{120, 4};
  // Not tiled: the fanfare runs through all four bars, so everything is played straight into the
  // final buses.
  Buses b(song);
  // Chords here have three or four notes, so the loops ask each for its size. The bell figure
  // wraps with %: a three-note chord gives 0, 1, 2, 0, 1, 2, 0, 1, a four-note one goes round
  // twice.
  std::vector<Chord> chords = {{60, 64, 67}, {53, 57, 60, 65}, {55, 59, 62, 67}, {60, 64, 67, 72}};
  for (size_t bar = 0; bar < 4; ++bar)
    for (size_t k = 0; k < chords[bar].size(); ++k)
      Play(b.pads, Brass(), song.Beat(double(bar) * 4), song.Beat(3.6), Midi(float(chords[bar][k])), 0.1f, (float(k) - 1.5f) * 0.3f);
  static const float fanfare[][3] = {{0, 67, 0.33f}, {0.33f, 72, 0.33f}, {0.66f, 76, 0.33f}, {1, 79, 2}, {3, 77, 0.5f},
                                     {3.5f, 76, 0.5f}, {4, 77, 1}, {5, 81, 2}, {7.5f, 79, 0.5f}, {8, 79, 1},
                                     {9, 83, 1}, {10, 86, 2}, {12, 84, 3}};
  for (auto& n : fanfare) Play(b.tones, Lead(), song.Beat(n[0]), song.Beat(n[2]) * 0.9, Midi(n[1]), 0.14f);
  for (int bar = 0; bar < 4; ++bar)
    for (int i = 0; i < 8; ++i) {
      const Chord& c = chords[size_t(bar)];
      Play(b.echoes, Bell(2.0f), song.Beat(bar * 4.0 + i * 0.5), 0.05, Midi(float(c[size_t(i) % c.size()] + 12)), 0.06f, i % 2 ? 0.5f : -0.5f);
    }
  // A kick opens each bar, and a tom half a beat before the end leads into the next one, or back
  // to the start of the loop.
  for (int bar = 0; bar < 4; ++bar) {
    Kick(b.drums, song.Beat(bar * 4.0), 0.6f);
    Tom(b.drums, song.Beat(bar * 4.0 + 3.5), 0.4f, 110, 0.3f);
  }
  Crash(b.drums, 0, 0.2f, 7);
  return b.Mix(music::kVictoryTheme, song.Beat(0.5), 0.3f, 0.25f, 1.1f, 0.25f, 0.82f);
}

// --- Effects ---------------------------------------------------------------------------

Stereo Shot(double seconds) { return Stereo(size_t(seconds * kRate), false); }

eng::AudioClipPtr MenuSelect() {
  Stereo s = Shot(0.16);
  Voice v = Bell(0.8f);
  v.env = {0.001f, 0.09f, 0.0f, 0.05f};
  // Two short notes a fifth apart (880 and 1320 are 2 to 3). The second starts at 0.045 s, close
  // enough to be heard as one rising blip.
  Play(s, v, 0.0, 0.03, 880, 0.6f);
  Play(s, v, 0.045, 0.03, 1320, 0.5f);
  return Finish(sounds::kMenuSelect, s, 0.7f);
}

eng::AudioClipPtr Zoom() {
  Stereo s = Shot(2.6);
  // Two sweeps with slightly different times, ranges and seeds, one on each side. With the same
  // settings and seed they would merge into one sound in the middle.
  NoiseSweep(s, 0.0, 2.4, 180, 5000, 0.6f, 0.6f, -0.3f, 11, 0.9f);
  NoiseSweep(s, 0.05, 2.35, 220, 5600, 0.5f, 0.6f, 0.3f, 12, 0.9f);
  Voice v;
  v.wave = Wave::Sine, v.glideFrom = 160, v.glideTime = 2.2f, v.env = {0.6f, 1.0f, 0.9f, 0.3f};
  Play(s, v, 0.0, 2.2, 820, 0.25f);
  Room(s, 1.0f, 0.4f, 0.3f);
  return Finish(sounds::kZoom, s, 0.75f, 0.3f);
}

eng::AudioClipPtr LongShuffle() {
  Stereo s = Shot(1.5);
  // A fixed seed, not a random one: the gaps of 0.085 to 0.125 s between flicks sound uneven like
  // real cards.
  Rng rng(5);
  double t = 0.02;
  for (int i = 0; i < 12; ++i) {
    NoiseSweep(s, t, 0.05 + rng.Range(0, 0.02f), 3200 + rng.Range(-600, 600), 1800, 0.9f, 0.5f, rng.Range(-0.5f, 0.5f), uint32_t(40 + i), 0.002f);
    t += 0.085 + rng.Range(0, 0.04f);
  }
  Kick(s, t + 0.02, 0.25f, 1.6f);
  return Finish(sounds::kLongShuffle, s, 0.7f, 0.05f);
}

eng::AudioClipPtr Death() {
  Stereo s = Shot(1.9);
  Voice v = Bass(0.5f);
  // Keeps the saw and drive of Bass but replaces its filter and env, and glides from 440 down to
  // the 50 it is played at, for a long fall. The change is to a local copy, so the music's bass is
  // unaffected.
  v.glideFrom = 440, v.glideTime = 1.3f, v.cutoff = 300, v.filterEnv = 3000, v.env = {0.01f, 1.3f, 0.3f, 0.4f};
  v.voices = 3, v.detune = 25;
  Play(s, v, 0.0, 1.2, 50, 0.6f);
  NoiseSweep(s, 0.0, 1.6, 1200, 90, 0.7f, 0.3f, 0.0f, 21, 0.02f);
  Kick(s, 0.0, 0.6f, 0.6f);
  Room(s, 1.2f, 0.4f, 0.3f);
  return Finish(sounds::kDeath, s, 0.85f, 0.3f);
}

eng::AudioClipPtr TakeDamage() {
  Stereo s = Shot(0.55);
  // Thump, noise and falling buzz all start at 0.0 so that they read as a single blow; moving one
  // would split it in two.
  Kick(s, 0.0, 1.0f, 0.75f);
  NoiseSweep(s, 0.0, 0.28, 1400, 400, 1.2f, 0.4f, 0.0f, 31, 0.002f);
  Voice v;
  v.wave = Wave::Square, v.glideFrom = 300, v.glideTime = 0.15f, v.drive = 0.8f, v.cutoff = 1500, v.env = {0.002f, 0.12f, 0.0f, 0.1f};
  Play(s, v, 0.0, 0.1, 90, 0.35f);
  return Finish(sounds::kTakeDamage, s, 0.9f, 0.1f);
}

eng::AudioClipPtr Collide() {
  Stereo s = Shot(0.8);
  Voice z;
  z.wave = Wave::Square, z.glideFrom = 1400, z.glideTime = 0.18f, z.cutoff = 3000, z.env = {0.002f, 0.15f, 0.0f, 0.08f};
  // Two zaps of slightly different pitch come from both sides first. The noise, bell and kick
  // follow at 0.1 to 0.12 s as the impact, so those times belong together.
  Play(s, z, 0.0, 0.12, 260, 0.3f, -0.4f);
  Play(s, z, 0.0, 0.12, 300, 0.3f, 0.4f);
  NoiseSweep(s, 0.1, 0.35, 5000, 600, 0.8f, 0.4f, 0.0f, 41, 0.002f);
  Play(s, Bell(4.0f), 0.12, 0.05, 1760, 0.25f);
  Kick(s, 0.11, 0.5f, 1.2f);
  Room(s, 0.7f, 0.5f, 0.2f);
  return Finish(sounds::kCollide, s, 0.85f, 0.1f);
}

eng::AudioClipPtr CardPlace() {
  Stereo s = Shot(0.2);
  NoiseSweep(s, 0.0, 0.09, 1600, 500, 1.0f, 0.4f, 0.0f, 51, 0.001f);
  Kick(s, 0.0, 0.35f, 1.8f);
  return Finish(sounds::kCardPlace, s, 0.7f, 0.05f);
}

eng::AudioClipPtr VoidOut() {
  Stereo s = Shot(2.2);
  // The rise lasts until 0.55 s and overlaps the hit at 0.5, where kick, crash, bells and pad come
  // in. Move the hit and all of these times have to follow.
  NoiseSweep(s, 0.0, 0.55, 300, 6000, 0.7f, 0.5f, 0.0f, 61, 0.4f);
  Kick(s, 0.5, 1.0f, 0.6f);
  Crash(s, 0.5, 0.35f, 62);
  // Pitch sets both time and place: 69 plays at 0.5 s on the left (-0.4), 85 at 0.66 s on the
  // right (0.4), so the chord opens out as it climbs.
  for (int n : {69, 73, 76, 81, 85})
    Play(s, Bell(2.5f), 0.5 + (n - 69) * 0.01, 0.1, Midi(float(n)), 0.18f, float(n - 77) * 0.05f);
  Voice pad = PadVoice(3000);
  pad.env = {0.05f, 0.8f, 0.5f, 0.8f};
  for (int n : {57, 61, 64}) Play(s, pad, 0.5, 0.6, Midi(float(n)), 0.15f);
  Room(s, 1.3f, 0.35f, 0.35f);
  return Finish(sounds::kVoidOut, s, 0.88f, 0.4f);
}

eng::AudioClipPtr Match() {
  Stereo s = Shot(0.9);
  int notes[] = {88, 92, 95, 100};
  // Four rising notes 0.055 s apart, moving from -0.4 on the left to 0.35 on the right.
  for (int i = 0; i < 4; ++i) Play(s, Bell(3.0f), i * 0.055, 0.04, Midi(float(notes[i])), 0.22f, float(i) * 0.25f - 0.4f);
  NoiseSweep(s, 0.0, 0.4, 6000, 9000, 0.2f, 0.6f, 0.0f, 71, 0.01f);
  Delay(s, 0.12, 0.35f, 0.4f);
  return Finish(sounds::kMatch, s, 0.75f, 0.2f);
}

eng::AudioClipPtr UseSkill() {
  Stereo s = Shot(0.8);
  Voice v = Bell(3.5f);
  v.glideFrom = 380, v.glideTime = 0.35f, v.env = {0.01f, 0.5f, 0.3f, 0.2f}, v.fmDecay = 0.6f;
  Play(s, v, 0.0, 0.4, 1150, 0.35f);
  NoiseSweep(s, 0.0, 0.6, 800, 9000, 0.35f, 0.7f, 0.0f, 81, 0.1f);
  // Five sparkles over the glide, three semitones apart from 84 to 96, switching sides each time.
  for (int i = 0; i < 5; ++i) Play(s, Bell(2.0f), 0.15 + i * 0.06, 0.03, Midi(float(84 + i * 3)), 0.08f, i % 2 ? 0.5f : -0.5f);
  Room(s, 0.9f, 0.4f, 0.25f);
  return Finish(sounds::kUseSkill, s, 0.8f, 0.15f);
}

eng::AudioClipPtr NotEnoughMana() {
  Stereo s = Shot(0.4);
  Voice v;
  v.wave = Wave::Square, v.cutoff = 900, v.env = {0.002f, 0.05f, 0.8f, 0.03f};
  // The second buzz is lower (196 to 147, a fourth down) and longer, which makes the pair sound
  // like a refusal.
  Play(s, v, 0.0, 0.09, 196, 0.4f);
  Play(s, v, 0.14, 0.14, 147, 0.4f);
  return Finish(sounds::kNotEnoughMana, s, 0.7f);
}

// A dull double knock with a low buzz: "no", softer than the mana warning.
eng::AudioClipPtr Refuse() {
  Stereo s = Shot(0.35);
  Voice v;
  v.wave = Wave::Square, v.cutoff = 600, v.glideFrom = 240, v.glideTime = 0.05f, v.env = {0.002f, 0.06f, 0.5f, 0.04f};
  Play(s, v, 0.0, 0.07, 165, 0.35f);
  Play(s, v, 0.11, 0.1, 123, 0.35f);
  NoiseSweep(s, 0.0, 0.03, 900, 400, 0.25f, 0.5f, 0.0f, 121, 0.002f);
  return Finish(sounds::kRefuse, s, 0.65f);
}

// The pitch slides from `from` to `to` within 0.04 s. Selecting a card goes up, 900 to 1400, and
// deselecting goes down, 1100 to 700, so the two can be told apart by ear.
eng::AudioClipPtr Tick(const std::string& name, float from, float to) {
  Stereo s = Shot(0.1);
  Voice v;
  v.wave = Wave::Sine, v.glideFrom = from, v.glideTime = 0.04f, v.env = {0.001f, 0.04f, 0.0f, 0.03f};
  Play(s, v, 0.0, 0.03, to, 0.5f);
  NoiseSweep(s, 0.0, 0.012, 4000, 3000, 0.3f, 0.5f, 0.0f, 91, 0.0005f);
  return Finish(name, s, 0.55f);
}

eng::AudioClipPtr CardFlip() {
  Stereo s = Shot(0.22);
  // The noise rises here, while in CardPlace it falls, which keeps the two card sounds distinct.
  NoiseSweep(s, 0.0, 0.16, 1200, 5200, 0.8f, 0.5f, 0.0f, 101, 0.01f);
  return Finish(sounds::kCardFlip, s, 0.6f, 0.05f);
}

eng::AudioClipPtr LevelUp() {
  Stereo s = Shot(1.6);
  int notes[] = {72, 76, 79, 84, 88};
  // Four quick notes, then a fifth held for 0.6 s. That one starts at 4 * 0.09 = 0.36, the same
  // moment as the brass chord and the crash below, so a change of spacing must move them too.
  for (int i = 0; i < 5; ++i) Play(s, Lead(), i * 0.09, i == 4 ? 0.6 : 0.08, Midi(float(notes[i])), 0.18f);
  for (int n : {60, 64, 67, 72}) Play(s, Brass(), 0.36, 0.7, Midi(float(n)), 0.1f);
  Crash(s, 0.36, 0.1f, 111);
  Room(s, 1.0f, 0.4f, 0.28f);
  return Finish(sounds::kLevelUp, s, 0.85f, 0.3f);
}

eng::AudioClipPtr ManaGain() {
  Stereo s = Shot(0.45);
  Voice v = Bell(1.0f);
  // Both notes use this voice, so each slides up from 500: first to 1000, then to 1500.
  v.glideFrom = 500, v.glideTime = 0.12f, v.env = {0.005f, 0.25f, 0.0f, 0.1f};
  Play(s, v, 0.0, 0.08, 1000, 0.4f);
  Play(s, v, 0.08, 0.08, 1500, 0.3f);
  Delay(s, 0.09, 0.3f, 0.3f);
  return Finish(sounds::kManaGain, s, 0.7f, 0.1f);
}

using Maker = std::function<eng::AudioClipPtr()>;

const std::map<std::string, Maker>& Makers() {
  // Holds functions, so building the table makes no sound. Every name in MusicNames() and
  // SoundNames() needs an entry here, or MakeClip returns null for it.
  static const std::map<std::string, Maker> m = {
      {music::kTitleTheme, TitleTheme},
      {music::kMapTheme, MapTheme},
      {music::kBattleTutorial, BattleTutorial},
      {music::kBattleBoss, BattleBoss},
      {music::kBattleNormal, BattleNormal},
      {music::kVictoryTheme, VictoryTheme},
      {sounds::kMenuSelect, MenuSelect},
      {sounds::kZoom, Zoom},
      {sounds::kLongShuffle, LongShuffle},
      {sounds::kDeath, Death},
      {sounds::kTakeDamage, TakeDamage},
      {sounds::kCollide, Collide},
      {sounds::kCardPlace, CardPlace},
      {sounds::kVoidOut, VoidOut},
      {sounds::kMatch, Match},
      {sounds::kUseSkill, UseSkill},
      {sounds::kNotEnoughMana, NotEnoughMana},
      {sounds::kCardSelect, [] { return Tick(sounds::kCardSelect, 900, 1400); }},
      {sounds::kCardDeselect, [] { return Tick(sounds::kCardDeselect, 1100, 700); }},
      {sounds::kRefuse, Refuse},
      {sounds::kCardFlip, CardFlip},
      {sounds::kLevelUp, LevelUp},
      {sounds::kManaGain, ManaGain},
  };
  return m;
}

}  // namespace

const std::vector<std::string>& MusicNames() {
  static const std::vector<std::string> names = {music::kTitleTheme,  music::kMapTheme,    music::kBattleTutorial,
                                                 music::kBattleBoss,  music::kBattleNormal, music::kVictoryTheme};
  return names;
}

const std::vector<std::string>& SoundNames() {
  static const std::vector<std::string> names = {
      sounds::kMenuSelect,   sounds::kZoom,      sounds::kLongShuffle,   sounds::kDeath,
      sounds::kTakeDamage,   sounds::kCollide,   sounds::kCardPlace,     sounds::kVoidOut,
      sounds::kMatch,        sounds::kUseSkill,  sounds::kNotEnoughMana, sounds::kCardSelect,
      sounds::kCardDeselect, sounds::kCardFlip,  sounds::kLevelUp,       sounds::kManaGain,
      sounds::kRefuse};
  return names;
}

// Part of every cache key: bump it with any change to what the synthesiser
// makes, so no run plays a sound an older version cached.
constexpr const char* kSoundGeneratorVersion = "synth-1";

eng::AudioClipPtr MakeClip(const std::string& name) {
  // Synthesises afresh on each call and keeps nothing; RegisterSounds puts the clip cache in
  // front. An unknown name gives null.
  auto it = Makers().find(name);
  return it == Makers().end() ? nullptr : it->second();
}

void RegisterSounds(eng::Resources& res, int threads) {
  // Each clip is made when it is first played (a battle plays one of the six
  // music loops; making them all took a quarter of a second at start-up),
  // or read from the cache folder when an earlier run made it.
  (void)threads;
  for (const auto* list : {&MusicNames(), &SoundNames()})
    for (const auto& name : *list) {
      auto clip = std::make_shared<eng::AudioClip>();
      clip->name = name;
      // The name is captured by value, because this runs long after the loop and its variables are
      // gone.
      clip->MakeOnFirstUse([name](eng::AudioClip& c) {
        eng::AudioClipPtr made = eng::ClipCache::Get(name, kSoundGeneratorVersion, [&] { return MakeClip(name); });
        // Without a result the clip keeps its name and is otherwise left as it was.
        if (!made) return;
        // The fields are copied into c because the resources already hold this clip object;
        // putting another in its place would not reach those who share the pointer.
        c.sampleRate = made->sampleRate;
        c.channels = made->channels;
        c.pcm = made->pcm;
        c.samples = made->samples;
      });
      res.AddClip(name, std::move(clip));
    }
}

}  // namespace ember::procgen
