// The software mixer. Game code writes source and group fields on the main
// thread; the sound device reads them on its own thread. So Render never reads
// a public field: the main thread copies what Render needs (gains, pitch,
// loop) into a snapshot under the mixer lock every frame (Advance) and
// whenever playback starts or a parameter is set.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

namespace {

constexpr float kMinDb = -80.0f;
constexpr float kMaxDb = 20.0f;
constexpr int kMaxGroupDepth = 32;

float DbToLinear(float db) {
  if (!(db > kMinDb)) return 0.0f;  // also catches NaN and minus infinity
  return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}


// One sample frame of a clip as stereo, channels beyond two ignored.
inline void Frame(const AudioClip& c, size_t i, float& l, float& r) {
  if (!c.pcm.empty()) {
    const int16_t* s = c.pcm.data() + i * size_t(c.channels);
    constexpr float k = 1.0f / 32767.0f;
    l = float(s[0]) * k;
    r = c.channels >= 2 ? float(s[1]) * k : l;
    return;
  }
  const float* s = c.samples.data() + i * size_t(c.channels);
  l = s[0];
  r = c.channels >= 2 ? s[1] : s[0];
}

}  // namespace

void AudioClip::MakeOnFirstUse(std::function<void(AudioClip&)> make) {
  lazy_ = std::make_shared<Lazy>();
  lazy_->make = std::move(make);
}

void AudioClip::Ready() const {
  if (!lazy_) return;
  // Clips are made non-const and shared as const; filling one in is what it was made for.
  std::call_once(lazy_->once, [this] { lazy_->make(const_cast<AudioClip&>(*this)); });
}

