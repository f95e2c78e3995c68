#pragma once
// The map screen's small displays: the region and its distance from the
// Sun, the player's health and mana, and the stat box's close control.
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class ManaOrbsManager;
class PlayerInfo;

class MapUIText : public eng::Component {
 public:
  eng::Ref<eng::Text> RegionText;
  eng::Ref<eng::Text> DistanceToSun;
  // "EARTH REGION" and "3rd before The Sun" for planet 6; false (texts
  // unchanged) outside 0..9.
  static bool TextsFor(int planet, std::string& region, std::string& distance);
  void Start() override;
  std::string TypeName() const override { return "MapUIText"; }
};

class SetPlayerInfoMap : public eng::Component {
 public:
  eng::Ref<eng::Text> healthText;
  eng::Ref<eng::UIImage> healthBar;
  eng::Ref<ManaOrbsManager> manaOrbBar;
  // "16 / 30": the health against its most.
  static std::string HealthText(int current, int total);
  void Start() override;
  std::string TypeName() const override { return "SetPlayerInfoMap"; }
};

class StatBoxDisable : public eng::Component {
 public:
  eng::Ref<eng::GameObject> StatBox;
  void OnClick();
  std::string TypeName() const override { return "StatBoxDisable"; }
};

}  // namespace ember
