#pragma once
// Music and sound effects by name; the music cross-fades between tracks.
#include <map>
#include <string>
#include <vector>

#include "core/game_names.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ember {

struct AudioFile {
  std::string name;
  eng::AudioClipPtr clip;
  float volume = 1;
  float pitch = 1;
  eng::AudioSource* source = nullptr;
};

// One per run, built with the scene's services: the first copy keeps its
// object across loads, a later scene's copy removes itself.
class AudioManager : public eng::Component {
 public:
  // The run's manager. Null, with an error said once a run, when no scene
  // built one; null, with a warning, once the app is quitting.
  static AudioManager* Instance();
  // Null: the engine mixer's "Music" and "SFX" groups.
  eng::AudioMixerGroup* MusicMixerGroup = nullptr;
  eng::AudioMixerGroup* SFXMixerGroup = nullptr;
  // Names must be unique per table. Left empty, a table gets the game's own
  // names; an entry without a clip gets the generated sound of its name.
  std::vector<AudioFile> Music;
  std::vector<AudioFile> Sounds;

  void PlaySound(const std::string& name);
  void PlayMusic(const std::string& name);
  AudioFile* GetSound(const std::string& name);
  AudioFile* GetMusic(const std::string& name);
  const AudioFile* currentMusic() const { return currentMusic_; }

  // The game's tracks and effects by name, each with the generated sound of
  // that name, or silence where there is none.
  static std::vector<AudioFile> GameMusic();
  static std::vector<AudioFile> GameSounds();

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  std::string TypeName() const override { return "AudioManager"; }

 private:
  bool duplicate_ = false;  // this copy is on its way out
  AudioFile* GetAudioFile(const std::string& name, std::map<std::string, AudioFile*>& map, const char* caller);
  std::map<std::string, AudioFile*> musicMap_;
  std::map<std::string, AudioFile*> soundMap_;
  AudioFile* currentMusic_ = nullptr;
};

// The engine mixer's "Music" and "SFX" groups under "Master" and the three
// volume parameters on them; safe to call again.
void EnsureGameMixer();

// Plays a sound by name if the audio manager is there (the common call site).
void PlaySound(const std::string& name);
void PlayMusic(const std::string& name);

class MixerController : public eng::Component {
 public:
  eng::AudioMixer* Mixer = nullptr;  // the engine's mixer when null
  eng::Slider* MasterSlider = nullptr;
  eng::Slider* MusicSlider = nullptr;
  eng::Slider* SFXSlider = nullptr;
  void SetMasterVolume(float v) { SetVolume(keys::kMasterVolume, v); }
  void SetMusicVolume(float v) { SetVolume(keys::kMusicVolume, v); }
  void SetSFXVolume(float v) { SetVolume(keys::kSfxVolume, v); }
  void SetVolume(const std::string& name, float v);
  void LoadVolumePreferences();
  void Start() override { LoadVolumePreferences(); }
  std::string TypeName() const override { return "MixerController"; }
};

class UIClick : public eng::Component {
 public:
  void PlayClick() { PlaySound(sounds::kMenuSelect); }
};

class PlayMusicOnStart : public eng::Component {
 public:
  std::string MusicName;
  void Start() override { PlayMusic(MusicName); }
};

}  // namespace ember
