#pragma once
// The enemy roster the battles and the map read: a zone per planet (0 Pluto
// to 9 the Sun) with an enemy for every node index the maps use (0 to 13, the
// boss last; index 0 of Pluto is the tutorial battle's opponent), named in
// data/roster.json, and the portrait templates they name under "Portraits/".
#include <string>
#include <vector>

#include "battle/setup/enemy_info.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"

namespace eng {
class AnimationController;
class UIImage;
}  // namespace eng

namespace ember {

// The zones for EnemyList::zoneList.
std::vector<AZone> EnemyRoster();
// The template name of a planet's enemy: "<planet>/<name without spaces>",
// e.g. "Pluto/FrostSentry"; empty outside the roster.
std::string PortraitTemplateName(int planet, int index);
// "Portraits/" + the template name of every roster entry. Each builds the
// portrait's picture (made on first use), filling its parent, with an
// animation controller and the look that plays its triggers.
void RegisterPortraitTemplates(eng::Resources& res = eng::Resources::Get());

// A portrait's hurt and death looks, played from its animation controller:
// "GotHurt" flashes it red with a jolt; "IsDead" dims it to grey.
class PortraitLook : public eng::Component {
 public:
  static constexpr float kHurtTime = 0.35f;
  static constexpr float kDeathTime = 0.8f;

  void Awake() override;
  void Update() override;
  std::string TypeName() const override { return "PortraitLook"; }

 private:
  eng::Ref<eng::AnimationController> animator_;
  eng::Ref<eng::UIImage> image_;
  eng::tween::Sequence look_;
  bool dead_ = false;
};

}  // namespace ember
