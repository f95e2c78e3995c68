/*
 * Registers a build callback under each scene's name. The title, combat and tutorial callbacks
 * build the persistent services first, so their scene builders find them in place; the map's calls
 * BuildMapScene alone.
 */
#include "content/scenes.h"

#include "content/map_scene.h"
#include "content/services.h"
#include "core/game_names.h"
#include "engine/engine.h"

namespace ember {

void RegisterScenes() {
  eng::Engine::RegisterScene(scenes::kTitle, [] {
    BuildPersistentServices();
    BuildTitleScene();
  });
  eng::Engine::RegisterScene(scenes::kCombat, [] {
    BuildPersistentServices();
    BuildCombatScene();
  });
  eng::Engine::RegisterScene(scenes::kMap, [] { BuildMapScene(); });
  eng::Engine::RegisterScene(scenes::kTutorial, [] {
    BuildPersistentServices();
    BuildTutorialScene();
  });
}

}  // namespace ember
