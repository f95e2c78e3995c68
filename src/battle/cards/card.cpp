/*
 * Gives a card its picture and its motion. Awake finds the image and shows the back; Flip turns
 * the card edge-on, swaps the sprite through the virtual SpriteFlip and turns it back. The image
 * and the touch area are refs tested before each use, so a card lacking one skips that step.
 */
#include "battle/cards/card.h"

#include "battle/cards/tweens.h"

namespace ember {

const char* BoolText(bool b) { return b ? "True" : "False"; }

std::string Card::ToString() const { return std::string("isSelected: ") + BoolText(isSelected); }

void Card::Awake() {
  image = GetComponent<eng::UIImage>();
  if (eng::UIImage* img = image.get()) img->sprite = CardBack;
  if (auto* keeper = GetComponent<eng::AspectRatioKeeper>()) keeper->aspectRatio = ASPECT_RATIO;
}

void Card::FlipFaceUp() { Flip(CardFace); }
void Card::FlipFaceDown() { Flip(CardBack); }

void Card::SpriteFlip() { SpriteFlip(CardFace); }

void Card::SpriteFlip(const eng::SpritePtr& sprite) {
  if (eng::UIImage* img = image.get()) img->sprite = sprite;
}

void Card::TakeNoTaps() {
  if (eng::UIImage* img = image.get()) img->raycastTarget = false;
  if (eng::Transform* area = TouchArea.get())
    if (auto* g = area->gameObject().GetComponent<eng::UIImage>()) g->raycastTarget = false;
}

void Card::LateUpdate() {
  // After the frame's tweens: the taps of the next frame and the picture
  // drawn now both see the area as the card's, unturned.
  if (eng::Transform* area = TouchArea.get()) area->SetLocalRotation(transform().localRotation().Inverse());
}

eng::Transform* BuildCardTouchArea(Card& card) {
  eng::GameObject* go = eng::GameObject::CreateUI("TouchArea", &card.transform());
  eng::Transform& t = go->transform();
  t.Stretch();
  auto* area = go->AddComponent<eng::UIImage>();
  area->color = eng::Color::Clear();  // draws nothing, takes taps
  card.TouchArea = &t;
  return &t;
}

void Card::SetSelected(bool selected) {
  isSelected = selected;
  const float s = selected ? 1.2f : 1.0f;
  anim::Scale(transform(), {s, s, 1}, 0.1f);
}

void Card::Flip(const eng::SpritePtr& sprite) {
  eng::UIImage* img = image.get();
  if (img && img->sprite == sprite) return;
  eng::Ref<Card> self(this);
  auto seq = eng::tween::NewSequence();
  seq.Append(anim::LocalRotate(transform(), {0, 90, 0}, 0.3f).SetEase(eng::tween::Ease::InCubic));
  // Runs 0.3 s in, when the card stands at 90 degrees and the swap cannot be seen. The ref turns
  // it into a no-op if the card is gone by then.
  seq.AppendCallback([self, sprite] {
    if (Card* c = self.get()) c->SpriteFlip(sprite);
  });
  seq.Append(anim::LocalRotate(transform(), {0, 0, 0}, 0.3f).SetEase(eng::tween::Ease::OutCubic));
  // Makes the card the sequence's key and ties the sequence to the card's life.
  seq.SetTarget(static_cast<const void*>(this), weak_from_this());
}

}  // namespace ember
