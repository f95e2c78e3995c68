#include "content/scenes.h"

#include "content/map_scene.h"
#include "content/services.h"
#include "engine/engine.h"

namespace ember {

void RegisterScenes() {
  eng::Engine::RegisterScene("TitleScene", [] {
    BuildPersistentServices();
    BuildTitleScene();
  });
  eng::Engine::RegisterScene("CombatScene", [] {
    BuildPersistentServices();
    BuildCombatScene();
  });
  eng::Engine::RegisterScene("MapScene", [] { BuildMapScene(); });
  eng::Engine::RegisterScene("TutNew", [] {
    BuildPersistentServices();
    BuildTutorialScene();
  });
}

}  // namespace ember
