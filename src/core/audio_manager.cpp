/*
 * Plays music and effects by name and applies the saved volumes to the mixer. On waking, the first
 * manager registers itself in the app context, prepares the mixer and gives its table entries
 * audio sources, which later calls find through name maps. Changing the music runs two volume
 * tweens side by side, one per source. The mixer controller works separately: it reads the saved
 * levels, cleans them up and passes them to the mixer and the sliders.
 */
#include "core/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/app_context.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

// Both fades start together, so the tracks overlap, and the new one reaches its full volume 0.05 s
// after the old one has gone silent.
const float kFadeOut = 2.0f;
const float kFadeIn = 2.05f;

// These names serve both as resource names for the clips and as lookup keys in the manager's maps,
// so a new track or effect has to be listed here to be in the default tables.
const char* const kMusicNames[] = {music::kTitleTheme, music::kMapTheme, music::kBattleTutorial, music::kBattleBoss,
                                   music::kBattleNormal};
const char* const kSoundNames[] = {sounds::kMenuSelect,  sounds::kZoom,     sounds::kLongShuffle,   sounds::kDeath,
                                   sounds::kTakeDamage,  sounds::kCollide,  sounds::kCardPlace,     sounds::kVoidOut,
                                   sounds::kMatch,       sounds::kUseSkill, sounds::kNotEnoughMana, sounds::kCardSelect,
                                   sounds::kCardDeselect, sounds::kRefuse};

// The run's live manager.
struct LiveAudio {
  // Held as a Ref and tested on use, because the manager is an engine object whose lifetime this
  // state does not control.
  eng::Ref<AudioManager> manager;
  bool quitting = false;
  bool saidMissing = false;
};
LiveAudio& Live() { return eng::AppContext::Current().Get<LiveAudio>(); }

// Stands in for a sound the content did not generate, so every name still plays.
eng::AudioClipPtr SilentClip(const std::string& name) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->sampleRate = 8000;
  c->channels = 1;
  // 4000 zero samples at 8000 Hz make half a second of silence.
  c->samples.assign(4000, 0.0f);
  return c;
}

eng::AudioClipPtr ClipFor(const std::string& name) {
  if (auto c = eng::Resources::Get().LoadClip(name)) return c;
  return SilentClip(name);
}

// The entries get a name and a clip but no source yet; Awake adds the sources, so a table taken
// straight from GameMusic or GameSounds cannot be played.
std::vector<AudioFile> Table(const char* const* names, size_t n) {
  std::vector<AudioFile> out;
  for (size_t i = 0; i < n; ++i) {
    AudioFile f;
    f.name = names[i];
    f.clip = ClipFor(f.name);
    out.push_back(std::move(f));
  }
  return out;
}

