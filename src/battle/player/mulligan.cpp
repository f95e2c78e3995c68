/*
 * Turns a confirmed selection of hand cards into one tween sequence that discards them, clears the
 * selection, deals replacements and puts the hand back in its normal state. A press of the proceed
 * button only raises a request; TakeConfirmation consumes it, and DeleteCardSequence then builds
 * the sequence without playing it. The callbacks run later, so they hold Refs to the hand and
 * cards and test them before use.
 */
#include "battle/player/mulligan.h"

#include "battle/cards/tweens.h"
#include "battle/turn/turn_manager.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

void Mulligan::Start() {
  if (!playerZone) playerZone = GetComponent<PlayerZone>();
  if (!turnManager) turnManager = eng::FindObjectOfType<TurnManager>();
  if (!playerZone) eng::Log::Error("Mulligan: no player hand zone on " + gameObject().name());
}

void Mulligan::SetTurnManager(TurnManager* tm) { turnManager = tm; }

PlayerZone* Mulligan::Hand() {
  if (!playerZone) playerZone = GetComponent<PlayerZone>();
  return playerZone.get();
}

void Mulligan::Proceed() { proceed_.Raise(); }

bool Mulligan::ConfirmingMulligan() const {
  PlayerZone* hand = playerZone.get();
  if (!hand) hand = GetComponent<PlayerZone>();
  return proceed_.Pending() && hand && !hand->SelectedList().empty();
}

// The answer is read before Take clears the request. The request is spent even with nothing
// selected, so a press on an empty selection cannot fire later when a card is picked.
bool Mulligan::TakeConfirmation() {
  const bool confirming = ConfirmingMulligan();
  proceed_.Take();
  return confirming;
}

eng::tween::Sequence Mulligan::DeleteCardSequence() {
  PlayerZone* hand = Hand();
  if (!hand || hand->CurState != PlayerZone::STATE::Mulligan) return {};
  const int count = int(hand->SelectedList().size());
  if (count == 0) return {};
  auto seq = eng::tween::NewSequence();
  selectedCards = count;
  // The index is the last one to discard: with three cards selected it is 2, and the loop runs 2,
  // 1, 0.
  DestroyMultipleCards(selectedCards - 1, seq);

  eng::Ref<PlayerZone> h(hand);
  seq.AppendCallback([h] {
    if (PlayerZone* z = h.get()) z->DeselectAll();
  });
  if (TurnManager* tm = turnManager.get())
    seq.Append(tm->NumberedDealSequence(selectedCards));
  else
    eng::Log::Error("Mulligan: no turn manager; the discarded cards are not replaced");
  seq.AppendCallback([h] {
    if (PlayerZone* z = h.get()) z->SetStateNormal();
  });
  return seq;
}

// The cards are taken when the sequence is built, so the ones that shrink are
// the ones destroyed and as many are dealt back, whatever the player taps
// while it plays.
void Mulligan::DestroyMultipleCards(int index, eng::tween::Sequence& sequence) {
  PlayerZone* hand = Hand();
  if (!hand) return;
  // With the default 0.5 this is 0.25: shrinking fills 0 to 0.25 and the card is destroyed at
  // 0.25.
  const float half = effectDuration_ / 2;
  const std::vector<NumberCard*> selected = hand->SelectedList();
  for (int i = index; i >= 0; --i) {
    if (size_t(i) >= selected.size()) continue;
    NumberCard* card = selected[size_t(i)];
    eng::UIImage* glow = card->CardGlow.get();
    if (glow) sequence.Insert(0, anim::FadeTo(*glow, 1, half));
    sequence.Insert(0, anim::Scale(card->transform(), {0, 0, 0}, half));
    eng::Ref<NumberCard> c(card);
    eng::Ref<PlayerZone> h(hand);
    // Taps stop at time 0, so a shrinking card cannot be selected again before it is destroyed.
    sequence.InsertCallback(0, [c] {
      if (NumberCard* x = c.get()) x->TakeNoTaps();
    });
    sequence.InsertCallback(half, [c, h] {
      NumberCard* x = c.get();
      PlayerZone* z = h.get();
      if (x && z) z->DestroyCard(x);
    });
    if (glow) sequence.Insert(half, anim::FadeTo(*glow, 0, half));
  }
}

}  // namespace ember
