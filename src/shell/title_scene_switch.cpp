/*
 * Chooses the next scene from the stored tutorial stage once consent is saved, and leaves notes
 * for that scene in the shared EnemyInfo.
 */
#include "shell/title_scene_switch.h"

#include "battle/setup/enemy_info.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/scene_loader.h"
#include "core/tutorial_stage.h"
#include "shell/saved_flag.h"

namespace ember {

void TitleSceneSwitch::Start() { enemyInfo = EnemyInfo::Instance(); }

EnemyInfo* TitleSceneSwitch::Carrier() {
  // Looks again when Start found none.
  if (!enemyInfo) enemyInfo = EnemyInfo::Instance();
  return enemyInfo.get();
}

void TitleSceneSwitch::SwitchScene() {
  GDPRaccepted = SaveDataGeneric<bool>(keys::kGdpr);
  EnemyInfo* carrier = Carrier();
  // DelayHintIfComingFromTitle holds the hints back when it finds this mark.
  if (carrier) carrier->fromMainMenu = true;
  if (!ReadSavedFlag(GDPRaccepted, false)) return;

  // A stored value of another kind reads as START (logged), so the player
  // starts with the tutorial battle.
  const TutorialStage stage = TutorialProgress::Stage();
  // START and FIGHT1 both lead to the tutorial battle, but only START advances the stage; a tap at
  // FIGHT1 enters the battle again without moving it on.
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
