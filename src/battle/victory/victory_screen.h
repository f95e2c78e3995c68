#pragma once
// The victory screen's objects inside the battle's victory overlay: the
// heading, the count's numbers with their labels, the experience bar, the
// new-skill panel and the proceed button, wired to a WinStatsIncrease on the
// overlay; and the defeat overlay's way back to the map. Call it inside the
// battle's build.
#include <string>

#include "core/analytics.h"
#include "core/vars.h"

namespace eng {
class GameObject;
}

namespace ember {

class WinStatsIncrease;

struct VictoryScreenOptions {
  eng::GameObject* winOverlay = nullptr;
  eng::GameObject* loseOverlay = nullptr;
  intVar* playerLevel = nullptr;
  AnalyticsEvent* levelUpEvent = nullptr;
  // The picture of "<sprite=0>" in the level-up texts (the arrow).
  std::string arrowSprite = "UI/IconArrow";
  std::string panelSprite = "UI/Panel";
  std::string buttonSprite = "UI/Button";
  std::string barFrameSprite = "UI/BarFrame";
  std::string barFillSprite = "UI/BarFillExp";
  // The overlay's own heading ("<overlay name>Text") gives way to the screen's.
  bool hideOverlayLabel = true;
};

// Null without a victory overlay.
WinStatsIncrease* BuildVictoryScreen(const VictoryScreenOptions& options);

}  // namespace ember
