#pragma once
// Esc, the keyboard's back button. It presses the close button of what is
// open on top, so it does just what a tap there would; with nothing open it
// does what the scene gives it (settings in play, the quit question on the title).
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui/ui.h"

namespace ember {

class BackKey : public eng::Component {
 public:
  // The close buttons of the scene's panels by object name, the one on top first.
  std::vector<std::string> closeButtons;
  // Esc with no panel open; may be empty.
  std::function<void()> nothingOpen;

  // The first of `names` that is active, shown and can be pressed; null for none.
  static eng::Button* ShownClose(const std::vector<std::string>& names);
  // What Esc does now: presses a close button or calls nothingOpen.
  void Back();

  void Update() override;
  std::string TypeName() const override { return "BackKey"; }
};

}  // namespace ember