void AudioClip::Pack() {
  pcm.resize(samples.size());
  for (size_t i = 0; i < samples.size(); ++i)
    pcm[i] = int16_t(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  std::vector<float>().swap(samples);
}

// ---- groups -------------------------------------------------------------------

float AudioMixerGroup::Gain() const {
  float g = 1;
  int depth = 0;
  for (const AudioMixerGroup* p = this; p && depth < kMaxGroupDepth; p = p->parent, ++depth) g *= DbToLinear(p->volumeDb);
  return g;
}

// ---- mixer --------------------------------------------------------------------

AudioMixer& AudioMixer::Get() {
  static AudioMixer m;
  return m;
}

AudioMixer::AudioMixer() {
  auto master = std::make_unique<AudioMixerGroup>();
  master->name = "Master";
  groups_["Master"] = std::move(master);
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& name) {
  std::lock_guard<std::mutex> lk(mutex_);
  auto it = groups_.find(name);
  return it == groups_.end() ? nullptr : it->second.get();
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& name, const std::string& parentName) {
  std::lock_guard<std::mutex> lk(mutex_);
  AudioMixerGroup* master = groups_["Master"].get();
  if (name.empty() || name == "Master") return master;
  AudioMixerGroup* parent = master;
  if (!parentName.empty() && parentName != "Master") {
    auto pit = groups_.find(parentName);
    if (pit == groups_.end()) {
      Log::Error("Mixer group '" + name + "' routed to the unknown group '" + parentName + "'; routing it to Master");
    } else {
      parent = pit->second.get();
    }
  }
  auto& slot = groups_[name];
  if (!slot) {
    slot = std::make_unique<AudioMixerGroup>();
    slot->name = name;
  }
  // A route that leads back to the group itself would never reach Master.
  for (AudioMixerGroup* p = parent; p; p = p->parent)
    if (p == slot.get()) {
      Log::Error("Mixer group '" + name + "' can't be routed to '" + parentName + "': that makes a loop; routing it to Master");
      parent = master;
      break;
    }
  slot->parent = parent;
  return slot.get();
}

void AudioMixer::ExposeParameter(const std::string& param, const std::string& group) {
  std::lock_guard<std::mutex> lk(mutex_);
  if (!groups_.count(group)) {
    Log::Error("Mixer parameter '" + param + "' names the unknown group '" + group + "'");
    return;
  }
  exposed_[param] = group;
}

bool AudioMixer::SetFloat(const std::string& param, float db) {
  std::lock_guard<std::mutex> lk(mutex_);
  auto it = exposed_.find(param);
  if (it == exposed_.end()) return false;
  if (std::isnan(db)) {
    Log::Error("Mixer parameter '" + param + "' can't be set to NaN");
    return false;
  }
  // A slider at 0 asks for minus infinity: that is silence.
  groups_[it->second]->volumeDb = std::clamp(db, kMinDb, kMaxDb);
  for (AudioSource* s : sources_) {
    AudioMixerGroup* g = s->output ? s->output : groups_["Master"].get();
    params_[s].gain = s->mute ? 0.0f : std::max(0.0f, s->volume) * g->Gain();
  }
  return true;
}

bool AudioMixer::GetFloat(const std::string& param, float& db) const {
  std::lock_guard<std::mutex> lk(mutex_);
  auto it = exposed_.find(param);
  if (it == exposed_.end()) return false;
  auto g = groups_.find(it->second);
  if (g == groups_.end()) return false;
  db = g->second->volumeDb;
  return true;
}

void AudioMixer::Reset() {
  std::lock_guard<std::mutex> lk(mutex_);
  // Groups stay allocated: game objects may still hold pointers to them, and
  // content routes to them again by name after a restart.
  for (auto& [name, g] : groups_) g->volumeDb = 0;
  exposed_.clear();
  for (AudioSource* s : sources_) {
    s->voices_.clear();
    s->playing_ = false;
    s->paused_ = false;
  }
}

void AudioMixer::Render(float* out, int frames, int sampleRate) {
  if (frames <= 0 || !out) return;
  std::memset(out, 0, sizeof(float) * size_t(frames) * 2);
  if (sampleRate <= 0) return;
  std::lock_guard<std::mutex> lk(mutex_);
  auto& params = params_;
  for (AudioSource* src : sources_) {
    if (src->paused_ || src->voices_.empty()) continue;
    AudioMixer::SourceParams& p = params[src];
    const float target = p.gain;
    const float start = p.lastGain < 0 ? target : p.lastGain;
    p.lastGain = target;
    if (!(p.pitch > 0)) continue;  // a pitch of 0 holds the voice still
    for (size_t vi = 0; vi < src->voices_.size();) {
      AudioSource::Voice& v = src->voices_[vi];
      const bool isMain = src->playing_ && vi == 0;
      const AudioClip* clip = v.clip.get();
      const size_t n = clip ? clip->frames() : 0;
      if (n == 0 || clip->channels <= 0) {
        src->voices_.erase(src->voices_.begin() + long(vi));
        if (isMain) src->playing_ = false;
        continue;
      }
      const bool loop = isMain ? p.loop : false;
      const double step = double(clip->sampleRate) / double(sampleRate) * double(p.pitch);
      double pos = v.position;
      bool ended = false;
      for (int f = 0; f < frames; ++f) {
        size_t i0 = size_t(pos);
        if (i0 >= n) {
          if (!loop) {
            ended = true;
            break;
          }
          pos = std::fmod(pos, double(n));
          i0 = size_t(pos);
        }
        const float frac = float(pos - double(i0));
        size_t i1 = i0 + 1;
        if (i1 >= n) i1 = loop ? 0 : i0;
        float l0, r0, l1, r1;
        Frame(*clip, i0, l0, r0);
        Frame(*clip, i1, l1, r1);
        const float g = (start + (target - start) * (float(f) / float(frames))) * v.volumeScale;
        out[2 * f] += (l0 + (l1 - l0) * frac) * g;
        out[2 * f + 1] += (r0 + (r1 - r0) * frac) * g;
        pos += step;
      }
      if (!ended && pos >= double(n)) {
        if (loop)
          pos = std::fmod(pos, double(n));
        else
          ended = true;
      }
      if (ended) {
        src->voices_.erase(src->voices_.begin() + long(vi));
        if (isMain) src->playing_ = false;
        continue;
      }
      v.position = pos;
      ++vi;
    }
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Advance(float seconds, int sampleRate) {
  std::lock_guard<std::mutex> lk(mutex_);
  auto& params = params_;
  AudioMixerGroup* master = groups_["Master"].get();
  // The per-frame copy of what the device thread reads. Most sources share
  // a group: its gain (a power per group up the chain) is found once.
  const AudioMixerGroup* lastGroup = nullptr;
  float lastGain = 0;
  for (AudioSource* s : sources_) {
    AudioMixer::SourceParams& p = params[s];
    AudioMixerGroup* g = s->output ? s->output : master;
    if (g != lastGroup) lastGroup = g, lastGain = g->Gain();
    p.gain = s->mute ? 0.0f : std::max(0.0f, s->volume) * lastGain;
    p.pitch = s->pitch;
    p.loop = s->loop;
  }
  if (!(seconds > 0) || sampleRate <= 0) return;
  for (AudioSource* s : sources_) {
    if (s->paused_ || s->voices_.empty()) continue;
    const AudioMixer::SourceParams& p = params[s];
    if (!(p.pitch > 0)) continue;
    for (size_t vi = 0; vi < s->voices_.size();) {
      AudioSource::Voice& v = s->voices_[vi];
      const bool isMain = s->playing_ && vi == 0;
      const size_t n = v.clip ? v.clip->frames() : 0;
      bool ended = n == 0;
      if (!ended) {
        // Whole frames of output at `sampleRate`, so headless and device runs agree.
        const double outFrames = std::floor(double(seconds) * sampleRate + 0.5);
        v.position += outFrames * double(v.clip->sampleRate) / sampleRate * double(p.pitch);
        if (v.position >= double(n)) {
          if (isMain && p.loop)
            v.position = std::fmod(v.position, double(n));
          else
            ended = true;
        }
      }
      if (ended) {
        s->voices_.erase(s->voices_.begin() + long(vi));
        if (isMain) s->playing_ = false;
        continue;
      }
      ++vi;
    }
  }
}

// ---- sources ------------------------------------------------------------------

void AudioSource::Awake() {
  AudioMixer& m = AudioMixer::Get();
  {
    std::lock_guard<std::mutex> lk(m.mutex_);
    if (!registered_) {
      m.sources_.push_back(this);
      registered_ = true;
    }
  }
  // Without an installed hook nothing would move playback along in a headless run.
  if (Engine::Exists() && !Engine::Get().audioHook)
    Engine::Get().audioHook = [](float dt) { AudioMixer::Get().Advance(dt); };
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() {
  AudioMixer& m = AudioMixer::Get();
  std::lock_guard<std::mutex> lk(m.mutex_);
  m.sources_.erase(std::remove(m.sources_.begin(), m.sources_.end(), this), m.sources_.end());
  m.params_.erase(this);
  registered_ = false;
  voices_.clear();
  playing_ = false;
}

void AudioSource::Play() {
  if (clip) clip->Ready();  // before the lock: the device's callback must not wait for a synthesis
  AudioMixer& m = AudioMixer::Get();
  if (clip && m.onPlay) m.onPlay(*clip);
  std::lock_guard<std::mutex> lk(m.mutex_);
  paused_ = false;
  if (!clip) {
    if (playing_) {
      voices_.erase(voices_.begin());
      playing_ = false;
    }
    return;
  }
  Voice v{clip, 0.0, 1.0f, loop};
  if (playing_)
    voices_[0] = v;  // a sound still playing restarts
  else
    voices_.insert(voices_.begin(), v);
  playing_ = true;
  AudioMixer::SourceParams& p = m.params_[this];
  AudioMixerGroup* g = output ? output : m.groups_["Master"].get();
  p.gain = mute ? 0.0f : std::max(0.0f, volume) * g->Gain();
  p.lastGain = -1;
  p.pitch = pitch;
  p.loop = loop;
}

void AudioSource::Stop() {
  std::lock_guard<std::mutex> lk(AudioMixer::Get().mutex_);
  voices_.clear();
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  std::lock_guard<std::mutex> lk(AudioMixer::Get().mutex_);
  if (!voices_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  std::lock_guard<std::mutex> lk(AudioMixer::Get().mutex_);
  paused_ = false;
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale) {
  if (!c) return;
  c->Ready();
  AudioMixer& m = AudioMixer::Get();
  if (m.onPlay) m.onPlay(*c);
  std::lock_guard<std::mutex> lk(m.mutex_);
  voices_.push_back(Voice{std::move(c), 0.0, std::max(0.0f, volumeScale), false});
  AudioMixer::SourceParams& p = m.params_[this];
  AudioMixerGroup* g = output ? output : m.groups_["Master"].get();
  p.gain = mute ? 0.0f : std::max(0.0f, volume) * g->Gain();
  p.pitch = pitch;
}

bool AudioSource::isPlaying() const {
  std::lock_guard<std::mutex> lk(AudioMixer::Get().mutex_);
  return !paused_ && !voices_.empty();
}

float AudioSource::time() const {
  std::lock_guard<std::mutex> lk(AudioMixer::Get().mutex_);
  if (!playing_ || voices_.empty() || !voices_[0].clip || voices_[0].clip->sampleRate <= 0) return 0;
  return float(voices_[0].position / voices_[0].clip->sampleRate);
}

}  // namespace eng
