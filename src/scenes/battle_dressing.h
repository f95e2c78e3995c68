#pragma once
// The finished look of the battle screen over its wiring: the planet's moving
// backdrop with the comet and the nebula, the layout of both sides' rows, the
// turn banner, the counters, the capture and death effects, and the end
// screens. The loading screen's backdrop is built here too.
#include "battle/skills/skill_hand_builder.h"
#include "battle/turn/battle_wiring.h"
#include "battle/victory/victory_screen.h"

namespace eng {
class Transform;
}

namespace ember {

// The planet's layered, moving backdrop behind everything else.
void BuildBattleBackdrop(int planet);
// Where the finished screen puts the wiring's pieces; the battle is built
// with it so each piece is placed once.
BattleLayout BattleScreenLayout();
// The defeat screen as a panel like the victory's, saying where the player
// goes; the victory screen puts the way back into it. Null without a defeat
// overlay.
eng::Transform* BuildDefeatPanel(const BattleWiring& b);
// Effects, labels and pictures; call inside the battle's build, after the
// skill hand, the set-up, the defeat panel and the victory screen are built.
void DressBattleScreen(const BattleWiring& b, const SkillHand& skills, const VictoryScreen& victory,
                       eng::Transform* defeatPanel);
// A constellation backdrop as the first child of `loadingScreen`.
void BuildLoadingBackdrop(eng::Transform& loadingScreen);

}  // namespace ember
