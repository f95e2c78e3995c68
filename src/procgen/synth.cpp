/*
 * Adds notes and drum hits into a stereo buffer, then can echo, reverberate and pack that buffer
 * into a 16-bit clip. Play and the drum functions turn seconds into frames, set up oscillator,
 * noise and filter state as locals, and let ForFrames call them back in frame order, so a callback
 * may advance its state by one step per call. Delay, Reverb and Room work on what the buffer
 * already holds, so sounds added later stay dry. Finish comes last, since it sets the level from
 * the loudest sample. Apart from the sine table, filled on first use, nothing is kept between
 * calls.
 */
#include "procgen/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace ember::procgen::synth {
namespace {

constexpr float kTwoPi = 6.2831853f;

// Sine by table: far cheaper than std::sin per sample, and exact enough.
constexpr int kTable = 4096;
// The extra entry at the end repeats the start of the cycle, so interpolation can read i + 1 from
// the last step without wrapping the index.
const std::array<float, kTable + 1>& SineTable() {
  static const std::array<float, kTable + 1> t = [] {
    std::array<float, kTable + 1> a{};
    for (int i = 0; i <= kTable; ++i) a[size_t(i)] = std::sin(kTwoPi * float(i) / float(kTable));
    return a;
  }();
  return t;
}
// Leaves out the floor that Sin01 does, so the caller must keep the phase below 1: at 0.9999 i is
// 4095 and i + 1 is the table's last entry.
inline float SinUnit(float phase) {  // phase in turns, 0 <= phase < 1
  float x = phase * float(kTable);
  int i = int(x);
  float f = x - float(i);
  const auto& t = SineTable();
  return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}
inline float Sin01(float phase) {  // phase in turns, any value
  int whole = int(phase);
  // The int conversion rounds toward zero, so negative phases need one more step down: -0.25 gives
  // 0, the comparison makes it -1, and the phase becomes 0.75.
  whole -= phase < float(whole);  // floor, without a library call per sample
  phase -= float(whole);
  float x = phase * float(kTable);
  int i = int(x);
  float f = x - float(i);
  const auto& t = SineTable();
  return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}

// Band-limited step correction for saw and square edges.
inline float PolyBlep(float t, float dt) {
  // t is the phase and dt its step per sample. Just after the wrap the result climbs from -1 at t
  // = 0 to 0 at t = dt; just before it, from 0 to 1. A saw subtracting this passes through 0 at
  // its jump instead of leaping from 1 to -1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Xorshift generator: the sequence depends on the seed alone, so a sound made twice with one seed
// is identical. The multiplication spreads neighbouring seeds far apart, and the added 1 gives
// seed 0 a non-zero state, which xorshift needs to move at all.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1u) {}
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Reading the bits as signed and dividing by 2 to the 31st gives a value from -1 to 1.
    return float(int32_t(s)) * (1.0f / 2147483648.0f);
  }
};

// Chamberlin state-variable filter; cheap and stable below a quarter of the rate.
struct Svf {
  // The two integrators are the filter's whole memory. Low, Band and High each advance them by one
  // sample, so call just one of them per input sample; Set changes only the coefficients and can
  // be called mid-sound.
  float low = 0, band = 0;
  float f = 1, q = 1;
  void Set(float cutoff, float resonance, float rate) {
    // At 44100 Hz the upper bound is 8820 Hz, so higher cutoffs all act as that one.
    cutoff = std::clamp(cutoff, 20.0f, rate * 0.2f);
    f = 2.0f * std::sin(3.14159265f * cutoff / rate);
    // Damping: 1.41 is a plain (Butterworth-like) slope; smaller rings.
    q = std::max(1.41f * (1.0f - std::clamp(resonance, 0.0f, 0.95f)), 0.08f);
    // The filter is stable only while f * f + 2 * f * q stays below 4.
    float limit = -q + std::sqrt(q * q + 3.6f);
    // The limit solves f * f + 2 * f * q = 3.6, a margin below 4. With no resonance q is 1.41 and
    // f stops near 0.954, which holds the real cutoff to about 7 kHz at 44100 Hz.
    f = std::min(f, limit);
  }
  // The order matters: low moves with the band value of the previous sample, then high uses the
  // new low, then band uses the new high. The input therefore reaches the low output one call
  // later.
  float Low(float x) {
    low += f * band;
    float high = x - low - q * band;
    band += f * high;
    return low;
  }
  float Band(float x) {
    Low(x);
    return band;
  }
  // Same step as Low, repeated here because high is not stored.
  float High(float x) {
    low += f * band;
    float high = x - low - q * band;
    band += f * high;
    return high;
  }
};

