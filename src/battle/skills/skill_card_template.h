#pragma once
// The skill card's object tree as the built-in template builds it:
//   "SkillCard" (rect; UIImage picture, AspectRatioKeeper, SkillCard)
//     "Glow"       first child; UIImage, alpha 0, 1.25 x the card, not touchable
//     "GreyEffect" UIImage over the picture, alpha 0 (0.5 while unaffordable)
//     "ManaGem"    UIImage over the art's mana gem, tagged "HintTarget" for hints
//       "ManaText" Text with the cost, shown once the face shows
//     "TouchArea"  last child; see-through UIImage the card's size, kept unturned
// Sprites come from the packaged resources ("Cards/SkillCardBack",
// "Cards/CardGlow", "UI/White") when registered.
#include "engine/object.h"
#include "engine/resources.h"

namespace ember {

eng::GameObject* BuildSkillCard(eng::Transform* parent);
eng::Template SkillCardTemplate();

}  // namespace ember
