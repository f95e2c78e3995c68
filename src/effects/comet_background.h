#pragma once
// The comet that crosses a comet battle's backdrop in the planet's colour,
// flying from its start to the mirror point through the origin, again and
// again after a random pause.
#include <map>
#include <string>

#include "battle/setup/battle_init.h"
#include "battle/setup/enemy_info.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class CometBackground : public eng::Component, public ICometBackground {
 public:
  eng::Vec3 endPos;
  float delayTween = 1.0f;
  float tweenTime = 6.0f;
  float minRestartTime = 12.0f;
  float maxRestartTime = 20.0f;
  eng::Ref<eng::UIImage> cometSprite;  // its own image when not set
  std::map<int, eng::Color> planetColors;
  eng::Ref<eng::UIImage> fightBG;

  // The planets' colours, red, green, blue (alpha 1); white outside 0..9.
  static eng::Color PlanetColor(int planet);

  void Awake() override;
  // Colours, then the first flight (the battle set-up calls it in comet battles).
  void Initialize() override;
  void SetColors();
  void MoveComet();
  // Mirrors the comet through the origin and flies again.
  void Restart();

  std::string TypeName() const override { return "CometBackground"; }

 private:
  eng::tween::Sequence flight_;
};

}  // namespace ember
