#pragma once
// The victory screen's objects inside the battle's victory overlay: the
// heading, the count's numbers with their labels, the experience bar, the
// new-skill panel and the proceed button, wired to a WinStatsIncrease on the
// overlay; and the defeat overlay's way back to the map. Call it inside the
// battle's build.
#include <string>

#include "core/analytics.h"
#include "core/art_paths.h"
#include "core/vars.h"
#include "engine/math.h"

namespace eng {
class GameObject;
class Transform;
}

namespace ember {

class WinStatsIncrease;

struct VictoryScreenOptions {
  eng::GameObject* winOverlay = nullptr;
  eng::GameObject* loseOverlay = nullptr;
  intVar* playerLevel = nullptr;
  AnalyticsEvent* levelUpEvent = nullptr;
  // The picture of "<sprite=0>" in the level-up texts (the arrow).
  std::string arrowSprite = art::kIconArrow;
  std::string panelSprite = art::kPanel;
  std::string buttonSprite = art::kButton;
  std::string barFrameSprite = art::kBarFrame;
  std::string barFillSprite = art::kBarFillExp;
  // The victory overlay's own heading, hidden: the screen brings its own.
  eng::GameObject* overlayLabel = nullptr;
  // The defeat screen's way back: under `defeatButtonParent` (the defeat
  // overlay when null) at `defeatButtonPosition`, saying `defeatButtonText`.
  eng::Transform* defeatButtonParent = nullptr;
  eng::Vec2 defeatButtonPosition{0, -420};
  std::string defeatButtonText = "CONTINUE";
};

struct VictoryScreen {
  WinStatsIncrease* count = nullptr;      // null without a victory overlay
  eng::Transform* panel = nullptr;        // "VictoryPanel"
  eng::GameObject* defeatButton = nullptr;  // null without a defeat overlay
};

VictoryScreen BuildVictoryScreen(const VictoryScreenOptions& options);

}  // namespace ember
