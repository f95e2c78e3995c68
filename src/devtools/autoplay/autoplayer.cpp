/*
 * Plays a battle by turning its state into a queue of steps, each a tap, a pause or a callback,
 * and running them one at a time. Update drives it all: it lifts a held touch, gives way to hints,
 * sits out a wait or runs the next step, and looks at the battle again only once the queue is
 * empty. The planning methods mostly just append steps, so a plan is spread over many frames. When
 * the battle ends, FinishBattle reports it and may queue the way to the next one through the same
 * queue.
 */
#include "devtools/autoplay/autoplayer.h"
#include "core/game_names.h"
#include "devtools/autoplay/hint_player.h"
#include "devtools/autoplay/journey_events.h"

#include <cstdio>
#include <sstream>

#include "battle/player/player_character.h"
#include "battle/rules/capture.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_planner.h"
#include "battle/skills/skill_switch_button.h"
#include "battle/skills/skill_zone.h"
#include "battle/damage/damage_manager.h"
#include "engine/random.h"
#include "battle/turn/turn_manager.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"
#include "engine/app_context.h"
#include "engine/ui/ui.h"

namespace ember {

namespace {
// Kept in the app context and not in the component, so the battle number goes on counting when
// another Autoplayer takes over in a later battle.
struct AutoplayState {
  int played = 0;
  std::function<void(const BattleSummary&)> reporter;
};
AutoplayState& S() { return eng::AppContext::Current().Get<AutoplayState>(); }
}  // namespace

void Autoplayer::SetReporter(std::function<void(const BattleSummary&)> r) { S().reporter = std::move(r); }

// Battle 3, won in 61.5 seconds with 4 hands and 9 turns, gives "battle 3 result=victory hands=4
// turns=9 seconds=61.50". snprintf cuts a longer line to fit the buffer.
std::string Autoplayer::FormatSummary(const BattleSummary& s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "battle %d result=%s hands=%d turns=%d seconds=%.2f", s.number,
                s.victory ? "victory" : "defeat", s.hands, s.turns, double(s.seconds));
  return buf;
}

void Autoplayer::Start() {
  turnManager_ = eng::FindObjectOfType<TurnManager>();
  hand_ = eng::FindObjectOfType<PlayerZone>();
  table_ = eng::FindObjectOfType<TableZone>();
  skills_ = eng::FindObjectOfType<PlayerSkillZone>();
  player_ = eng::FindObjectOfType<PlayerCharacter>();
  startTime_ = eng::Time::time();
  journey_ = BattleAboutToStart();
  // The skill zone and the player are not required: without them PlanSkill declines and the bot
  // plays number cards only.
  if (!turnManager_ || !hand_ || !table_) eng::Log::Error("[Autoplayer] No battle in this scene; the bot idles");
}

// A null target queues nothing, not even its wait, so callers may pass a lookup's result
// unchecked.
void Autoplayer::QueueTap(eng::GameObject* target, float waitAfter) {
  if (target) taps_.push_back({eng::Ref<eng::GameObject>(target), "", waitAfter, nullptr});
}

void Autoplayer::QueueWait(float seconds) { taps_.push_back({{}, "", seconds, nullptr}); }

void Autoplayer::QueueTapNamed(const std::string& name, float waitAfter) { taps_.push_back({{}, name, waitAfter, nullptr}); }

namespace {
// An overlay counts as shown when it is active and its group (if any) is visible.
bool Shown(const eng::GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  const auto* group = go->GetComponent<eng::UIGroup>();
  return !group || group->alpha > 0;
}
}  // namespace

// Defeat is tested first and wins if both overlays show. `victory` is left untouched when the
// result is false.
bool Autoplayer::BattleOver(bool& victory) const {
  TurnManager* tm = turnManager_.get();
  if (!tm) return false;
  if (Shown(tm->LoseOverlay.get())) {
    victory = false;
    return true;
  }
  if (Shown(tm->WinOverlay.get())) {
    victory = true;
    return true;
  }
  return false;
}