void FadeVolume(eng::AudioSource* src, float to, float duration, std::function<void()> done = {}) {
  // Music keeps fading while the game is held at time scale 0.
  auto t = eng::tween::Volume(*src, to, duration).SetUpdate(true);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace

// Creates the groups before the parameters that refer to them. The parameter names are also the
// save keys of the volumes, which lets SetVolume use one name for both.
void EnsureGameMixer() {
  auto& m = eng::AudioMixer::Get();
  m.AddGroup("Music");
  m.AddGroup("SFX");
  m.ExposeParameter(keys::kMasterVolume, "Master");
  m.ExposeParameter(keys::kMusicVolume, "Music");
  m.ExposeParameter(keys::kSfxVolume, "SFX");
}

std::vector<AudioFile> AudioManager::GameMusic() { return Table(kMusicNames, std::size(kMusicNames)); }
std::vector<AudioFile> AudioManager::GameSounds() { return Table(kSoundNames, std::size(kSoundNames)); }

AudioManager* AudioManager::Instance() {
  LiveAudio& live = Live();
  // Tested before the manager itself, so calls made during shutdown get null even while the
  // manager still exists.
  if (live.quitting) {
    eng::Log::Warning("[AudioManager] The app is quitting; no sound plays.");
    return nullptr;
  }
  if (AudioManager* a = live.manager.get()) return a;
  if (!live.saidMissing) {
    live.saidMissing = true;
    eng::Log::Error("[AudioManager] No audio manager was built in this run; no sound plays.");
  }
  return nullptr;
}

void AudioManager::Awake() {
  LiveAudio& live = Live();
  if (AudioManager* a = live.manager.get(); a && a != this) {
    // Start and OnApplicationQuit check this flag, so a copy on its way out neither starts the
    // title music nor marks the run as quitting.
    duplicate_ = true;
    eng::Destroy(&gameObject());
    return;
  }
  live.manager = this;
  eng::DontDestroyOnLoad(&gameObject());
  EnsureGameMixer();
  auto& mixer = eng::AudioMixer::Get();
  // Groups set beforehand are kept. The lookup by name relies on EnsureGameMixer having created
  // both groups just above.
  if (!MusicMixerGroup) MusicMixerGroup = mixer.FindGroup("Music");
  if (!SFXMixerGroup) SFXMixerGroup = mixer.FindGroup("SFX");
  if (Music.empty()) Music = GameMusic();
  if (Sounds.empty()) Sounds = GameSounds();

  // The maps store pointers into the Music and Sounds vectors, so neither vector may grow, shrink
  // or be replaced once this has run; a reallocation would leave the maps and currentMusic_
  // dangling.
  auto load = [&](std::vector<AudioFile>& files, eng::AudioMixerGroup* group, bool loop,
                  std::map<std::string, AudioFile*>& map, const char* table) {
    for (AudioFile& f : files) {
      if (map.count(f.name)) {
        // Names must be unique; the first entry keeps the name and play goes on.
        eng::Log::Error("[AudioManager] Two " + std::string(table) + " entries are named \"" + f.name +
                        "\"; the second is ignored.");
        continue;
      }
      if (!f.clip) f.clip = ClipFor(f.name);
      // With a source per entry, different effects can sound at the same time and two tracks can
      // cross-fade. An ignored duplicate entry never gets here and keeps a null source.
      auto* src = gameObject().AddComponent<eng::AudioSource>();
      src->clip = f.clip;
      src->volume = f.volume;
      src->pitch = f.pitch;
      src->output = group;
      src->loop = loop;
      f.source = src;
      map[f.name] = &f;
    }
  };
  load(Music, MusicMixerGroup, true, musicMap_, "music");
  load(Sounds, SFXMixerGroup, false, soundMap_, "sound");
}

void AudioManager::OnApplicationQuit() {
  if (!duplicate_) Live().quitting = true;
}

void AudioManager::Start() {
  if (duplicate_) return;  // the live manager plays the title music
  PlayMusic(music::kTitleTheme);
}

// Shared by the two tables; the caller's name goes into the log text and has no effect on the
// search. An unknown name gives null, which the play methods treat as nothing to do.
AudioFile* AudioManager::GetAudioFile(const std::string& name, std::map<std::string, AudioFile*>& map,
                                      const char* caller) {
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  eng::Log::Error("[AudioManager] Audio file with name \"" + name + "\" not found.\nReturning null instead.\n" +
                  "   at AudioManager.GetAudioFile(\"" + name + "\")\n   at AudioManager." + caller);
  return nullptr;
}

AudioFile* AudioManager::GetSound(const std::string& name) { return GetAudioFile(name, soundMap_, "GetSound"); }
AudioFile* AudioManager::GetMusic(const std::string& name) { return GetAudioFile(name, musicMap_, "GetMusic"); }

void AudioManager::PlaySound(const std::string& name) {
  AudioFile* f = GetAudioFile(name, soundMap_, "PlaySound");
  if (!f || !f->source) return;
  f->source->Play();  // from the start, also when it is still playing
}

void AudioManager::PlayMusic(const std::string& name) {
  AudioFile* next = GetAudioFile(name, musicMap_, "PlayMusic");
  if (!next || !next->source) return;
  if (currentMusic_) {
    // Asking for the track that is already current leaves it running, so scenes that share a theme
    // do not restart it.
    if (currentMusic_->name == name) return;
    eng::AudioSource* old = currentMusic_->source;
    // The old track may still be fading in from a recent change; that tween must go, or two tweens
    // would drive the same volume in opposite directions.
    eng::tween::Kill(old);
    // The fade ends two seconds later, when the source may be gone, so the callback holds a Ref
    // and tests it before stopping.
    eng::Ref<eng::AudioSource> oldRef(old);
    FadeVolume(old, 0.0f, kFadeOut, [oldRef] {
      if (oldRef) oldRef->Stop();
    });
  }
  eng::AudioSource* src = next->source;
  // When the music goes from A to B and back to A within two seconds, A's fade-out is still
  // running. Left alive, it would pull the volume down and stop A at its end.
  eng::tween::Kill(src);
  src->volume = 0;
  src->Play();
  // Fades to the entry's own volume rather than to 1, so the level set in the table survives the
  // change of track.
  FadeVolume(src, next->volume, kFadeIn);
  currentMusic_ = next;
}

void PlaySound(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySound(name);
}

void PlayMusic(const std::string& name) {
  if (AudioManager* a = AudioManager::Instance()) a->PlayMusic(name);
}

// ---- mixer controller ---------------------------------------------------------

void MixerController::SetVolume(const std::string& name, float v) {
  // The level is saved before the mixer is touched, so it is kept even if the mixer lacks the
  // parameter. The saved number is the linear one, not the decibels.
  SaveDataGeneric<float>(name).SetValue(v);
  EnsureGameMixer();
  eng::AudioMixer& m = Mixer ? *Mixer : eng::AudioMixer::Get();
  // A slider at 0 asks for silence (-80 dB), not minus infinity.
  if (!m.SetFloat(name, eng::LinearToDb(v))) eng::Log::Error("[MixerController] The mixer has no parameter " + name);
}

namespace {

// A saved volume is outside input: another kind, no number or a level
// outside 0..1 must not stop the game or blast the speakers.
float ReadVolume(const std::string& key, float def) {
  float v = def;
  try {
    v = SaveDataGeneric<float>(key, def).Value();
  } catch (const SaveConversionError& e) {
    eng::Log::Error(std::string("[MixerController] ") + e.what() + "; using " + std::to_string(def));
    return def;
  }
  // Has to come before the range test: NaN compares false with both bounds and would pass it
  // unnoticed. Infinity also ends here and gives the default instead of being clamped.
  if (!std::isfinite(v)) {
    eng::Log::Error("[MixerController] \"" + key + "\" holds no number; using " + std::to_string(def));
    return def;
  }
  if (v < 0 || v > 1) {
    eng::Log::Error("[MixerController] \"" + key + "\" is " + std::to_string(v) + ", outside 0..1; clamped");
    v = std::clamp(v, 0.0f, 1.0f);
  }
  return v;
}

}  // namespace

// The setters write the levels back to the save, so a stored 1.7 is replaced by 1 and the same
// error does not return at the next start.
void MixerController::LoadVolumePreferences() {
  const float master = ReadVolume(keys::kMasterVolume, 0.5f);
  const float music = ReadVolume(keys::kMusicVolume, 1.0f);
  const float sfx = ReadVolume(keys::kSfxVolume, 1.0f);
  SetMasterVolume(master);
  SetMusicVolume(music);
  SetSFXVolume(sfx);
  // The sliders are moved without notifying, so showing the loaded level does not trigger their
  // change handlers. A missing slider is skipped, and its volume still applies.
  if (MasterSlider) MasterSlider->SetValueWithoutNotify(master);
  if (MusicSlider) MusicSlider->SetValueWithoutNotify(music);
  if (SFXSlider) SFXSlider->SetValueWithoutNotify(sfx);
}

}  // namespace ember
