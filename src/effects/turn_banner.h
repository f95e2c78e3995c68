#pragma once
// Says whose turn it is, always: a label ("YOUR TURN" / "ENEMY'S TURN") and
// a glow that breathes around the side's portrait. While the enemy's move
// plays the label says what it played ("ENEMY: 9 TAKES 4+5"); while the
// player's plays the label stays, dimmed; at the end of a hand it says so.
// It is the middle of the screen's one banner: while another holds the
// middle (the void-out) it gives way, and shows the latest state after it.
#include <functional>
#include <string>

#include "battle/enemy/enemy_character.h"
#include "battle/turn_state.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class TurnManager;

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
  // With the turn manager the banner knows when a hand's end and a move
  // play; without one, `handOver` says when the hand's end is played.
  eng::Ref<TurnManager> turns;
  std::function<bool()> handOver;
  // The enemy whose moves the label tells (none: "ENEMY'S TURN" stays).
  eng::Ref<EnemyCharacter> enemy;
  // True while another banner holds the middle of the screen.
  std::function<bool()> otherBanner;

  // "ENEMY LAYS 7", "ENEMY: 9 TAKES 4+5".
  static std::string EnemyMoveText(const EnemyCharacter::Move& move);
  // The side the banner names: the side on turn, else the last one that was.
  TurnState Shown() const { return shown_; }
  // Drawn now (not giving way to another banner, and saying something).
  bool Visible() const;
  // Late: the enemy is handed the turn in one frame's tween step and has
  // moved by the next frame's update, so only the frame's end sees its turn.
  void LateUpdate() override;
  std::string TypeName() const override { return "TurnBanner"; }

 private:
  void Name(TurnState side);
  void Say(const std::string& text, TurnState side);
  bool HandOver() const;
  bool MovePlaying() const;
  TurnState shown_ = TurnState::NONE;
  float pulse_ = 0;
  bool exchange_ = false;
  bool describing_ = false;  // the label tells the enemy's move
  bool yielding_ = false;    // hidden for another banner
  int seenMove_ = 0;
};

}  // namespace ember