void Autoplayer::Update() {
  if (!turnManager_ || !hand_ || !table_) return;
  // One tap at a time: press on one frame, release on the next, one idle frame between.
  if (holding_) {
    eng::InputDriver::TouchUp(holdAt_);
    holding_ = false;
    return;
  }
  // Hints come before the wait and the queue: while one is being handled, `waiting_` stands still
  // and the queued steps stay as they are.
  if (PlayHints()) return;
  if (waiting_ > 0) {
    waiting_ -= eng::Time::deltaTime();
    return;
  }
  if (!taps_.empty()) {
    // The step is copied and erased before it runs, because its action may append to `taps_`, as
    // TapThroughToMap does, and that can move the vector's elements.
    Step next = taps_.front();
    taps_.erase(taps_.begin());
    waiting_ = next.waitAfter;
    if (next.action) {
      next.action();
      return;
    }
    eng::GameObject* go = next.target.get();
    if (!go && !next.name.empty()) go = eng::Engine::Get().Find(next.name);
    // A target that is gone or inactive by now is skipped, not retried; its wait, set above, still
    // applies.
    if (go && go->activeInHierarchy()) {
      holdAt_ = eng::InputDriver::ScreenCentre(*go);
      eng::InputDriver::TouchDown(holdAt_);
      holding_ = true;
    }
    return;
  }
  if (finished_) return;

  bool empty = hand_->Count() == 0;
  // Counts each change from empty to not empty. Seen card counts of 0, 5, 3, 0, 5 make two hands;
  // the first deal counts because `handWasEmpty_` starts true.
  if (handWasEmpty_ && !empty) ++hands_;
  handWasEmpty_ = empty;

  bool victory = false;
  // An overlay alone does not end the battle: the turn must also have gone to NONE. Until then the
  // timeout below still runs.
  if (BattleOver(victory) && TurnManager::CurrentTurn() == TurnState::NONE) {
    FinishBattle(victory);
    return;
  }
  if (eng::Time::time() - startTime_ > battleTimeout) {
    eng::Log::Error("[Autoplayer] Battle took longer than " + std::to_string(int(battleTimeout)) + " s; giving up");
    FinishBattle(false);
    return;
  }

  if (TurnManager::CurrentTurn() != TurnState::PLAYER) {
    onTurnFor_ = 0;
    skillsThisTurn_ = 0;
    return;
  }
  // The think time is paused here, not reset, while a skill or mulligan is under way.
  if (player_ && (player_->IsUsingSkill() || player_->IsUsingMulligan())) return;
  onTurnFor_ += eng::Time::deltaTime();
  // With frames of 0.1 s and a think time of 0.25 s the bot plans on the third frame. The reset
  // below makes each later plan of the same turn wait again.
  if (onTurnFor_ < thinkTime) return;
  onTurnFor_ = 0;
  // The order matters: leftovers of a skill are cleared first, then at most two skills are tried
  // in a turn, and only then is a number card played.
  if (CleanUpSkillSelection()) return;
  if (useSkills && skillsThisTurn_ < 2 && PlanSkill()) return;
  PlanMove();
}

namespace {
constexpr float kSlide = 0.5f;  // a slide of the hands, with a little slack
}

// A skill card left held (a refused try) goes back, and the number hand comes in again.
bool Autoplayer::CleanUpSkillSelection() {
  PlayerSkillZone* skills = skills_.get();
  if (!skills) return false;
  SkillSwitchButton* sw = skills->SkillSwitch();
  // Nothing is queued during the slide, but true keeps Update from planning against hands that are
  // still moving.
  if (sw && sw->Switching()) return true;
  if (SkillCard* held = skills->FirstSelected()) {
    eng::Log::Info("[Autoplayer] Taking back a refused skill card");
    QueueTap(&held->gameObject(), kSlide);
    return true;
  }
  if (sw && sw->ShowingSkills()) {
    QueueTap(&sw->gameObject(), kSlide);
    return true;
  }
  return false;
}

bool Autoplayer::PlanSkill() {
  PlayerSkillZone* skills = skills_.get();
  PlayerCharacter* player = player_.get();
  if (!skills || !player || skills->Count() == 0) return false;
  SkillSwitchButton* sw = skills->SkillSwitch();
  if (!sw) return false;
  auto* damage = eng::FindObjectOfType<DamageManager>();
  auto* enemyHand = eng::FindObjectOfType<EnemyZone>();
  std::optional<SkillPlan> plan =
      PlanSkillUse(*skills, *hand_, *table_, enemyHand, damage, int(player->Mana));
  bool explore = !plan && eng::Random::Value() < exploreChance;
  if (!plan && !explore) return false;
  // Counted when the try is decided, whether or not the game accepts it, so refused skills cannot
  // keep the bot busy for the whole turn.
  ++skillsThisTurn_;
  // Number-hand selections would count as the skill's targets.
  for (NumberCard* c : table_->SelectedList()) QueueTap(&c->gameObject());
  for (NumberCard* c : hand_->SelectedList()) QueueTap(&c->gameObject());
  // The button is a toggle, so it is tapped only while the number hand shows. The wait lets the
  // skill cards slide in before one is tapped.
  if (!sw->ShowingSkills()) QueueTap(&sw->gameObject(), kSlide);
  if (plan) {
    QueueTap(&plan->card->gameObject(), kSlide);
    for (NumberCard* c : plan->hand) QueueTap(&c->gameObject());
    for (NumberCard* c : plan->table) QueueTap(&c->gameObject());
  } else {
    // A random card and a random target: some of these are refused, as a player's would be.
    eng::Log::Info("[Autoplayer] Trying a skill on a random card");
    std::vector<SkillCard*> cards = skills->CardList();
    std::vector<NumberCard*> targets = table_->CardList();
    for (NumberCard* c : hand_->CardList()) targets.push_back(c);
    if (targets.empty()) return false;
    QueueTap(&cards[size_t(eng::Random::Range(0, int(cards.size())))]->gameObject(), kSlide);
    QueueTap(&targets[size_t(eng::Random::Range(0, int(targets.size())))]->gameObject());
  }
  QueueWait(kSlide);
  return true;
}

