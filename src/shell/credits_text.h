#pragma once
// The credits, filled from the text asset "EmberlodeCredits", scrolling up on
// unscaled time (so they move while the settings panel has stopped the game)
// and standing still while a finger is down.
#include <string>

#include "engine/object.h"

namespace ember {

class CreditsText : public eng::Component {
 public:
  float scrollScalar = 110;  // reference pixels a second
  bool isPlaying = false;
  // Once the credits have risen this far they start again from the origin;
  // 0 lets them run on.
  float loopDistance = 0;

  void Play() { isPlaying = true; }
  void Pause() { isPlaying = false; }
  void Stop();
  void Restart();

  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "CreditsText"; }
};

}  // namespace ember
