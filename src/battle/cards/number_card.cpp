/*
 * Turns taps on a number card into calls on the zone that holds it, and tells that zone when the
 * card's value changes. Awake ties the button to OnClick, which tests the zone, then the turn,
 * then the selection flag, and leaves the selecting to the zone. The pickup marks are flags with a
 * colour pulse on the card's image.
 */
#include "battle/cards/number_card.h"

#include "battle/cards/refusal.h"
#include "battle/cards/tweens.h"
#include "battle/turn_state.h"
#include "battle/zones/number_card_zone.h"

namespace ember {

void NumberCard::Awake() {
  Card::Awake();
  if (auto* button = GetComponent<eng::Button>()) {
    eng::Ref<NumberCard> self(this);
    clickListener_ = button->AddListener([self] {
      if (NumberCard* c = self.get()) c->OnClick();
    });
  }
}

void NumberCard::SetCardValue(int value) {
  // Setting the same value again must not count as a change of the zone.
  if (value == cardValue_) return;
  cardValue_ = value;
  NumberCardZone* zone = Zone.get();
  if (!zone) return;
  zone->NoteValueChanged();
  if (zone->IsInSelected(this)) zone->SetSum();
}

std::string NumberCard::ToString() const {
  return "Value: " + std::to_string(cardValue_) + ", isSelected: " + BoolText(isSelected);
}

void NumberCard::OnClick() {
  NumberCardZone* zone = Zone.get();
  if (!zone) return;
  if (TurnStatics::CurrentTurn() != TurnState::PLAYER) {
    // No card is passed, so the player gets the sound and the note but no red flash.
    SignalRefusal(nullptr, refusal_notes::WaitForTurn());
    return;
  }
  if (isSelected)
    zone->DeselectCard(this);
  else
    zone->SelectCard(this);
}

void NumberCard::HealthOnPickup() {
  GivesHealthOnPickup = true;
  StartPulse(kHealPulseColor);
}

void NumberCard::HealthDrainOnPickup() {
  DrainsHealthOnPickup = true;
  StartPulse(kDrainPulseColor);
}

void NumberCard::StartPulse(eng::Color color) {
  eng::UIImage* img = image.get();
  if (!img) return;
  // A second mark replaces the first pulse rather than fighting it.
  eng::tween::Kill(static_cast<const void*>(img));
  // Minus one loops without end, one second each way, so the pulse lasts until it is killed
  // through the image or the image goes.
  anim::ColorTo(*img, color, 1.0f)
      .SetEase(eng::tween::Ease::InOutSine)
      .SetLoops(-1, eng::tween::LoopType::Yoyo);
}

// Values alone decide: two sevens are neither less nor greater than each other, while <= and >=
// both hold.
bool operator<(const NumberCard& a, const NumberCard& b) { return a.CardValue() < b.CardValue(); }
bool operator>(const NumberCard& a, const NumberCard& b) { return a.CardValue() > b.CardValue(); }
bool operator<=(const NumberCard& a, const NumberCard& b) { return a.CardValue() <= b.CardValue(); }
bool operator>=(const NumberCard& a, const NumberCard& b) { return a.CardValue() >= b.CardValue(); }

}  // namespace ember
