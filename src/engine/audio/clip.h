#pragma once
// Sound data as the mixer plays it. Generated sounds are kept as 16-bit
// samples (what the sound device takes; floats would double the memory of
// every music loop); clips built by hand may use floats in [-1, 1].
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved, samples.size() == frames * channels
  std::vector<int16_t> pcm;    // the same, 16-bit; used instead of `samples` when not empty

  size_t sampleCount() const {
    Ready();
    return pcm.empty() ? samples.size() : pcm.size();
  }
  float sample(size_t i) const { return pcm.empty() ? samples[i] : float(pcm[i]) * (1.0f / 32767.0f); }
  size_t frames() const { return channels > 0 ? sampleCount() / size_t(channels) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
  // Moves `samples` into `pcm`, rounding to the nearest step.
  void Pack();

  // A clip can be handed out before its sound exists: `make` fills it in
  // (samples, rate, channels) the first time it is played or measured, so a
  // scene only makes the sounds it plays. Ready runs it once, from any thread.
  void MakeOnFirstUse(std::function<void(AudioClip&)> make);
  void Ready() const;

 private:
  struct Lazy {
    std::once_flag once;
    std::function<void(AudioClip&)> make;
  };
  std::shared_ptr<Lazy> lazy_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
