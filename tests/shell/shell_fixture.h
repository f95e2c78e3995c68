#pragma once
// A small world for the shell's components: the persistent services (save
// store, progress, scene loader, audio with the game's track names) and
// stand-in scenes under the game's scene names, each built with the same
// services so kept objects and their copies behave as in the game.
#include <functional>
#include <string>

#include "battle/setup/battle_setup.h"
#include "core/audio_manager.h"
#include "core/save_manager.h"
#include "core/scene_loader.h"
#include "core/vars.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ember::test {

inline intVar& Level() {
  static intVar v;
  return v;
}
inline intVar& RunId() {
  static intVar v;
  return v;
}

inline void BuildServices() {
  auto* store = eng::GameObject::Create("SaveManager");
  store->AddComponent<SaveManager>();
  eng::Engine::Get().WakeNow(store);
  BuildProgressServices(&Level(), &RunId(), {});
  auto* loaderObject = eng::GameObject::Create("SceneLoader");
  auto* loader = loaderObject->AddComponent<SceneLoader>();
  auto* screen = eng::GameObject::CreateUI("LoadingScreen", &loaderObject->transform());
  screen->AddComponent<eng::UIGroup>();
  loader->loadingScreen = screen;
  eng::GameObject::Create("AudioManager")->AddComponent<AudioManager>();  // the game's tracks
}

// Registers a scene that begins with the services, then runs `extra`.
inline void RegisterStandIn(const std::string& name, std::function<void()> extra = {}) {
  eng::Engine::RegisterScene(name, [extra] {
    BuildServices();
    eng::GameObject::CreateUI("Canvas")->AddComponent<eng::Canvas>();
    if (extra) extra();
  });
}

inline std::string ActiveScene() { return eng::Engine::Get().activeScene().name(); }

inline std::string CurrentMusic() {
  AudioManager* audio = AudioManager::Instance();
  const AudioFile* now = audio ? audio->currentMusic() : nullptr;
  return now ? now->name : "";
}

}  // namespace ember::test
