#pragma once
// Whether a hand card can capture on the table, the cache of captures found
// (HasMatch), the player's request to lay the selected hand card, and laying
// a card on the table for either side. Sits on the table zone's object.
#include <cstdint>
#include <vector>

#include "battle/cards/number_card.h"
#include "battle/intent.h"
#include "battle/zones/number_card_zone.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"

namespace ember {

class MoveToTable : public eng::Component {
 public:
  // Hand cards for which a capture on the table as it lies now has been
  // found, in the order found. An answer holds for the table's version and
  // the card's value it was found for, so a change of either drops it.
  std::vector<eng::Ref<Card>> HasMatch() const;
  bool HasMatchContains(const Card* card) const;

  void Awake() override;

  // Bound to the lay control: a request kept until the turn loop takes it.
  void PlayerClick();
  bool PlaceRequested() const { return placeRequest_.Pending(); }
  // Takes the lay request: true when there was one, a hand card is selected
  // and no capture exists for it. When a capture exists the card shakes
  // instead and the answer is false.
  bool PlayerCanMoveToTable();
  // The turn loop drops a request its player's step did not take: a tap
  // outside the player's turn asks for nothing later.
  void DropPlaceRequest() { placeRequest_.Take(); }
  // Moves `card` from `source` to the table; returns the 0.4 s wait of the
  // table's layout, not yet played. Plays "Card Place".
  eng::tween::Sequence ToTable(NumberCardZone& source, NumberCard& card);

  // Whether the hand card can capture on the table now (fills HasMatch).
  bool MatchExists(NumberCard& card);
  // Whether some cards of `cards` add up exactly to the hand card's value
  // (fills HasMatch).
  bool ListMatch(const std::vector<NumberCard*>& cards, NumberCard& card);
  // The refusal: red flash and a rotation punch, 0.3 s.
  void TweenShake(NumberCard& card);

  TableZone* TableCardZone() const { return tableCardZone.get(); }
  // The player's hand, whose selected card the lay request lays.
  void SetPlayerHand(PlayerZone* hand) { playerHand_ = hand; }
  std::string TypeName() const override { return "MoveToTable"; }

 private:
  // Tests fill the cache without a search (tests/support/battle_seams.h).
  friend struct CaptureCacheSeam;

  struct Found {
    eng::Ref<Card> card;
    int value = 0;
  };
  // The entries when they were found for the table as it is now.
  const std::vector<Found>* Current() const;
  void Record(NumberCard& card);

  eng::Ref<TableZone> tableCardZone;
  eng::Ref<PlayerZone> playerHand_;
  Intent placeRequest_;

  // Filled only by MatchExists and ListMatch, for the table version hasMatchVersion_.
  std::vector<Found> hasMatch_;
  std::uint64_t hasMatchVersion_ = 0;
};

}  // namespace ember