void Autoplayer::PlanMove() {
  std::vector<NumberCard*> hand = hand_->CardList();
  std::vector<NumberCard*> table = table_->CardList();
  if (hand.empty()) return;
  std::vector<int> tableValues;
  // Values are kept in the order of `table`, so the indices in a capture also pick the cards to
  // tap.
  for (NumberCard* c : table) tableValues.push_back(c->CardValue());

  // Clear whatever is selected first, so the taps below mean what they say.
  for (NumberCard* c : table_->SelectedList()) QueueTap(&c->gameObject());

  // The largest capture first: most table cards, then the higher hand card.
  int bestHand = -1;
  std::vector<size_t> bestCapture;
  for (size_t i = 0; i < hand.size(); ++i) {
    int v = hand[i]->CardValue();
    if (v < rules::kMinCardValue || v > rules::kMaxCardValue) continue;
    auto capture = rules::EnemyCapture(v, tableValues);
    if (!capture) continue;
    // If cards 3, 7 and 5 capture 1, 2 and 2 table cards, 7 replaces 3 by size and 5 loses the tie
    // to 7. The test for no best yet must stay first, as it guards the lookup of `hand[bestHand]`.
    bool better = bestHand < 0 || capture->size() > bestCapture.size() ||
                  (capture->size() == bestCapture.size() && v > hand[size_t(bestHand)]->CardValue());
    if (better) {
      bestHand = int(i);
      bestCapture = *capture;
    }
  }

  // Without a capture the first hand card is laid, whatever its value.
  NumberCard* chosen = bestHand >= 0 ? hand[size_t(bestHand)] : hand.front();
  // A tap on a card already selected would deselect it.
  if (!hand_->IsInSelected(chosen)) QueueTap(&chosen->gameObject());
  if (bestHand >= 0) {
    for (size_t idx : bestCapture) QueueTap(&table[idx]->gameObject());
    return;
  }
  if (eng::GameObject* lay = eng::Engine::Get().Find(layButtonName)) {
    QueueTap(lay);
  } else if (++planFailures_ == 1) {
    eng::Log::Error("[Autoplayer] No active \"" + layButtonName + "\" to lay a card with");
  }
}

void Autoplayer::FinishBattle(bool victory) {
  // This stops further planning, yet Update still runs queued steps before it checks the flag,
  // which is how the steps queued below get played.
  finished_ = true;
  BattleSummary s;
  s.number = ++S().played;
  s.victory = victory;
  s.hands = hands_;
  s.turns = TurnManager::TurnNumber();
  s.seconds = eng::Time::time() - startTime_;
  if (S().reporter)
    S().reporter(s);
  else
    std::printf("%s\n", FormatSummary(s).c_str());
  std::fflush(stdout);
  ReportBattleEnd(journey_, victory, s.seconds);
  if (!backToBack) return;
  // Through the victory's screens as a player would, then the next battle.
  taps_.clear();
  QueueWait(afterBattleDelay);
  if (eng::Engine::HasScene(scenes::kMap)) {
    TapThroughToMap();
    return;
  }
  // The taps are queued by name because the button may not be there yet; one that finds no active
  // button passes after its second.
  if (victory)
    for (int i = 0; i < proceedTaps; ++i) QueueTapNamed(proceedButtonName, 1.0f);
  // A local copy is captured, so the queued action does not depend on this component's field.
  std::string scene = sceneName;
  taps_.push_back({{}, "", 0, [scene] { eng::Engine::Get().LoadSceneAsync(scene); }});
}

// Taps at most one button, the proceed button by preference, then queues itself again. With the
// tap's 1 s and the action's 0.5 s, taps come about 1.5 s apart, and this repeats until the
// component is no longer updated.
void Autoplayer::TapThroughToMap() {
  for (const std::string& name : {proceedButtonName, defeatButtonName})
    if (eng::GameObject* go = eng::Engine::Get().Find(name); go && go->activeInHierarchy()) {
      QueueTap(go, 1.0f);
      break;
    }
  taps_.push_back({{}, "", 0.5f, [this] { TapThroughToMap(); }});
}

}  // namespace ember