// Constant-power pan: the squares of the gains add up to 2 at any position. The centre gives 1 on
// both sides, and hard right gives 0 and about 1.41.
inline void PanGains(float pan, float& gl, float& gr) {
  float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  gl = std::cos(a) * 1.41421356f;
  gr = std::sin(a) * 1.41421356f;
}

// Calls fn(frameIndexInBuffer, sampleIndexFromStart) for the frames of a
// sound of `length` frames starting at `startFrame`, wrapping in a loop.
template <class Fn>
void ForFrames(Stereo& out, long long startFrame, long long length, Fn&& fn) {
  long long n = (long long)out.frames();
  // An empty buffer must leave here, as the loop branch takes a remainder by n.
  if (n == 0 || length <= 0) return;
  if (out.loop) {
    // The second remainder brings negative starts into range: frame -10 in a buffer of 100 becomes
    // 90. A sound longer than the loop goes round again and adds onto itself.
    long long k = ((startFrame % n) + n) % n;
    for (long long i = 0; i < length; ++i) {
      fn(size_t(k), i);
      if (++k == n) k = 0;
    }
  } else {
    // Clips the sound to the buffer. One starting at frame -100 has its first call with i = 100,
    // and one starting past the end gets no calls.
    long long i0 = std::max(0LL, -startFrame), i1 = std::min(length, n - startFrame);
    for (long long i = i0; i < i1; ++i) fn(size_t(startFrame + i), i);
  }
}

// Multiplier that takes the last 8 ms of a sound of `length` frames to zero,
// so a drum cut off at its end never clicks.
inline float Tail(long long i, long long length, float rate) {
  // At 44100 Hz the fade covers about 353 frames, so with 176 frames to go the factor is close to
  // a half.
  float left = float(length - i) / (0.008f * rate);
  return left < 1.0f ? std::max(left, 0.0f) : 1.0f;
}

}  // namespace

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

