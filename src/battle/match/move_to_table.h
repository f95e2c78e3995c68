#pragma once
// Whether a hand card can capture on the table, the cache of captures found
// (HasMatch), the player's request to lay the selected hand card, and laying
// a card on the table for either side. Sits on the table zone's object.
#include <vector>

#include "battle/cards/number_card.h"
#include "battle/zones/number_card_zone.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"

namespace ember {

class MoveToTable : public eng::Component {
 public:
  // The player's hand; set by the scene.
  eng::Ref<PlayerZone> PlayerCardZone;

  // Hand cards for which a capture on the current table has been found, in
  // the order found. Shared by every instance; a new MoveToTable starts it
  // empty. Whoever changes which cards lie on the table or in a hand, or a
  // card's value, empties it (ClearHasMatch).
  static const std::vector<eng::Ref<Card>>& HasMatch() { return Cached(); }
  static bool HasMatchContains(const Card* card);
  static void ClearHasMatch() { Cached().clear(); }

  void Awake() override;

  // Bound to the lay control: the request counts for the frame it arrives in.
  void PlayerClick();
  bool PlayerClicked() const { return playerClicked; }
  // The player asked to lay the selected hand card and no capture exists for
  // it. When a capture exists the card shakes instead and the answer is false.
  bool PlayerCanMoveToTable();
  // Moves `card` from `source` to the table; returns the 0.4 s wait of the
  // table's layout, not yet played. Plays "Card Place".
  eng::tween::Sequence ToTable(NumberCardZone& source, NumberCard& card);

  // Whether the hand card can capture on the table now (fills HasMatch).
  bool MatchExists(NumberCard& card);
  // Whether some cards of `cards` add up exactly to the hand card's value
  // (fills HasMatch).
  bool ListMatch(const std::vector<NumberCard*>& cards, NumberCard& card);
  static int ListSum(const std::vector<NumberCard*>& cards);
  // The refusal: red flash and a rotation punch, 0.3 s.
  void TweenShake(NumberCard& card);

  TableZone* TableCardZone() const { return tableCardZone.get(); }
  std::string TypeName() const override { return "MoveToTable"; }

 private:
  // Tests fill the cache without a search (tests/support/battle_seams.h).
  friend struct CaptureCacheSeam;

  eng::Routine ClearClickAtEndOfFrame();
  eng::Ref<TableZone> tableCardZone;
  bool playerClicked = false;

  // Filled only by MatchExists and ListMatch.
  // In the app context: one cache for the run's battle.
  static std::vector<eng::Ref<Card>>& Cached();
};

}  // namespace ember
