#include "content/content.h"

#include "content/app_icon.h"
#include "content/map_scene.h"
#include "content/procgen/procgen.h"
#include "content/scenes.h"
#include "content/roster.h"
#include "content/save_world.h"
#include "content/skills_data.h"
#include "content/texts.h"
#include "core/game_names.h"
#include "devtools/ui_tags.h"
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
    RegisterTexts(res);
    CheckMapContent();
    RegisterSaveWorld();
    made = true;
  }
  RegisterScenes();
  InstallUiTags();
  if (eng::Engine::Exists() && !eng::Engine::Get().backend().headless()) eng::Engine::Get().backend().SetIcon(AppIcon());
}

std::string FirstSceneName() { return scenes::kTitle; }

}  // namespace ember
