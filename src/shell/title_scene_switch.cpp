#include "shell/title_scene_switch.h"

#include "battle/setup/enemy_info.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/scene_loader.h"
#include "core/tutorial_stage.h"
#include "engine/log.h"
#include "shell/saved_flag.h"

namespace ember {

namespace {

// The stage, or FIGHT1 (stored in its place) when the save holds something
// that is no stage: the tutorial battle is the safe way into the game.
TutorialStage ReadStage() {
  try {
    return TutorialProgress::Stage();
  } catch (const SaveConversionError& e) {
    eng::Log::Error(std::string("[TitleSceneSwitch] ") + e.what() + "; starting with the tutorial battle");
    TutorialProgress::SetStage(TutorialStage::FIGHT1);
    return TutorialStage::FIGHT1;
  }
}

}  // namespace

void TitleSceneSwitch::Start() { enemyInfo = EnemyInfo::Instance(); }

EnemyInfo* TitleSceneSwitch::Carrier() {
  if (!enemyInfo) enemyInfo = EnemyInfo::Instance();
  return enemyInfo.get();
}

void TitleSceneSwitch::SwitchScene() {
  GDPRaccepted = SaveDataGeneric<bool>(keys::kGdpr);
  EnemyInfo* carrier = Carrier();
  if (carrier) carrier->fromMainMenu = true;
  if (!ReadSavedFlag(GDPRaccepted, false)) return;

  const TutorialStage stage = ReadStage();
  if (stage == TutorialStage::START) {
    TutorialProgress::Advance(false);
  } else if (stage != TutorialStage::FIGHT1) {
    PlayMusic(music::kMapTheme);
    SceneLoader::LoadScene(scenes::kMap);
    return;
  }
  if (carrier) carrier->SetFirstTutorialValues();
  PlayMusic(music::kBattleTutorial);
  SceneLoader::LoadScene(scenes::kTutorial);
}

}  // namespace ember
