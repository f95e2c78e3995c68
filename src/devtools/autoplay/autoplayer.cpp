#include "devtools/autoplay/autoplayer.h"

#include <cstdio>
#include <sstream>

#include "battle/rules/capture.h"
#include "battle/turn/turn_manager.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"
#include "engine/reset.h"
#include "engine/ui/ui.h"

namespace ember {

namespace {
struct AutoplayState {
  int played = 0;
  std::function<void(const BattleSummary&)> reporter;
  AutoplaySkillHook skillHook;
};
AutoplayState& S() {
  static AutoplayState s;
  return s;
}
eng::AutoReset g_reset{"ember.autoplay", [] {
                         S().played = 0;
                         S().reporter = nullptr;
                       }};
}  // namespace

void Autoplayer::SetReporter(std::function<void(const BattleSummary&)> r) { S().reporter = std::move(r); }
void Autoplayer::SetSkillHook(AutoplaySkillHook hook) { S().skillHook = std::move(hook); }
int Autoplayer::BattlesPlayed() { return S().played; }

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
  startTime_ = eng::Time::time();
  if (!turnManager_ || !hand_ || !table_) eng::Log::Error("[Autoplayer] No battle in this scene; the bot idles");
}

void Autoplayer::QueueTap(eng::GameObject* target) {
  if (target) taps_.emplace_back(target);
}

namespace {
// An overlay counts as shown when it is active and its group (if any) is visible.
bool Shown(const eng::GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  const auto* group = go->GetComponent<eng::UIGroup>();
  return !group || group->alpha > 0;
}
}  // namespace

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
  if (finished_ || !turnManager_ || !hand_ || !table_) return;
  // One tap at a time: press on one frame, release on the next, one idle frame between.
  if (holding_) {
    eng::InputDriver::TouchUp(holdAt_);
    holding_ = false;
    return;
  }

  bool empty = hand_->Count() == 0;
  if (handWasEmpty_ && !empty) ++hands_;
  handWasEmpty_ = empty;

  bool victory = false;
  if (BattleOver(victory) && TurnManager::CurrentTurn == TurnState::NONE) {
    FinishBattle(victory);
    return;
  }
  if (eng::Time::time() - startTime_ > battleTimeout) {
    eng::Log::Error("[Autoplayer] Battle took longer than " + std::to_string(int(battleTimeout)) + " s; giving up");
    FinishBattle(false);
    return;
  }

  if (!taps_.empty()) {
    eng::Ref<eng::GameObject> next = taps_.front();
    taps_.erase(taps_.begin());
    if (eng::GameObject* go = next.get(); go && go->activeInHierarchy()) {
      holdAt_ = eng::InputDriver::ScreenCentre(*go);
      eng::InputDriver::TouchDown(holdAt_);
      holding_ = true;
    }
    return;
  }

  if (TurnManager::CurrentTurn != TurnState::PLAYER) {
    onTurnFor_ = 0;
    return;
  }
  onTurnFor_ += eng::Time::deltaTime();
  if (onTurnFor_ < thinkTime) return;
  onTurnFor_ = 0;
  if (S().skillHook && S().skillHook(*this)) return;
  PlanMove();
}

void Autoplayer::PlanMove() {
  std::vector<NumberCard*> hand = hand_->CardList();
  std::vector<NumberCard*> table = table_->CardList();
  if (hand.empty()) return;
  std::vector<int> tableValues;
  for (NumberCard* c : table) tableValues.push_back(c->CardValue());

  // Clear whatever is selected first, so the taps below mean what they say.
  for (NumberCard* c : table_->SelectedList()) QueueTap(&c->gameObject());

  // The largest capture first: most table cards, then the higher hand card.
  int bestHand = -1;
  std::vector<size_t> bestCapture;
  for (size_t i = 0; i < hand.size(); ++i) {
    int v = hand[i]->CardValue();
    if (v < rules::MIN_CARD_VALUE || v > rules::MAX_CARD_VALUE) continue;
    auto capture = rules::EnemyCapture(v, tableValues);
    if (!capture) continue;
    bool better = bestHand < 0 || capture->size() > bestCapture.size() ||
                  (capture->size() == bestCapture.size() && v > hand[size_t(bestHand)]->CardValue());
    if (better) {
      bestHand = int(i);
      bestCapture = *capture;
    }
  }

  NumberCard* chosen = bestHand >= 0 ? hand[size_t(bestHand)] : hand.front();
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
  finished_ = true;
  BattleSummary s;
  s.number = ++S().played;
  s.victory = victory;
  s.hands = hands_;
  s.turns = TurnManager::TurnNumber;
  s.seconds = eng::Time::time() - startTime_;
  if (S().reporter)
    S().reporter(s);
  else
    std::printf("%s\n", FormatSummary(s).c_str());
  std::fflush(stdout);
  if (backToBack) eng::Engine::Get().LoadSceneAsync(sceneName);
}

}  // namespace ember