namespace {

// The amplitude envelope, advanced one sample at a time with no exp per
// sample: attack ramps up, decay and release fall exponentially (release
// also fades linearly so it ends at exactly zero).
struct EnvState {
  // Frame positions counted from the note's start. Next multiplies its state on each call, so it
  // must be called once per frame with i rising.
  long long attackEnd, holdEnd, releaseEnd;
  float sustain, level = 0, decayMul, releaseMul, attackStep, releaseFade = 1, releaseFadeStep;
  float decayPart = 1;  // the part above sustain, decaying
  EnvState(const Envelope& e, double hold, float rate) {
    // At least one frame, as attackStep divides by it. The same minimum on the release protects
    // releaseFadeStep.
    attackEnd = std::max(1LL, (long long)(e.attack * rate));
    holdEnd = std::max(attackEnd, (long long)(hold * rate));
    releaseEnd = holdEnd + std::max(1LL, (long long)(e.release * rate));
    sustain = e.sustain;
    attackStep = 1.0f / float(attackEnd);
    // The factor of 5 means that after `decay` seconds the part above sustain is down to exp(-5),
    // under 1 percent. The release uses the same rule.
    decayMul = std::exp(-5.0f / (std::max(e.decay, 0.001f) * rate));
    releaseMul = std::exp(-5.0f / (std::max(e.release, 0.001f) * rate));
    releaseFadeStep = 1.0f / float(releaseEnd - holdEnd);
  }
  float Next(long long i) {
    if (i < attackEnd) return level = float(i) * attackStep;
    if (i < holdEnd) {
      decayPart *= decayMul;
      return level = sustain + (1.0f - sustain) * decayPart;
    }
    // Release starts from whatever level the note last had, so there is no jump. The linear fade
    // goes only into the returned value; storing it in level would compound it every frame.
    level *= releaseMul;
    releaseFade -= releaseFadeStep;
    return level * std::max(releaseFade, 0.0f);
  }
};

// The wave is a template parameter, so the oscillator choice is settled at compile time and costs
// nothing in the per-sample loop.
template <Wave W>
void PlayWave(Stereo& out, const Voice& v, long long startFrame, long long length, double hold, float freq, float gain,
              float gl, float gr, uint32_t seed) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  // 7 is also the size of the phase and ratio arrays, so raise them together.
  int copies = std::clamp(v.voices, 1, 7);
  float phase[7], ratio[7];
  Noise noise(seed);
  for (int k = 0; k < copies; ++k) {
    // Runs from -1 to 1 over the copies. Three copies with a detune of 10 sit at -10, 0 and +10
    // cents, so detune is how far the outermost copies lie from the centre.
    float spread = copies == 1 ? 0.0f : (float(k) / float(copies - 1) - 0.5f) * 2.0f;
    ratio[k] = std::pow(2.0f, spread * v.detune / 1200.0f);
    // Scattered start phases keep the copies from beginning in step and adding up to one sharp
    // peak. They come from the seed, so the note stays repeatable.
    phase[k] = noise.Next() * 0.5f + 0.5f;
  }
  // Copies out of step add in power rather than amplitude, hence the square root: four copies are
  // each halved.
  float norm = gain / std::sqrt(float(copies));
  Svf filter;
  bool filtered = v.cutoff < 19000.0f || v.filterEnv > 0;
  // The 32 is there because this factor is applied once per 32 frames. After the envelope's decay
  // time the extra cutoff is down to exp(-4), about 2 percent.
  float filterDecay = std::exp(-4.0f * 32.0f / (std::max(v.env.decay, 0.001f) * rate)), filterAmount = v.filterEnv;
  EnvState env(v.env, hold, rate);
  // Without a slide this is 0, so the test in the loop fails on every frame and its division by
  // glideEnd is never reached.
  long long glideEnd = v.glideFrom > 0 ? (long long)(v.glideTime * rate) : 0;
  float vibDepth = v.vibrato * 0.0577623f;  // semitones to a frequency ratio, to first order
  float fmIndex = v.fm * 0.159f, fmMul = std::exp(-1.0f / (std::max(v.fmDecay, 0.01f) * rate)), fmPhase = 0;
  float vibPhase = 0, vibInc = v.vibratoRate / float(rate);
  ForFrames(out, startFrame, length, [&](size_t idx, long long i) {
    float level = env.Next(i);
    float f = freq;
    if (i < glideEnd) f = v.glideFrom + (freq - v.glideFrom) * (float(i) / float(glideEnd));
    if (vibDepth > 0) {
      vibPhase += vibInc;
      // The last factor brings the vibrato in over the first half second. vibPhase is never
      // wrapped, which is why this needs Sin01.
      f *= 1.0f + vibDepth * Sin01(vibPhase) * std::min(1.0f, float(i) * (2.0f / float(rate)));
    }
    float dt = f * invRate;
    float s = 0;
    for (int k = 0; k < copies; ++k) {
      float inc = dt * ratio[k];
      float ph = phase[k];
      float o;
      if constexpr (W == Wave::Sine) {
        // The modulator can push the phase below 0 or past 1, so this path takes Sin01; the
        // unmodulated phase is already wrapped and can use the cheaper SinUnit. Once the index has
        // decayed to almost nothing the modulator is skipped.
        o = fmIndex > 1e-3f ? Sin01(ph + fmIndex * SinUnit(fmPhase)) : SinUnit(ph);
      } else if constexpr (W == Wave::Triangle) {
        o = 1.0f - 4.0f * std::fabs(ph - 0.5f);
      } else if constexpr (W == Wave::Saw) {
        o = 2.0f * ph - 1.0f - PolyBlep(ph, inc);
      } else if constexpr (W == Wave::Square) {
        o = ph < 0.5f ? 1.0f : -1.0f;
        // A square has two jumps: the rising one at phase 0 and the falling one at 0.5. Shifting
        // the phase by half a turn puts the falling edge at 0, so the same correction serves it
        // with the opposite sign.
        o += PolyBlep(ph, inc);
        float p2 = ph + 0.5f;
        if (p2 >= 1.0f) p2 -= 1.0f;
        o -= PolyBlep(p2, inc);
      } else {
        o = noise.Next();
      }
      ph += inc;
      // One subtraction is enough while a copy's frequency stays below the sample rate.
      if (ph >= 1.0f) ph -= 1.0f;
      phase[k] = ph;
      s += o;
    }
    if constexpr (W == Wave::Sine) {
      fmPhase += dt * 2.0f;
      if (fmPhase >= 1.0f) fmPhase -= 1.0f;
      fmIndex *= fmMul;
    }
    if (filtered) {
      // Set needs a sine and a square root, so the coefficients are refreshed only every 32
      // frames. Frame 0 passes the test, so a note begins with its own cutoff.
      if ((i & 31) == 0) {
        filter.Set(v.cutoff + filterAmount, v.resonance, rate);
        filterAmount *= filterDecay;
      }
      s = filter.Low(s);
    }
    if (v.drive > 0) {
      // The curve keeps the result between -1 and 1: with a drive of 0.5, an input of 1 becomes 3
      // and comes out as 0.75. It runs before the envelope, so a note keeps its amount of
      // saturation as it fades.
      float x = s * (1.0f + v.drive * 4.0f);
      s = x / (1.0f + std::fabs(x));
    }
    s *= level * norm;
    out.l[idx] += s * gl;
    out.r[idx] += s * gr;
  });
}

}  // namespace

