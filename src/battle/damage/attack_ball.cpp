/*
 * Builds the default attack ball for one side, either directly or wrapped as a template that makes
 * a new ball on each call.
 */
#include "battle/damage/attack_ball.h"

#include "core/art_paths.h"
#include "engine/ui/ui.h"

namespace ember {

eng::GameObject* BuildAttackBall(eng::Transform* parent, bool playerSide) {
  eng::GameObject* go = eng::GameObject::CreateUI(playerSide ? "AttackBallBlue" : "AttackBallRed", parent);
  go->transform().SetSizeDelta({100, 100});
  auto* img = go->AddComponent<eng::UIImage>();
  img->sprite = eng::Resources::Get().LoadSprite(playerSide ? art::kAttackBallBlue : art::kAttackBallRed);
  if (!img->sprite)
    img->color = playerSide ? eng::Color::Bytes(70, 150, 255) : eng::Color::Bytes(240, 70, 60);
  img->preserveAspect = true;
  img->raycastTarget = false;
  return go;
}

eng::Template AttackBallTemplate(bool playerSide) {
  // The side is captured by value, so the template stays valid after this function returns.
  return [playerSide](eng::Transform* parent) { return BuildAttackBall(parent, playerSide); };
}

}  // namespace ember
