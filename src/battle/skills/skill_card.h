#pragma once
// A card that shows one skill: its artwork, its mana cost in the gem, greyed
// while the player cannot pay. A tap selects it (or shakes the cost when
// unaffordable), a long press shows its description.
#include <memory>
#include <string>

#include "battle/cards/card.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class Skill;
class SkillCardZone;

class SkillCard : public Card, public eng::IPointerDownHandler, public eng::IPointerUpHandler {
 public:
  static constexpr float kGreyAlpha = 0.5f;
  // The cost blinks in a light red: pure red on the dark gem is hard to read.
  static constexpr eng::Color kRefusedCostColor = eng::Color::Bytes(255, 130, 120, 255);
  static constexpr float kGreyDuration = 0.2f;

  // ---- set on the template
  eng::Ref<eng::UIImage> GreyEffect;
  eng::Ref<eng::Text> ManaText;
  float TapTime = 0.5f;
  float HoldTime = 0.75f;

  // ---- set by the deck and the zone
  std::shared_ptr<Skill> SkillData;
  eng::Ref<SkillCardZone> Zone;
  eng::Ref<eng::GameObject> skillTextBox;
  eng::Ref<eng::Text> skillText;

  // Gives the card its skill and shows its artwork from now on.
  void SetSkill(std::shared_ptr<Skill> skill);
  // The first-frame set-up: the skill learns its card, the face becomes the
  // artwork, the gem shows the cost (hidden until the face shows). The
  // developer panel runs it again after changing the skill.
  void Initialization();

  void Start() override;
  void Update() override;
  // A card that goes while its description shows takes the box with it.
  void OnDestroy() override;
  using Card::SpriteFlip;
  // Shows the sprite, then the mana cost.
  void SpriteFlip(const eng::SpritePtr& sprite) override;

  // The skill's effect wrapped with the card's own exit (it shrinks away and
  // its zone destroys it), not yet played; an empty handle when the card is
  // unaffordable or the skill has nothing to do yet.
  eng::tween::Sequence TryActivate(int mana);
  // Greys the card out while `mana` is below its cost.
  void UpdateHasEnoughMana(int mana);

  void OnPress();
  void OnRelease();
  void Tap();
  // "Not Enough Mana": the cost blinks red twice and the card swings.
  void AnimateNotEnoughMana();

  void OnPointerDown(const eng::PointerEventData&) override { OnPress(); }
  void OnPointerUp(const eng::PointerEventData&) override { OnRelease(); }

  bool HasEnoughMana() const { return hasEnoughMana; }
  // Activated: its effect is playing and it is on its way out.
  bool Used() const { return used_; }
  eng::Color ManaColor() const { return manaColor; }

  std::string TypeName() const override { return "SkillCard"; }

 private:
  void ShowManaText(bool shown);
  void ShowTextBox(bool shown);

  eng::Color manaColor = eng::Color::White();
  bool manaColorTaken_ = false;
  bool pressed = false;
  float pressDuration = 0;
  bool hasEnoughMana = true;
  int lastMana_ = 0;  // the combatant's mana as last told
  // The press being released was timed (it came during the player's turn).
  bool pressTimed_ = false;
  bool used_ = false;
  bool showingText_ = false;
  eng::tween::Sequence greySequence_;
};

}  // namespace ember