void Play(Stereo& out, const Voice& v, double start, double hold, float freq, float gain, float pan, uint32_t seed) {
  const float rate = float(out.rate);
  // An attack of 0.5 s with a hold of 0.1 s is held for 0.501 s, so short notes with slow attacks
  // last longer than asked.
  hold = std::max(hold, double(v.env.attack) + 0.001);  // a note always reaches its peak
  long long startFrame = (long long)std::llround(start * rate);
  long long length = (long long)std::llround((hold + v.env.release) * rate);
  float gl, gr;
  PanGains(pan, gl, gr);
  switch (v.wave) {
    case Wave::Sine: return PlayWave<Wave::Sine>(out, v, startFrame, length, hold, freq, gain, gl, gr, seed);
    case Wave::Triangle: return PlayWave<Wave::Triangle>(out, v, startFrame, length, hold, freq, gain, gl, gr, seed);
    case Wave::Saw: return PlayWave<Wave::Saw>(out, v, startFrame, length, hold, freq, gain, gl, gr, seed);
    case Wave::Square: return PlayWave<Wave::Square>(out, v, startFrame, length, hold, freq, gain, gl, gr, seed);
    case Wave::Noise: return PlayWave<Wave::Noise>(out, v, startFrame, length, hold, freq, gain, gl, gr, seed);
  }
}

void Kick(Stereo& out, double start, float gain, float pitch) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  float ph = 0;
  Noise n(77);
  // The pitch falls from 160 Hz towards 45 Hz, both scaled by `pitch`, and covers half the way in
  // about 25 ms. The noise seed is fixed, so kicks with the same settings sound alike.
  float sweep = 1.0f, sweepMul = std::exp(-28.0f * invRate), amp = 1.0f, ampMul = std::exp(-7.5f * invRate);
  const long long len = (long long)(0.45 * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    float t = float(i) * invRate;
    float f = (45.0f + 115.0f * sweep) * pitch;
    sweep *= sweepMul;
    ph += f * invRate;
    float body = Sin01(ph) * amp;
    amp *= ampMul;
    float click = t < 0.006f ? n.Next() * (1.0f - t / 0.006f) * 0.5f : 0.0f;
    float s = (body + click) * gain * Tail(i, len, rate);
    // Rounds off loud peaks: a sample of 1 becomes about 0.77, while quiet ones pass almost
    // unchanged.
    s = s / (1.0f + std::fabs(s) * 0.3f);
    out.l[idx] += s;
    out.r[idx] += s;
  });
}

