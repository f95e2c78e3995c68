#pragma once
// A number card: a value 1..10, the zone that holds it, and the marks that
// make its capture heal or hurt the capturer.
#include <string>

#include "battle/cards/card.h"
#include "engine/ref.h"

namespace ember {

class NumberCardZone;

class NumberCard : public Card {
 public:
  // Written by the zone the card is added to; not cleared on removal.
  eng::Ref<NumberCardZone> Zone;
  bool GivesHealthOnPickup = false;
  bool DrainsHealthOnPickup = false;

  int CardValue() const { return cardValue_; }
  // A change of value while the card lies in a zone counts as a change of
  // that zone (its Version): a capture found for the old value may be gone.
  void SetCardValue(int value);

  // "Value: 7, isSelected: True".
  std::string ToString() const override;
  // Bound to the card's button on creation. Acts only on the player's turn:
  // selects the card in its zone, or deselects it when already selected.
  void OnClick();
  // Mark the card and start its endless colour pulse.
  void HealthOnPickup();
  void HealthDrainOnPickup();

  void Awake() override;
  std::string TypeName() const override { return "NumberCard"; }

  static constexpr eng::Color kHealPulseColor = eng::Color::Bytes(255, 138, 138, 255);
  static constexpr eng::Color kDrainPulseColor = eng::Color::Bytes(188, 72, 250, 255);

 private:
  void StartPulse(eng::Color color);
  int cardValue_ = 0;
  int clickListener_ = 0;
};

// Compare the two cards' values.
bool operator<(const NumberCard& a, const NumberCard& b);
bool operator>(const NumberCard& a, const NumberCard& b);
bool operator<=(const NumberCard& a, const NumberCard& b);
bool operator>=(const NumberCard& a, const NumberCard& b);

}  // namespace ember
