#include "content/content.h"

#include "content/procgen/procgen.h"
#include "content/scenes.h"
#include "content/roster.h"
#include "content/skills_data.h"
#include "engine/engine.h"
#include "engine/resources.h"

namespace ember {

void RegisterContent() {
  auto& res = eng::Resources::Get();
  // Pictures and sounds are made once per process; a restart keeps them.
  static bool made = false;
  if (!made) {
    procgen::RegisterArt(res);
    procgen::RegisterSounds(res);
    RegisterSkillContent(res);
    RegisterPortraitTemplates(res);
    made = true;
  }
  RegisterScenes();
}

std::string FirstSceneName() {
  for (const char* name : {"TitleScene", "CombatScene"})
    if (eng::Engine::HasScene(name)) return name;
  return "CombatScene";
}

}  // namespace ember
