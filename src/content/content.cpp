#include "content/content.h"

#include <exception>

#include "content/map_scene.h"
#include "content/procgen/procgen.h"
#include "content/scenes.h"
#include "content/roster.h"
#include "content/skills_data.h"
#include "core/save_manager.h"
#include "core/tutorial_stage.h"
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
    CheckMapContent();
    made = true;
  }
  RegisterScenes();
}

std::string FirstSceneName() {
  if (eng::Engine::HasScene("TitleScene")) return "TitleScene";
  // Until the title exists: a new player starts with the tutorial battle.
  SaveValue stage;
  try {
    stage = SaveManager::GetData("TutorialProgress");
  } catch (const std::exception&) {
    // An unreadable save is set aside by the store when the scene starts;
    // the player then begins afresh.
    return "TutNew";
  }
  bool tutorial = std::holds_alternative<std::monostate>(stage);
  if (auto* t = std::get_if<TutorialStageValue>(&stage))
    tutorial = t->value == int32_t(TutorialStage::START) || t->value == int32_t(TutorialStage::FIGHT1);
  return tutorial ? "TutNew" : "MapScene";
}

}  // namespace ember
