#pragma once
// The player's skill hand added to a battle built with BuildBattleWiring:
// the skill zone sharing the number hand's place (both move into one holder,
// each shown at (0, 0) of it), the switch button, the description box and
// the skill deck on the player's object. Call it inside the same build as
// BuildBattleWiring, before anything wakes: the player finds its skill hand
// when it wakes.
#include <string>
#include <vector>

#include "core/art_paths.h"
#include "engine/math.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace ember {

struct BattleWiring;
class PlayerSkillZone;
class SkillSwitchButton;
class SkillDeck;

struct SkillHandOptions {
  // Starting skill ids for a player with none saved.
  std::vector<std::string> startingSkills;
  int maxSkillCardsInHand = 3;
  // The tutorial deck deals in saved order instead of shuffling.
  bool tutorialDeck = false;
  // Anchored position of the switch button in the canvas, and its size.
  eng::Vec2 switchPosition{440, -455};
  eng::Vec2 switchSize{140, 140};
  // Move the battle's skills glow (the turn manager's pulse around the
  // switch) behind the switch.
  bool moveSkillsGlow = true;
  std::string toSkillsSprite = art::kSwitchToSkills;
  std::string toCardsSprite = art::kSwitchToCards;
  std::string textBoxSprite = art::kPanel;
};

struct SkillHand {
  eng::GameObject* holder = nullptr;         // "HandHolder": both hands' shared place
  PlayerSkillZone* zone = nullptr;           // on "PlayerSkillZone"
  SkillSwitchButton* skillSwitch = nullptr;  // on "SkillSwitchButton"
  SkillDeck* deck = nullptr;                 // on the player's object
  eng::GameObject* textBox = nullptr;        // "SkillTextBox", hidden until a long press
  eng::Text* text = nullptr;
};

SkillHand BuildSkillHand(BattleWiring& battle, const SkillHandOptions& options = {});

}  // namespace ember
