#pragma once
// The mixer: sources play clips into groups; groups route to their parent and
// finally to "Master". Exposed parameters are group volumes in decibels.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/object.h"

namespace eng {

class AudioMixerGroup {
 public:
  std::string name;
  AudioMixerGroup* parent = nullptr;  // null for the master group
  float volumeDb = 0;                 // 0 dB is unity, -80 dB is silence
  float Gain() const;                 // linear, including every parent
};

class AudioMixer {
 public:
  static AudioMixer& Get();
  AudioMixerGroup* master() { return FindGroup("Master"); }
  // Creates (or returns) a group routed to `parent` (master if empty).
  AudioMixerGroup* AddGroup(const std::string& name, const std::string& parent = "Master");
  AudioMixerGroup* FindGroup(const std::string& name);
  // Exposed parameters name a group's volume.
  void ExposeParameter(const std::string& param, const std::string& group);
  bool SetFloat(const std::string& param, float db);
  bool GetFloat(const std::string& param, float& db) const;
  void Reset();

  // Renders `frames` stereo frames of everything playing (the device thread
  // calls this; it takes the mixer lock).
  void Render(float* out, int frames, int sampleRate);
  // Headless: advance playback positions without producing sound.
  void Advance(float seconds, int sampleRate = 44100);
  std::mutex& mutex() { return mutex_; }
  // Told of every clip a source starts, on the thread that starts it, so a
  // tool or a test can follow what is heard. Null: nobody listens.
  std::function<void(const AudioClip&)> onPlay;

 private:
  friend class AudioSource;
  AudioMixer();
  std::map<std::string, std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, std::string> exposed_;
  std::vector<class AudioSource*> sources_;
  // What the device thread may read of a source.
  struct SourceParams {
    float gain = 0;       // volume x group chain, 0 when muted
    float lastGain = -1;  // gain at the end of the previous block (ramps avoid clicks)
    float pitch = 1;
    bool loop = false;
  };
  std::unordered_map<const AudioSource*, SourceParams> params_;
  mutable std::mutex mutex_;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  AudioMixerGroup* output = nullptr;  // master when null

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(AudioClipPtr c, float volumeScale = 1);
  bool isPlaying() const;
  float time() const;  // seconds into the clip

  void Awake() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "AudioSource"; }

 private:
  friend class AudioMixer;
  struct Voice {
    AudioClipPtr clip;
    double position = 0;  // in source frames
    float volumeScale = 1;
    bool loop = false;
  };
  std::vector<Voice> voices_;  // [0] is the main clip when playing
  bool playing_ = false;
  bool paused_ = false;
  bool registered_ = false;
};

// Converts between a linear slider value in (0, 1] and decibels.
inline float LinearToDb(float v) { return v <= 0.0001f ? -80.0f : 20.0f * std::log10(v); }

}  // namespace eng
