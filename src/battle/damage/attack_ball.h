#pragma once
// The attack ball that flies from a side's counter: a round picture, blue for
// the player and red for the enemy. The scene may give its own templates;
// these stand in when it does not.
#include "engine/object.h"
#include "engine/resources.h"

namespace ember {

// "AttackBallBlue" / "AttackBallRed": a UI image that takes no touches. The
// sprite comes from "FX/AttackBallBlue" / "FX/AttackBallRed" when
// registered; without it the ball is a tinted square, which still plays.
eng::GameObject* BuildAttackBall(eng::Transform* parent, bool playerSide);
eng::Template AttackBallTemplate(bool playerSide);

}  // namespace ember