void Snare(Stereo& out, double start, float gain, uint32_t seed) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  Noise n(seed);
  Svf hp;
  hp.Set(1800.0f, 0.2f, rate);
  float ph = 0;
  // The 185 Hz tone dies twice as fast as the noise, so the hit starts with some body and ends as
  // rattle.
  float toneEnv = 0.6f, toneMul = std::exp(-30.0f * invRate), rattleEnv = 0.8f, rattleMul = std::exp(-15.0f * invRate);
  const long long len = (long long)(0.3 * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    ph += 185.0f * invRate;
    float tone = Sin01(ph) * toneEnv;
    float rattle = hp.High(n.Next()) * rattleEnv;
    toneEnv *= toneMul, rattleEnv *= rattleMul;
    float s = (tone + rattle) * gain * Tail(i, len, rate);
    out.l[idx] += s;
    out.r[idx] += s;
  });
}

void Clap(Stereo& out, double start, float gain, uint32_t seed) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  Noise n(seed);
  Svf bp;
  bp.Set(1300.0f, 0.5f, rate);
  const long long len = (long long)(0.25 * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    float t = float(i) * invRate;
    // Three quick slaps and a short tail.
    float env = 0;
    // The slaps start at 0, 11 and 22 ms. Taking the maximum instead of the sum keeps the envelope
    // from exceeding 1 where they overlap; the tail starts at 0.6 under the third slap and takes
    // over about 3 ms later.
    for (int k = 0; k < 3; ++k) {
      float tk = t - float(k) * 0.011f;
      if (tk >= 0) env = std::max(env, std::exp(-tk * 180.0f));
    }
    env = std::max(env, t > 0.022f ? std::exp(-(t - 0.022f) * 18.0f) * 0.6f : 0.0f);
    float s = bp.Band(n.Next()) * env * gain * 2.0f * Tail(i, len, rate);
    out.l[idx] += s * 0.9f;
    out.r[idx] += s;
  });
}

void HiHat(Stereo& out, double start, float gain, bool open, float pan, uint32_t seed) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  Noise n(seed);
  Svf hp;
  hp.Set(7500.0f, 0.3f, rate);
  float gl, gr;
  PanGains(pan, gl, gr);
  // Decay rate per second, paired with the length below: both kinds have fallen to under 2 percent
  // by their end, and Tail removes the rest.
  float decay = open ? 9.0f : 55.0f;
  float env = gain, mul = std::exp(-decay * invRate);
  const long long len = (long long)((open ? 0.45 : 0.09) * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    float s = hp.High(n.Next()) * env * Tail(i, len, rate);
    env *= mul;
    out.l[idx] += s * gl;
    out.r[idx] += s * gr;
  });
}

void Tom(Stereo& out, double start, float gain, float pitch, float pan) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  float gl, gr;
  PanGains(pan, gl, gr);
  float ph = 0;
  float bend = 0.6f, bendMul = std::exp(-12.0f * invRate), env = gain, envMul = std::exp(-6.5f * invRate);
  const long long len = (long long)(0.5 * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    // `pitch` is in Hz here, unlike the ratio Kick takes. A tom at 100 Hz starts at 160 Hz and
    // settles towards 100.
    ph += pitch * (1.0f + bend) * invRate;
    float s = Sin01(ph) * env * Tail(i, len, rate);
    bend *= bendMul, env *= envMul;
    out.l[idx] += s * gl;
    out.r[idx] += s * gr;
  });
}

