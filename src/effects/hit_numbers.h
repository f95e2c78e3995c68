#pragma once
// Where a hit lands, its damage: "-12" rises from the portrait on a dark
// chip and fades; a heal shows "+6" in green. Changes that come together
// (two healing cards of one capture) add up on one chip, so numbers never
// pile on each other.
#include <string>

#include "battle/characters/character.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class HitNumbers : public eng::Component {
 public:
  static constexpr float kRise = 70;         // reference units up over its life
  static constexpr float kLife = 1.2f;       // seconds on screen
  static constexpr float kMergeWindow = 0.35f;
  eng::Ref<Character> character;
  std::string chipSprite;  // behind the number
  float fontSize = 84;
  eng::Vec2 chipSize{210, 112};
  eng::Color damageColor = eng::Color::Bytes(255, 110, 95);
  eng::Color healColor = eng::Color::Bytes(120, 240, 140);

  // "-12" / "+6".
  static std::string Label(int delta);
  void Start() override;
  // The number shown last, and whether its chip is still on screen.
  const std::string& LastShown() const { return lastText_; }
  bool Showing() const { return static_cast<bool>(chip_); }
  // Shows a change now (the character calls it through onHealthChange).
  void Show(int delta);
  std::string TypeName() const override { return "HitNumbers"; }

 private:
  eng::Ref<eng::GameObject> chip_;
  eng::Ref<eng::Text> text_;
  int total_ = 0;
  float shownAt_ = -100;
  std::string lastText_;
};

}  // namespace ember
