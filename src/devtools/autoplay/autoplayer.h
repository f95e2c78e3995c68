#pragma once
// A bot that plays the player's side through real taps on the battle screen:
// it captures when it can (the largest capture first) and lays a card
// otherwise. With `backToBack` it starts the next battle when one ends and
// prints one line per battle.
#include <functional>
#include <string>
#include <vector>

#include "core/game_names.h"
#include "devtools/autoplay/journey_record.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class NumberCard;
class PlayerZone;
class TableZone;
class TurnManager;
class PlayerSkillZone;
class PlayerCharacter;

// What a finished battle looked like.
struct BattleSummary {
  int number = 0;
  bool victory = false;
  int hands = 0;
  int turns = 0;
  float seconds = 0;  // simulated
};

class Autoplayer : public eng::Component {
 public:
  std::string layButtonName = "PlaceButton";
  float thinkTime = 0.25f;  // seconds on turn before the first tap, as a player would look
  bool backToBack = false;  // reload the battle scene after each battle
  std::string sceneName = scenes::kCombat;
  float battleTimeout = 900;      // simulated seconds before a stuck battle is given up
  float afterBattleDelay = 3.0f;  // the victory or defeat screen stays this long before the next battle

  // Called with every finished battle; the default prints the line.
  static void SetReporter(std::function<void(const BattleSummary&)> r);
  static std::string FormatSummary(const BattleSummary& s);

  // Chance per turn of trying a skill on a random card, so that refusals
  // show up too (a player does not always pick well).
  float exploreChance = 0.15f;
  bool useSkills = true;

  // Queue a tap (press this frame, release on the next) on an object, then
  // wait `waitAfter` seconds before the next one.
  void QueueTap(eng::GameObject* target, float waitAfter = 0);
  void QueueWait(float seconds);
  // Taps whatever active object has this name when the step comes up.
  void QueueTapNamed(const std::string& name, float waitAfter = 0);
  std::string proceedButtonName = "ProceedButton";
  int proceedTaps = 6;  // taps through the victory's level-up and skill screens
  std::string defeatButtonName = "DefeatContinueButton";

  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "Autoplayer"; }

 private:
  void PlanMove();
  bool PlanSkill();
  bool CleanUpSkillSelection();
  void FinishBattle(bool victory);
  // Taps through the end screens until they load the map, whose bot goes on.
  void TapThroughToMap();
  bool BattleOver(bool& victory) const;

  eng::Ref<TurnManager> turnManager_;
  eng::Ref<PlayerZone> hand_;
  eng::Ref<TableZone> table_;
  eng::Ref<PlayerSkillZone> skills_;
  eng::Ref<PlayerCharacter> player_;
  struct Step {
    eng::Ref<eng::GameObject> target;  // empty: `name` is looked up when the step runs
    std::string name;                  // both empty: a pause, or `action`
    float waitAfter = 0;
    std::function<void()> action;
  };
  std::vector<Step> taps_;
  float waiting_ = 0;
  int skillsThisTurn_ = 0;
  bool holding_ = false;
  eng::Vec2 holdAt_;
  float onTurnFor_ = 0;
  float startTime_ = 0;
  int hands_ = 0;
  bool handWasEmpty_ = true;
  bool finished_ = false;
  int planFailures_ = 0;
  BattleEvent journey_;  // what the journey log is told when the battle ends
};

}  // namespace ember
