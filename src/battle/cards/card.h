#pragma once
// The shared base of number cards and skill cards: a picture that shows the
// face or the back, a glow, selection growth and the flip animation.
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class Card : public eng::Component {
 public:
  // Width / height of every card picture; the zones' layout uses it too.
  static constexpr float ASPECT_RATIO = 0.6882419586181641f;

  eng::SpritePtr CardBack;
  eng::SpritePtr CardFace;
  // Drawn over the card; on the template it is the image of the first child.
  eng::Ref<eng::UIImage> CardGlow;
  // The zone's running layout tween of this card; a new layout replaces it.
  eng::tween::Sequence layoutSequence;
  // A see-through child the size of the card that takes its taps and does
  // not turn when the card flips: a finger on a card showing its edge still
  // finds it (BuildCardTouchArea).
  eng::Ref<eng::Transform> TouchArea;

  bool IsSelected() const { return isSelected; }
  eng::UIImage* Image() const { return image.get(); }

  // "isSelected: True" / "isSelected: False".
  virtual std::string ToString() const;
  // Creation hook: takes the picture, shows the back, sets the aspect keeper.
  void Awake() override;
  virtual void FlipFaceUp();
  virtual void FlipFaceDown();
  // Show the face / the given sprite at once (the middle of a flip).
  virtual void SpriteFlip();
  virtual void SpriteFlip(const eng::SpritePtr& sprite);

  // A card on its way out (captured, spent, deleted, sent back) takes no
  // more taps; what lies under it gets them.
  void TakeNoTaps();
  // Keeps the touch area square to the screen, whatever the card's turn.
  void LateUpdate() override;

  // Grows to 1.2 when selected, back to 1 when not, over 0.1 s. Zones call it.
  void SetSelected(bool selected);
  // Turns edge-on, changes the picture, turns back: 0.6 s. Nothing happens
  // when the picture already shows `sprite`.
  void Flip(const eng::SpritePtr& sprite);

  std::string TypeName() const override { return "Card"; }

 protected:
  bool isSelected = false;
  eng::Ref<eng::UIImage> image;
};

// Adds the touch area to a card built by a template (after its first child,
// the glow) and returns it.
eng::Transform* BuildCardTouchArea(Card& card);

// "True" / "False", as the card texts print flags.
const char* BoolText(bool b);

}  // namespace ember
