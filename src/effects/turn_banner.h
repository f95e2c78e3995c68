#pragma once
// Says whose turn it is, always: a label ("YOUR TURN" / "ENEMY'S TURN") and
// a glow that breathes around the side's portrait. While a move plays out the
// last side stays named, dimmed; at the end of a hand the label says so.
#include <functional>
#include <string>

#include "battle/turn_state.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class TurnBanner : public eng::Component {
 public:
  static inline const std::string kPlayerText = "YOUR TURN";
  static inline const std::string kEnemyText = "ENEMY'S TURN";
  static inline const std::string kExchangeText = "ATTACK!";
  eng::Ref<eng::Text> label;
  eng::Ref<eng::UIImage> band;  // behind the label, tinted by side
  eng::Ref<eng::UIImage> playerGlow, enemyGlow;
  eng::Color playerColor = eng::Color::Bytes(90, 170, 255);
  eng::Color enemyColor = eng::Color::Bytes(255, 90, 80);
  // True while both hands are empty: the hand's end is being played.
  std::function<bool()> handOver;

  // The side the banner names: the side on turn, else the last one that was.
  TurnState Shown() const { return shown_; }
  // Late: the enemy is handed the turn in one frame's tween step and has
  // moved by the next frame's update, so only the frame's end sees its turn.
  void LateUpdate() override;
  std::string TypeName() const override { return "TurnBanner"; }

 private:
  void Name(TurnState side);
  TurnState shown_ = TurnState::NONE;
  float pulse_ = 0;
  bool exchange_ = false;
};

}  // namespace ember
