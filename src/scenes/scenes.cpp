/*
 * Registers a build callback under each of four scene names: it runs BuildPersistentServices
 * first, except for the map, whose callback goes straight to BuildMapScene, then builds the
 * scene's own objects and adds the back key last.
 */
#include "scenes/scenes.h"

#include "scenes/back_key_setup.h"
#include "scenes/map_scene.h"
#include "scenes/services.h"
#include "core/game_names.h"
#include "engine/engine.h"

namespace ember {

void RegisterScenes() {
  eng::Engine::RegisterScene(scenes::kTitle, [] {
    BuildPersistentServices();
    BuildTitleScene();
    AddBackKey(BackKeyScene::Title);
  });
  eng::Engine::RegisterScene(scenes::kCombat, [] {
    BuildPersistentServices();
    BuildCombatScene();
    AddBackKey(BackKeyScene::Play);
  });
  eng::Engine::RegisterScene(scenes::kMap, [] {
    BuildMapScene();
    AddBackKey(BackKeyScene::Play);
  });
  eng::Engine::RegisterScene(scenes::kTutorial, [] {
    BuildPersistentServices();
    BuildTutorialScene();
    AddBackKey(BackKeyScene::Play);
  });
}

}  // namespace ember