void Crash(Stereo& out, double start, float gain, uint32_t seed) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  // Separate noise and slightly different cutoffs make the two sides unrelated, which gives the
  // crash its width.
  Noise nl(seed), nr(seed + 1);
  Svf hl, hr;
  hl.Set(5000.0f, 0.1f, rate);
  hr.Set(5200.0f, 0.1f, rate);
  float decay = 1.0f, mul = std::exp(-2.6f * invRate);
  const long long len = (long long)(1.8 * rate);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    float t = float(i) * invRate;
    // The second factor is a 2.5 ms fade-in.
    float env = decay * std::min(1.0f, t * 400.0f) * Tail(i, len, rate);
    decay *= mul;
    out.l[idx] += hl.High(nl.Next()) * env * gain;
    out.r[idx] += hr.High(nr.Next()) * env * gain;
  });
}

void NoiseSweep(Stereo& out, double start, double length, float f0, float f1, float gain, float q, float pan,
                uint32_t seed, float attack) {
  const float rate = float(out.rate), invRate = 1.0f / rate;
  long long sf = (long long)std::llround(start * rate);
  long long len = (long long)std::llround(length * rate);
  Noise n(seed);
  Svf bp;
  float gl, gr;
  PanGains(pan, gl, gr);
  ForFrames(out, sf, len, [&](size_t idx, long long i) {
    float u = float(i) / float(std::max(1LL, len));
    // Moves by equal ratios, so the sweep sounds even: from 200 to 3200 Hz it is at 800 halfway.
    // f0 must not be 0, and both ends need the same sign.
    if ((i & 31) == 0) bp.Set(f0 * std::pow(f1 / f0, u), q, rate);
    float t = float(i) * invRate;
    // The factor 1 - u reaches zero at the end by itself, so no Tail is needed here.
    float env = std::min(1.0f, t / std::max(attack, 0.001f)) * (1.0f - u) * (1.0f - u * 0.3f);
    float s = bp.Band(n.Next()) * env * gain;
    out.l[idx] += s * gl;
    out.r[idx] += s * gr;
  });
}

void Delay(Stereo& s, double seconds, float feedback, float mix, bool pingPong) {
  const float rate = float(s.rate);
  size_t len = std::max<size_t>(1, size_t(seconds * rate));
  std::vector<float> bl(len, 0.0f), br(len, 0.0f);
  size_t pos = 0;
  // For a loop a first pass only fills the lines, so the real pass starts with the loop's own echoes.
  auto step = [&](float& l, float& r, bool write) {
    // The delayed samples are read before their slots are overwritten, which makes the delay
    // exactly len frames. Both lines share pos and must have the same length.
    float dl = bl[pos], dr = br[pos];
    if (pingPong) {
      // Inputs and feedback both cross over, so a sound on the left echoes first on the right,
      // then on the left, and so on. Keep feedback below 1 or the echoes do not die away.
      bl[pos] = r * 0.6f + dr * feedback;
      br[pos] = l * 0.6f + dl * feedback;
    } else {
      bl[pos] = l + dl * feedback;
      br[pos] = r + dr * feedback;
    }
    if (++pos == len) pos = 0;
    if (write) l += dl * mix, r += dr * mix;
  };
  if (s.loop)
    for (size_t i = 0; i < s.frames(); ++i) step(s.l[i], s.r[i], false);
  // pos carries on from the first pass; resetting it would put the stored echoes at the wrong
  // times.
  for (size_t i = 0; i < s.frames(); ++i) step(s.l[i], s.r[i], true);
}

