#pragma once
// Replaces the selected hand cards: they shrink and glow together, are
// destroyed halfway through the effect's duration, and as many new cards are dealt.
// Works only while the hand is in its mulligan state.
#include <string>

#include "battle/intent.h"
#include "battle/zones/number_card_zone.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class TurnManager;

class Mulligan : public eng::Component {
 public:
  // First frame: the hand on this object (unless set) and the turn manager.
  void Start() override;

  // Bound to the hand's proceed button: a request kept until the turn loop
  // takes it.
  void Proceed();
  // Confirmed and not yet taken, with at least one hand card selected.
  bool ConfirmingMulligan() const;
  // Takes the confirmation: whether it stood, as ConfirmingMulligan.
  bool TakeConfirmation();
  // The turn loop drops a confirmation its player's step did not take.
  void DropConfirmation() { proceed_.Take(); }
  // The discard and the new deal, not yet played; an empty handle outside
  // the mulligan state or with nothing selected.
  eng::tween::Sequence DeleteCardSequence();
  // Adds the discard of the selected cards at `index` and every index below.
  void DestroyMultipleCards(int index, eng::tween::Sequence& sequence);

  void SetTurnManager(TurnManager* tm);
  // Length of the discard animation in seconds; 0 discards at once.
  void SetEffectDuration(float seconds) { effectDuration_ = seconds; }
  int SelectedCards() const { return selectedCards; }
  bool Proceeding() const { return proceed_.Pending(); }

  std::string TypeName() const override { return "Mulligan"; }

 private:
  PlayerZone* Hand();
  eng::Ref<PlayerZone> playerZone;
  eng::Ref<TurnManager> turnManager;
  int selectedCards = 0;
  Intent proceed_;
  float effectDuration_ = 0.5f;
};

}  // namespace ember
