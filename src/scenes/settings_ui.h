#pragma once
// The settings control every scene carries: a button in the top-right corner
// that opens the settings panel (volumes, manual, credits, deleting all
// progress), with the comet pop-up where the scene asks for it.
namespace eng {
class GameObject;
}

namespace ember {

class SettingsPanel;

struct SettingsControlOptions {
  // The map's: explains the comet by itself on the first map visit, and the
  // panel gets a button to show it again.
  bool cometPopup = false;
};

struct SettingsControl {
  eng::GameObject* button = nullptr;  // "SettingsButton"
  SettingsPanel* panel = nullptr;
};

// Call inside the scene's build; the control sits on its own canvas over the
// scene and under the loading screen.
SettingsControl BuildSettingsControl(const SettingsControlOptions& options = {});

}  // namespace ember