void Reverb(Stereo& s, float size, float damping, float mix, bool wetOnly) {
  const float rate = float(s.rate);
  // Four damped combs and two all-passes per side, the right side spread.
  static const int combs[4] = {1116, 1277, 1422, 1557};
  static const int alls[2] = {556, 341};
  // An echo line whose feedback passes through a one-pole low-pass, so high notes die sooner. A
  // damp of 0 leaves the feedback unfiltered. Run reads buf unchecked, so the scaled length must
  // be at least one frame.
  struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float Run(float x, float fb, float damp) {
      float y = buf[pos];
      store = y * (1 - damp) + store * damp;
      buf[pos] = x + store * fb;
      if (++pos == buf.size()) pos = 0;
      return y;
    }
  };
  struct All {
    std::vector<float> buf;
    size_t pos = 0;
    float Run(float x) {
      float b = buf[pos];
      buf[pos] = x + b * 0.5f;
      if (++pos == buf.size()) pos = 0;
      return b - x;
    }
  };
  Comb cl[4], cr[4];
  All al[2], ar[2];
  for (int i = 0; i < 4; ++i) {
    // The lengths are meant for 44100 Hz: at size 1 and 11025 Hz the first comb has 279 frames
    // instead of 1116. Size stretches the combs but not the all-passes.
    float k = size * rate / 44100.0f;
    cl[i].buf.assign(size_t(float(combs[i]) * k), 0.0f);
    cr[i].buf.assign(size_t(float(combs[i] + 23) * k), 0.0f);
  }
  for (int i = 0; i < 2; ++i) {
    al[i].buf.assign(size_t(float(alls[i]) * rate / 44100.0f), 0.0f);
    ar[i].buf.assign(size_t(float(alls[i] + 23) * rate / 44100.0f), 0.0f);
  }
  // Feedback is 0.7 up to size 0.5, 0.826 at size 1 and 0.952 from 1.5 on. It has to stay below 1
  // for the tail to fade.
  float fb = 0.7f + 0.28f * std::clamp(size - 0.5f, 0.0f, 1.0f) * 0.9f;
  fb = std::min(fb, 0.96f);
  bool writing = false;
  auto step = [&](float& l, float& r) {
    float in = (l + r) * 0.015f;
    float ol = 0, orr = 0;
    for (int i = 0; i < 4; ++i) ol += cl[i].Run(in, fb, damping), orr += cr[i].Run(in, fb, damping);
    for (int i = 0; i < 2; ++i) ol = al[i].Run(ol), orr = ar[i].Run(orr);
    if (writing) {
      if (wetOnly) l = ol * mix * 4.0f, r = orr * mix * 4.0f;
      else l += ol * mix * 4.0f, r += orr * mix * 4.0f;
    }
  };
  size_t n = s.frames();
  if (s.loop) {
    // Running the last three seconds first, with writing off, leaves the loop's tail in the lines
    // when its first frame is processed.
    size_t warm = std::min(n, size_t(3.0 * rate));
    for (size_t i = n - warm; i < n; ++i) {
      float l = s.l[i], r = s.r[i];
      step(l, r);
    }
  }
  writing = true;
  for (size_t i = 0; i < n; ++i) step(s.l[i], s.r[i]);
}

void Room(Stereo& s, float size, float damping, float wet) {
  // Down to about 11 kHz.
  const size_t kDown = size_t(std::max(1, s.rate / 11025));
  // Below 22050 Hz there is nothing to gain, and a rate that does not divide evenly has no whole
  // rate to reduce to; both use the full-rate reverb.
  if (kDown == 1 || s.rate % int(kDown) != 0) return Reverb(s, size, damping, wet);
  Stereo room(s.frames() / kDown, s.loop, s.rate / int(kDown));
  // Averaging each group also softens the highs that would otherwise fold down at the lower rate.
  for (size_t i = 0; i < room.frames(); ++i) {
    float l = 0, r = 0;
    for (size_t k = 0; k < kDown; ++k) l += s.l[i * kDown + k], r += s.r[i * kDown + k];
    room.l[i] = l / float(kDown), room.r[i] = r / float(kDown);
  }
  // The dry sound is still in s, so the room must hold only the reverberation or the dry part
  // would be added twice.
  Reverb(room, size, damping, wet, /*wetOnly=*/true);
  MixInto(s, room, 1.0f);
}

