#pragma once
// What a player sees and hears when the battle refuses a tap: the card's own
// refusal animation is its caller's; on top of it the card's glow flashes
// red, a sound plays and a short note says why. The battle screen's note
// strip implements IRefusalNote; without one the flash and the sound remain.
#include <string>
#include <vector>

namespace ember {

class Card;

class IRefusalNote {
 public:
  virtual ~IRefusalNote() = default;
  // Shows `text` for a moment, replacing a note still shown.
  virtual void Show(const std::string& text) = 0;
};

// Seconds of one red pulse of a refused card's glow; it pulses twice.
inline constexpr float kRefusalPulse = 0.35f;

// The red pulses of a refused card's glow (none without a glow).
void FlashRefused(Card& card);
// The flash on `card` (when given), `sound` (none when null) and the note.
void SignalRefusal(Card* card, const std::string& note, const char* sound);
// The same with the "Refuse" sound.
void SignalRefusal(Card* card, const std::string& note);

// What the notes say, written once.
namespace refusal_notes {
// A lay asked for while the card can capture.
std::string CanCapture(int handValue);
// The lay control with no hand card chosen.
std::string PickAHandCard();
// A tap or the lay control outside the player's turn.
std::string WaitForTurn();
// Table cards picked that add up past the chosen hand card.
std::string TooMuch(const std::vector<int>& picked, int handValue);
std::string NotEnoughMana(int cost, int mana);
std::string SkillRefused(const std::string& skillName);
}  // namespace refusal_notes

}  // namespace ember
