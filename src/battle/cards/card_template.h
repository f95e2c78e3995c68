#pragma once
// The number card's object tree as the built-in template builds it, shared by
// the content layer and the tests:
//   "NumberCard" (rect; UIImage picture, AspectRatioKeeper, Button, NumberCard)
//     "Glow" (first child; UIImage, alpha 0, 1.25 x the card, not touchable)
//     "TouchArea" (last child; see-through UIImage the card's size, kept unturned)
// Sprites come from the packaged resources ("Cards/CardBack", "Cards/CardGlow")
// when they are registered; without them the card works, just unpainted.
#include "engine/object.h"
#include "engine/resources.h"

namespace ember {

eng::GameObject* BuildNumberCard(eng::Transform* parent);
eng::Template NumberCardTemplate();

inline constexpr float kCardGlowScale = 1.25f;

}  // namespace ember
