#pragma once
// The bot of the title screen: it accepts the privacy terms when asked, then
// taps the start control, through real taps like a player's.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

namespace ember {

class TitleAutoplayer : public eng::Component {
 public:
  std::string consentButtonName = "GDPRAcceptButton";
  std::string startControlName = "StartGameText";
  float thinkTime = 1.0f;  // seconds before each tap, as a player would look

  void Update() override;
  std::string TypeName() const override { return "TitleAutoplayer"; }

 private:
  void TapOn(eng::GameObject& go);
  float waited_ = 0;
  bool holding_ = false;
  bool started_ = false;
  eng::Vec2 holdAt_;
};

}  // namespace ember
