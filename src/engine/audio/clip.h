#pragma once
// Sound data as the mixer plays it: interleaved float samples in [-1, 1].
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 2;
  std::vector<float> samples;  // interleaved, samples.size() == frames * channels

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace eng
