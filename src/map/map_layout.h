#pragma once
// The orbiting layout of a planet's map: rings 0 to 2 are concentric
// ellipses along which every node moves at one angular speed, from a start
// angle of its position on the ring plus small deviations drawn from the
// planet's "MapSeed"; the boss stays at the centre. Edges follow their two
// nodes, and two fingers zoom the map.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class MapManager;
class MapNode;

class MapLayout : public eng::Component {
 public:
  eng::Ref<MapManager> Map;
  float TimeToOrbit = 120;
  float EllipseRatio = 0.7f;
  float ellipseA = 0, ellipseB = 0;
  float NodeAngleDeviation = 25;
  float RingAngleDeviation = 10;
  eng::Ref<eng::Transform> OuterRing, MiddleRing, InnerRing;
  float MiddleRingScale = 0.7f;
  float InnerRingScale = 0.4f;

  // The orbits of this run, kept across map scenes so the map turns on
  // where it was; in the app context.
  struct Orbits {
    float mapTime = 0;
    std::vector<float> ringOrbitOffsets;
    std::vector<float> nodeOrbitOffsets;
    std::vector<float> nodeTilts;
    bool anglesRandomized = false;
    int previousPlanetNum = 0;
  };
  static Orbits& Shared();

  // x modulo m, never negative.
  static float RealModulo(float x, float m);
  // Where the ray from the centre at `theta` (radians, y up) meets the
  // ellipse with semi-axes a and b.
  static eng::Vec2 GetPointOnEllipse(float a, float b, float theta);
  // The drawn size of a ring relative to the outer one (0.7 ring 1, 0.4 ring 2).
  static float RingScale(int ring);

  void ResizeRings();
  void RandomizeAngles();
  void InitializeMapLayout();
  // Places every orbiting node for the current orbit time.
  void PlaceNodes();

  void Start() override;
  void FixedUpdate() override;
  std::string TypeName() const override { return "MapLayout"; }

 private:
  std::vector<MapNode*> Nodes() const;
};

// A line between two nodes that follows them.
class MapEdge : public eng::Component {
 public:
  eng::Ref<MapNode> NodeA, NodeB;
  float opacity = 0.5f;

  void Awake() override;
  void Update() override;
  std::string TypeName() const override { return "MapEdge"; }

 private:
  eng::Ref<eng::Polyline> line_;
};

// Two fingers zoom the map between 1 and 5 times; the stat box keeps its
// size on screen.
class PinchZoom : public eng::Component {
 public:
  static constexpr float MIN_ZOOM = 1.0f;
  static constexpr float MAX_ZOOM = 5.0f;
  float ZoomSpeed = 0.001f;
  eng::Ref<eng::GameObject> Statbox;

  void Zoom(float deltaMag);
  void Start() override;
  void FixedUpdate() override;
  std::string TypeName() const override { return "PinchZoom"; }

 private:
  float oldScaleX = 1;
  float originalStatboxScale = 1;
};

}  // namespace ember