void MixInto(Stereo& dst, const Stereo& src, float gain) {
  size_t n = dst.frames(), m = src.frames();
  if (m == 0) return;
  if (src.rate == dst.rate) {
    for (size_t i = 0; i < std::min(n, m); ++i) dst.l[i] += src.l[i] * gain, dst.r[i] += src.r[i] * gain;
    return;
  }
  // Linear interpolation; a loop interpolates across its end into its start.
  if (dst.rate % src.rate == 0) {
    // A whole ratio (the usual case) steps with integers.
    size_t ratio = size_t(dst.rate / src.rate);
    float inv = 1.0f / float(ratio);
    for (size_t a = 0; a < m && a * ratio < n; ++a) {
      // The last frame leads into the first for a loop; otherwise it is its own neighbour and its
      // value is held.
      size_t b = a + 1 < m ? a + 1 : (src.loop ? 0 : a);
      float dl = (src.l[b] - src.l[a]) * inv, dr = (src.r[b] - src.r[a]) * inv;
      // Each source frame restarts from its exact value, so rounding from the repeated additions
      // cannot build up. From 0 to 1 at a ratio of 4 the steps are 0, 0.25, 0.5 and 0.75.
      float l = src.l[a], r = src.r[a];
      for (size_t k = 0, i = a * ratio; k < ratio && i < n; ++k, ++i) {
        dst.l[i] += l * gain, dst.r[i] += r * gain;
        l += dl, r += dr;
      }
    }
    return;
  }
  double step = double(src.rate) / double(dst.rate);
  for (size_t i = 0; i < n; ++i) {
    double x = double(i) * step;
    size_t a = size_t(x);
    // A source shorter than dst leaves the rest of dst as it was.
    if (a >= m) break;
    size_t b = a + 1 < m ? a + 1 : (src.loop ? 0 : a);
    float t = float(x - double(a));
    dst.l[i] += (src.l[a] + (src.l[b] - src.l[a]) * t) * gain;
    dst.r[i] += (src.r[a] + (src.r[b] - src.r[a]) * t) * gain;
  }
}

eng::AudioClipPtr Finish(const std::string& name, Stereo& s, float peak, float fadeOut) {
  size_t n = s.frames();
  if (fadeOut > 0 && !s.loop) {
    // Both the fade length and the clip's rate use kRate, not s.rate, so s must already be at
    // kRate. The fade changes s itself and comes before the peak is measured.
    size_t f = std::min(n, size_t(fadeOut * kRate));
    for (size_t i = 0; i < f; ++i) {
      float g = float(i) / float(f);
      s.l[n - 1 - i] *= g, s.r[n - 1 - i] *= g;
    }
  }
  // The tiny floor keeps a silent or empty buffer from dividing by zero. Quiet buffers are raised
  // to the peak just as loud ones are lowered.
  float m = 1e-9f;
  for (size_t i = 0; i < n; ++i) m = std::max(m, std::max(std::fabs(s.l[i]), std::fabs(s.r[i])));
  float g = peak / m;
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->channels = 2;
  // Straight to the 16-bit form the mixer plays: no second float copy of a
  // whole music loop at the peak of its synthesis.
  clip->pcm.resize(n * 2);
  // The 32-frame ramps at the two ends cannot overlap in more than 64 frames. A loop gets none,
  // since they would cut a dip into its seam.
  const bool ramp = !s.loop && n > 64;  // a one-shot starts and ends at rest so it never clicks
  auto pcm = [](float v) { return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
  for (size_t i = 0; i < n; ++i) {
    float k = 1;
    if (ramp && i < 32) k = float(i) / 32.0f;
    if (ramp && n - 1 - i < 32) k = float(n - 1 - i) / 32.0f;
    clip->pcm[i * 2] = pcm(std::clamp(s.l[i] * g, -1.0f, 1.0f) * k);
    clip->pcm[i * 2 + 1] = pcm(std::clamp(s.r[i] * g, -1.0f, 1.0f) * k);
  }
  return clip;
}

}  // namespace ember::procgen::synth
