/*
 * Lays hand cards on the table and answers the question that decides it for the player: could the
 * card capture instead? A tap raises a flag that lasts until the frame ends, so
 * PlayerCanMoveToTable has to be polled within that frame, before ToTable is called. Captures
 * found on the way go into a cache shared through the app context, which is stale as soon as cards
 * move.
 */
#include "battle/match/move_to_table.h"

#include <stdexcept>

#include "battle/cards/refusal.h"
#include "battle/cards/tweens.h"
#include "battle/rules/capture.h"
#include "battle/turn_state.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "engine/app_context.h"
#include "engine/log.h"

namespace ember {

namespace {
struct CaptureCache {
  std::vector<eng::Ref<Card>> cards;
};

std::vector<int> ValuesOf(const std::vector<NumberCard*>& cards) {
  std::vector<int> v;
  v.reserve(cards.size());
  for (const NumberCard* c : cards) v.push_back(c->CardValue());
  return v;
}
}  // namespace

std::vector<eng::Ref<Card>>& MoveToTable::Cached() { return eng::AppContext::Current().Get<CaptureCache>().cards; }

bool MoveToTable::HasMatchContains(const Card* card) {
  // The ref of a destroyed card yields null, so a null argument could otherwise match a leftover
  // entry.
  if (!card) return false;
  for (auto& r : Cached())
    if (r.get() == card) return true;
  return false;
}

void MoveToTable::Awake() {
  tableCardZone = GetComponent<TableZone>();
  Cached() = {};
}

void MoveToTable::PlayerClick() {
  // Only the player's turn step reads the request; at any other time it
  // would vanish at the frame's end unanswered.
  if (TurnStatics::CurrentTurn() != TurnState::PLAYER) SignalRefusal(nullptr, refusal_notes::WaitForTurn());
  // Set even out of turn; the routine clears it at the frame's end either way.
  playerClicked = true;
  StartRoutine(ClearClickAtEndOfFrame());
}

eng::Routine MoveToTable::ClearClickAtEndOfFrame() {
  co_await eng::EndOfFrame{};
  playerClicked = false;
}

bool MoveToTable::PlayerCanMoveToTable() {
  PlayerZone* hand = PlayerCardZone.get();
  // The flag is read but not cleared here, so a second call in the same frame would repeat any
  // refusal.
  if (!playerClicked || !hand) return false;
  NumberCard* card = hand->FirstSelected();
  if (!card) {
    if (hand->CurState == PlayerZone::STATE::Normal) SignalRefusal(nullptr, refusal_notes::PickAHandCard());
    return false;
  }
  if (!MatchExists(*card)) return true;
  TweenShake(*card);
  SignalRefusal(card, refusal_notes::CanCapture(card->CardValue()));
  return false;
}

eng::tween::Sequence MoveToTable::ToTable(NumberCardZone& source, NumberCard& card) {
  if (TableZone* table = tableCardZone.get()) {
    source.SwitchZone(&card, table);
    source.DeselectAll();
    table->DeselectAll();
  } else {
    eng::Log::Error("MoveToTable: no table zone on " + gameObject().name());
  }
  // The card has changed from hand to table, so captures found earlier may no longer hold.
  ClearHasMatch();
  auto seq = eng::tween::NewSequence();
  seq.AppendInterval(0.4f);
  PlaySound(sounds::kCardPlace);
  return seq;
}

int MoveToTable::ListSum(const std::vector<NumberCard*>& cards) {
  int sum = 0;
  for (const NumberCard* c : cards) sum += c->CardValue();
  return sum;
}

// Both checks give the answers of the walk over removal orders, cache entries
// included, but run in linear time (see battle/rules/capture.h).
bool MoveToTable::MatchExists(NumberCard& card) {
  TableZone* table = tableCardZone.get();
  const std::vector<NumberCard*> cards = table ? table->CardList() : std::vector<NumberCard*>{};
  return ListMatch(cards, card);
}

bool MoveToTable::ListMatch(const std::vector<NumberCard*>& cards, NumberCard& card) {
  // The cache grows only when the rules ask for a record. Input they reject with invalid_argument
  // is logged and counts as no capture.
  try {
    const rules::CaptureAnswer answer = rules::CheckCapture(card.CardValue(), ValuesOf(cards), HasMatchContains(&card));
    if (answer.record) Cached().emplace_back(&card);
    return answer.exists;
  } catch (const std::invalid_argument& e) {
    eng::Log::Error(std::string("MoveToTable: ") + e.what());
    return false;
  }
}

void MoveToTable::TweenShake(NumberCard& card) {
  eng::Transform& t = card.transform();
  auto seq = eng::tween::NewSequence();
  if (eng::UIImage* img = card.Image()) {
    seq.Append(anim::ColorTo(*img, eng::Color::Red(), 0.15f));
    seq.Append(anim::ColorTo(*img, eng::Color::White(), 0.15f));
  }
  // Levels the card first, so the punch swings from upright even if an earlier shake left it
  // tilted. Both start at 0 beside the two 0.15 s colour steps. The weak handle given to SetTarget
  // does not keep the card alive.
  seq.Insert(0, anim::LocalRotate(t, {0, 0, 0}, 0));
  seq.Insert(0, anim::PunchLocalRotation(t, {0, 0, 45}, 0.3f, 20, 1));
  seq.SetTarget(static_cast<const void*>(&card), card.weak_from_this());
}

}  // namespace ember
