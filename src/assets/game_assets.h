#pragma once
// The shared data assets: variables, events and analytics
// event assets. They live for the whole run of the app and start afresh with
// every start (a harness restart included).
#include <memory>

#include "core/analytics.h"
#include "core/vars.h"

namespace ember {

struct GameAssets {
  // Variables
  intVar playerLevel{"playerLevel", 0};
  intVar levelOfEnemy{"levelOfEnemy", 0};
  intVar roundNumberVar{"roundNumber", 0};
  intVar battlesFoughtVar{"battlesFought", 0};
  intVar sessionID{"sessionID", 0};
  intVar runID{"runID", 0};
  // Events
  UniteEvent OnDrawCard{"OnDrawCard"};
  UniteEvent OnEnemyTurn{"OnEnemyTurn"};
  UniteEvent OnPlayerTurn{"OnPlayerTurn"};
  UniteEvent OnGameEnd{"OnGameEnd"};
  // Analytics event assets: the asset's name is the event name sent.
  ParameterEvent sessionEndEvent{"SessionEndReport"};
  ParameterEvent roundEndEvent{"RoundEnd"};
  ParameterEvent lossEvent{"BattleLost"};
  ParameterEvent skillCardEvent{"SkillCardUsed"};
  ParameterEvent planetLevelUpEvent{"PlanetReached"};
  ParameterEvent levelUpEvent{"LevelUp"};
  ProgressionEvent tutorialEvent{"TutorialHint"};

  GameAssets();
  static GameAssets& Get();
};

}  // namespace ember
