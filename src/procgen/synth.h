#pragma once
// A small synthesiser for the game's music and effects: oscillators,
// envelopes, filters, drums, and a mix bus with delay and reverb. Notes are
// written into a stereo buffer; a looping buffer wraps notes that run past
// its end back to its start so a loop plays without a seam.
#include <cstdint>
#include <vector>

#include "engine/audio/clip.h"

namespace ember::procgen::synth {

constexpr int kRate = 44100;

// Frequency of a MIDI note (69 = A4 = 440 Hz).
float Midi(float note);

// A stereo buffer at its own sample rate: soft parts (pads, bass) can be
// made at a fraction of the output rate and mixed up, which costs far less.
struct Stereo {
  std::vector<float> l, r;
  bool loop = false;  // notes past the end wrap to the start
  int rate = kRate;
  explicit Stereo(size_t frames = 0, bool looping = false, int sampleRate = kRate)
      : l(frames, 0.0f), r(frames, 0.0f), loop(looping), rate(sampleRate) {}
  // A buffer of `seconds` at `sampleRate`.
  static Stereo Of(double seconds, bool looping, int sampleRate = kRate) {
    return Stereo(size_t(seconds * sampleRate + 0.5), looping, sampleRate);
  }
  size_t frames() const { return l.size(); }
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };

struct Envelope {
  float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.2f;  // seconds, level 0..1
};

// One synthesised note: `voices` detuned copies of the wave, through an
// optional low-pass that opens with `filterEnv`, shaped by `env`.
struct Voice {
  Wave wave = Wave::Saw;
  Envelope env;
  int voices = 1;
  float detune = 0.0f;      // cents between copies
  float cutoff = 20000.0f;  // Hz; 20000 leaves the sound unfiltered
  float filterEnv = 0.0f;   // extra cutoff at the note's start, decaying with the envelope's decay
  float resonance = 0.0f;   // 0..0.9
  float glideFrom = 0.0f;   // start frequency of a pitch slide (0 = none)
  float glideTime = 0.05f;
  float vibrato = 0.0f;     // depth in semitones
  float vibratoRate = 5.0f;
  float drive = 0.0f;       // soft saturation, 0 = clean
  float fm = 0.0f;          // sine only: index of a 2:1 modulator (bells and keys)
  float fmDecay = 0.3f;
};

// Adds a note starting at `start` seconds, held `hold` seconds before its
// release, at `freq` Hz with loudness `gain` and position `pan` (-1..1).
void Play(Stereo& out, const Voice& v, double start, double hold, float freq, float gain, float pan = 0.0f,
          uint32_t seed = 1);

// Drum sounds, each with its own character.
void Kick(Stereo& out, double start, float gain, float pitch = 1.0f);
void Snare(Stereo& out, double start, float gain, uint32_t seed);
void Clap(Stereo& out, double start, float gain, uint32_t seed);
void HiHat(Stereo& out, double start, float gain, bool open, float pan, uint32_t seed);
void Tom(Stereo& out, double start, float gain, float pitch, float pan);
void Crash(Stereo& out, double start, float gain, uint32_t seed);
// A burst of filtered noise whose band sweeps from `f0` to `f1` Hz.
void NoiseSweep(Stereo& out, double start, double length, float f0, float f1, float gain, float q, float pan,
                uint32_t seed, float attack = 0.01f);

// Effects applied over a whole buffer. For a loop they wrap too, so the
// tail of the end rings into the start.
void Delay(Stereo& s, double seconds, float feedback, float mix, bool pingPong = true);
// With `wetOnly` the buffer is replaced by the reverberation alone.
void Reverb(Stereo& s, float size, float damping, float mix, bool wetOnly = false);
// Reverb worked out at about 11 kHz (a room is dark and soft, so little is
// lost) and added back: far cheaper than Reverb at the full rate.
void Room(Stereo& s, float size, float damping, float wet);
// Adds `src` scaled by `gain` into `dst` (same duration; a slower `src` is
// interpolated up to `dst`'s rate).
void MixInto(Stereo& dst, const Stereo& src, float gain);
// Scales to a peak of `peak`, softly limiting, and returns the clip.
eng::AudioClipPtr Finish(const std::string& name, Stereo& s, float peak = 0.89f, float fadeOut = 0.0f);

}  // namespace ember::procgen::synth
