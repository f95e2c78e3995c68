#pragma once
// The overview of the solar system that opens the map scene: a column of
// planets with a pointer at the player's. Coming from the title it zooms
// straight into the planet; after a boss the pointer first flies to the new
// planet; after an ordinary battle or a shrine it is skipped.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class MapManager;
class EnemyInfo;

class SolarSystem : public eng::Component {
 public:
  // Seconds from the start of the flight at which the pointer sets off, and
  // how long it flies.
  static constexpr float kFlightStart = 1.5f;
  static constexpr float kFlightTime = 1.0f;

  std::vector<float> planetPivots;         // per planet: the overview's vertical pivot at the planet
  std::vector<float> playerPointerPivots;  // per planet: the pointer's anchored y
  eng::Ref<eng::GameObject> zoneOrbit;     // the planet's map, grown in by the zoom
  eng::Ref<eng::GameObject> solarSystem;   // the overview (a rectangle with a group)
  eng::Ref<eng::Transform> playerPointer;
  eng::Ref<eng::UIImage> background;
  int currentPlanet = 0;

  void TransitionToPlanet(bool lastSceneMain);
  void TransitionBetweenPlanets(bool lastSceneMain, bool completedPlanet);
  // Moves a rectangle's pivot without moving the rectangle.
  static void SetPivot(eng::Transform* rect, eng::Vec2 pivot);
  // The overview is gone and the map takes taps.
  bool Done() const { return done_; }

  void Start() override;
  std::string TypeName() const override { return "SolarSystem"; }

 private:
  float PointerY(int planet) const;
  eng::tween::Sequence transition_;
  bool done_ = false;
};

}  // namespace ember
