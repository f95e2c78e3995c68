/*
 * Builds a number card's object tree in code: the root with its picture, keeper and button, then
 * the glow, then the touch area. NumberCardTemplate wraps the builder so that it can be used
 * wherever a template is expected.
 */
#include "battle/cards/card_template.h"

#include "battle/cards/card.h"
#include "battle/cards/number_card.h"
#include "core/art_paths.h"
#include "engine/ui/ui.h"

namespace ember {

eng::GameObject* BuildNumberCard(eng::Transform* parent) {
  auto& res = eng::Resources::Get();
  eng::GameObject* go = eng::GameObject::CreateUI("NumberCard", parent);
  eng::Transform& t = go->transform();
  t.SetSizeDelta({200, 200 / Card::ASPECT_RATIO});

  auto* picture = go->AddComponent<eng::UIImage>();
  eng::SpritePtr back = res.LoadSprite(art::kCardBack);
  picture->sprite = back;
  auto* keeper = go->AddComponent<eng::AspectRatioKeeper>();
  // The zones size the card; the keeper only holds its shape.
  keeper->mode = eng::AspectRatioKeeper::Mode::WidthControlsHeight;
  keeper->aspectRatio = Card::ASPECT_RATIO;
  go->AddComponent<eng::Button>();

  // The glow is the first child: a void-out tints the first child's image.
  eng::GameObject* glowObj = eng::GameObject::CreateUI("Glow", &t);
  eng::Transform& gt = glowObj->transform();
  // A scale of 1.25 gives a pad of 0.125, so the anchors run from -0.125 to 1.125 and the glow
  // overhangs each side by an eighth of the card, whatever its size.
  const float pad = (kCardGlowScale - 1) / 2;
  gt.SetAnchors({-pad, -pad}, {1 + pad, 1 + pad});
  gt.SetOffsetMin({0, 0});
  gt.SetOffsetMax({0, 0});
  auto* glow = glowObj->AddComponent<eng::UIImage>();
  glow->sprite = res.LoadSprite(art::kCardGlow);
  glow->color = eng::Color(1, 1, 1, 0);
  glow->raycastTarget = false;

  // Added after the picture and the button, because its Awake looks both up on this object.
  auto* card = go->AddComponent<NumberCard>();
  card->CardBack = back;
  card->CardGlow = glow;
  BuildCardTouchArea(*card);
  return go;
}

eng::Template NumberCardTemplate() { return [](eng::Transform* parent) { return BuildNumberCard(parent); }; }

}  // namespace ember
