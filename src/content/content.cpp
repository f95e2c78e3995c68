/*
 * Registers the game's resources and scenes with the engine and names the title scene as the first
 * to open. Art, sounds, skills and texts are made on the first call only, while scenes, UI tags
 * and the icon are set up on each call.
 */
#include "content/content.h"

#include "procgen/app_icon.h"
#include "scenes/map_scene.h"
#include "procgen/procgen.h"
#include "scenes/scenes.h"
#include "assets/roster.h"
#include "assets/save_world.h"
#include "assets/skills_data.h"
#include "assets/texts.h"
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
  // The engine must exist before its backend is asked for; headless runs get no icon.
  if (eng::Engine::Exists() && !eng::Engine::Get().backend().headless()) eng::Engine::Get().backend().SetIcon(AppIcon());
}

std::string FirstSceneName() { return scenes::kTitle; }

}  // namespace ember
