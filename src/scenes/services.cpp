#include "scenes/services.h"

#include "assets/game_assets.h"
#include "scenes/battle_dressing.h"
#include "procgen/procgen.h"
#include "battle/setup/battle_setup.h"
#include "assets/roster.h"
#include "core/analytics.h"
#include "core/game_names.h"
#include "core/id_setter.h"
#include "core/audio_manager.h"
#include "core/save_manager.h"
#include "core/scene_loader.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"

namespace ember {

namespace {

eng::AudioClipPtr ClipOrSilence(const std::string& name) {
  if (auto c = eng::Resources::Get().LoadClip(name)) return c;
  auto silent = std::make_shared<eng::AudioClip>();
  silent->name = name;
  silent->samples.assign(size_t(silent->sampleRate / 10) * 2, 0.0f);
  return silent;
}

void BuildLoadingScreen(eng::GameObject* loaderObject, SceneLoader* loader) {
  auto* canvasObject = eng::GameObject::CreateUI("LoadingCanvas", &loaderObject->transform());
  auto* canvas = canvasObject->AddComponent<eng::Canvas>();
  canvas->sortingOrder = 1000;
  auto* screen = eng::GameObject::CreateUI("LoadingScreen", &canvasObject->transform());
  screen->transform().Stretch();
  screen->AddComponent<eng::UIGroup>();
  auto* bg = screen->AddComponent<eng::UIImage>();
  bg->color = eng::Color::Bytes(6, 8, 20);
  bg->sprite = eng::Resources::Get().LoadSprite("UI/LoadingBackground");
  // The first child: the scene loader asks it to redraw for a new planet.
  BuildLoadingBackdrop(screen->transform());
  auto* label = eng::GameObject::CreateUI("LoadingText", &screen->transform());
  label->transform().SetSizeDelta({900, 160});
  auto* text = label->AddComponent<eng::Text>();
  text->text = "Loading...";
  text->fontSize = 72;
  text->color = eng::Color::Bytes(230, 220, 255);
  loader->loadingScreen = screen;
  loader->loadingText = label;
}

}  // namespace

void BuildPersistentServices() {
  GameAssets& assets = GameAssets::Get();

  auto* store = eng::GameObject::Create("SaveManager");
  store->AddComponent<SaveManager>()->sessionEndEvent = &assets.sessionEndEvent;
  // The store reads the file (or sets an unreadable one aside) and runs its
  // first-run refresh before anything else of the scene is built: builders
  // below already read and create saved values.
  eng::Engine::Get().WakeNow(store);

  // The enemy carrier, the roster and the player record.
  BuildProgressServices(&assets.playerLevel, &assets.runID, EnemyRoster());

  auto* loaderObject = eng::GameObject::Create("SceneLoader");
  auto* loader = loaderObject->AddComponent<SceneLoader>();
  BuildLoadingScreen(loaderObject, loader);

  auto& mixer = eng::AudioMixer::Get();
  auto* music = mixer.AddGroup("Music");
  auto* sfx = mixer.AddGroup("SFX");
  mixer.ExposeParameter(keys::kMasterVolume, "Master");
  mixer.ExposeParameter(keys::kMusicVolume, "Music");
  mixer.ExposeParameter(keys::kSfxVolume, "SFX");
  auto* audioObject = eng::GameObject::Create("AudioManager");
  auto* audio = audioObject->AddComponent<AudioManager>();
  audio->MusicMixerGroup = music;
  audio->SFXMixerGroup = sfx;
  for (const auto& name : procgen::MusicNames()) audio->Music.push_back({name, ClipOrSilence(name), 0.8f, 1.0f, nullptr});
  for (const auto& name : procgen::SoundNames()) audio->Sounds.push_back({name, ClipOrSilence(name), 1.0f, 1.0f, nullptr});
  // Per scene: sets the mixer from the saved volumes on its first frame.
  eng::GameObject::Create("Mixer")->AddComponent<MixerController>();

  auto* analyticsObject = eng::GameObject::Create("AnalyticsManager");
  analyticsObject->AddComponent<AnalyticsManager>()->playerLevel = &assets.playerLevel;

  // Renews the session id with every scene, and stamps the first run.
  auto* ids = eng::GameObject::Create("IDSetter")->AddComponent<IDSetter>();
  ids->sessionID = &assets.sessionID;
  ids->runID = &assets.runID;
}

}  // namespace ember
