/*
 * Turns the nodes of a planet's map along their ellipses and keeps the lines between them in
 * place. Start sizes the rings, makes sure a map seed is stored, draws the random angles or keeps
 * those of the last map scene, and gives the nodes their offset angles. PlaceNodes then derives
 * positions from these offsets and the shared orbit time. This relies on MapManager::Awake having
 * filled AllNodes and planetNum. MapEdge copies the resulting positions, while PinchZoom scales
 * the map and counter-scales the stat box.
 */
#include "map/map_layout.h"

#include <algorithm>
#include <cmath>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "map/follow_target.h"
#include "map/map_manager.h"
#include "map/map_node.h"

namespace ember {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kQuarterTurn = 1.5707964f;
}  // namespace

MapLayout::Orbits& MapLayout::Shared() { return eng::AppContext::Current().Get<Orbits>(); }

float MapLayout::RealModulo(float x, float m) {
  // fmod keeps the sign of x: for x = -1 and m = 4 it gives -1, which becomes 3.
  float r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

// Finds the size of x first and then the side: x turns negative outside -90 to 90 degrees, and y
// takes the sign of theta. This needs theta between -pi and pi, which PlaceNodes supplies.
eng::Vec2 MapLayout::GetPointOnEllipse(float a, float b, float theta) {
  const float t = std::tan(theta);
  const float d = std::sqrt(a * a * t * t + b * b);
  float x = a * b / d;
  if (!(theta > -kPi / 2 && theta < kPi / 2)) x = -x;
  const float sign = theta >= 0 ? 1.0f : -1.0f;
  // Rounding can take (x / a) a hair past 1; the point is then on the axis.
  const float q = 1 - (x / a) * (x / a);
  const float y = sign * b * std::sqrt(q > 0 ? q : 0.0f);
  return {x, y};
}

float MapLayout::RingScale(int ring) { return ring == 1 ? 0.7f : ring == 2 ? 0.4f : 1.0f; }

std::vector<MapNode*> MapLayout::Nodes() const {
  std::vector<MapNode*> out;
  if (MapManager* m = Map.get())
    for (const auto& n : m->AllNodes) out.push_back(n.get());
  return out;
}

void MapLayout::ResizeRings() {
  for (const auto* ring : {&OuterRing, &MiddleRing, &InnerRing})
    if (eng::Transform* t = ring->get()) t->SetLocalScale({1, EllipseRatio, 1});
  // The width shrinks from its present value, so a second call on the same rings would shrink them
  // again.
  if (eng::Transform* t = MiddleRing.get()) t->SetSizeWithCurrentAnchors(0, t->size().x * MiddleRingScale);
  if (eng::Transform* t = InnerRing.get()) t->SetSizeWithCurrentAnchors(0, t->size().x * InnerRingScale);
}

void MapLayout::RandomizeAngles() {
  Shared().ringOrbitOffsets.clear();
  Shared().nodeOrbitOffsets.clear();
  Shared().nodeTilts.clear();
  // The generator is shared, so its state is put back at the end; otherwise the map seed would
  // also decide later draws elsewhere.
  const eng::RandomState saved = eng::Random::GetState();
  eng::Random::InitState(EnsureSavedInt(keys::kMapSeed, 0));
  for (int i = 0; i < 3; ++i)
    Shared().ringOrbitOffsets.push_back(eng::Random::Range(-RingAngleDeviation, RingAngleDeviation) * kDegToRad);
  // Ring 3 has no deviation but needs an entry, since InitializeMapLayout indexes this list with
  // rings 0 to 3.
  Shared().ringOrbitOffsets.push_back(0);
  // Dead nodes get entries too, which keeps the lists in step with Nodes(). The order of draws is
  // part of the result: an extra draw would change the later angles for the same seed.
  for (MapNode* n : Nodes()) {
    const int ring = n ? n->ringNum : 3;
    const float deviation = ring == 3 ? 0.0f : eng::Random::Range(-NodeAngleDeviation, NodeAngleDeviation) * kDegToRad;
    Shared().nodeOrbitOffsets.push_back(float(n ? n->nodeIndex : 0) * kQuarterTurn + deviation);
    Shared().nodeTilts.push_back(n && n->isComet ? 45.0f : eng::Random::Range(0.0f, 360.0f));
  }
  eng::Random::SetState(saved);
  Shared().anglesRandomized = true;
}

void MapLayout::InitializeMapLayout() {
  const std::vector<MapNode*> nodes = Nodes();
  for (size_t i = 0; i < nodes.size() && i < Shared().nodeOrbitOffsets.size(); ++i) {
    MapNode* n = nodes[i];
    if (!n) continue;
    const int ring = std::clamp(n->ringNum, 0, 3);
    n->OrbitOffsetAngle = Shared().nodeOrbitOffsets[i] + Shared().ringOrbitOffsets[size_t(ring)];
    if (ring != 3) n->transform().SetLocalRotation(eng::Quat::AngleAxis(Shared().nodeTilts[i], {0, 0, 1}));
  }
}

void MapLayout::Start() {
  ellipseA = transform().size().x * 0.5f;
  ellipseB = ellipseA * EllipseRatio;
  ResizeRings();
  if (EnsureSavedInt(keys::kMapSeed, 0) == 0)
    SaveDataGeneric<int32_t>(keys::kMapSeed).SetValue(std::max(1, eng::SeededTicks()));
  const std::vector<MapNode*> nodes = Nodes();
  const int planet = !nodes.empty() && nodes[0] ? nodes[0]->planetNum : 0;
  // The lists were drawn for another map shape (or not at all): draw them again.
  const bool reuse = Shared().anglesRandomized && planet == Shared().previousPlanetNum && Shared().nodeOrbitOffsets.size() == nodes.size();
  if (!reuse) {
    Shared().previousPlanetNum = planet;
    RandomizeAngles();
  }
  InitializeMapLayout();
  PlaceNodes();
}

void MapLayout::PlaceNodes() {
  // The added quarter orbit sets the start. At mapTime 0 the angle is pi/2, so a node with offset
  // 0 gets theta -pi/2, the bottom of its ellipse, and one with offset pi/2 gets theta 0, the
  // right end.
  const float a = RealModulo(Shared().mapTime + TimeToOrbit * 0.25f, TimeToOrbit) / TimeToOrbit * 2 * kPi;
  for (MapNode* n : Nodes()) {
    if (!n || n->ringNum == 3) continue;
    const float theta = RealModulo(a + n->OrbitOffsetAngle, kTwoPi) - kPi;
    const float s = RingScale(n->ringNum);
    n->transform().SetAnchoredPosition(GetPointOnEllipse(ellipseA * s, ellipseB * s, theta));
  }
}

void MapLayout::FixedUpdate() {
  Shared().mapTime += eng::Time::fixedDeltaTime();
  PlaceNodes();
}

void MapEdge::Awake() {
  eng::Polyline* l = GetComponent<eng::Polyline>();
  if (!l) l = gameObject().AddComponent<eng::Polyline>();
  l->points.assign(2, eng::Vec2{});
  l->color = eng::Color(1, 1, 1, opacity);
  line_ = l;
}

void MapEdge::Update() {
  eng::Polyline* l = line_.get();
  MapNode* a = NodeA.get();
  MapNode* b = NodeB.get();
  if (!l || !a || !b) return;
  l->points = {a->transform().anchoredPosition(), b->transform().anchoredPosition()};
}

void PinchZoom::Start() {
  oldScaleX = transform().localScale().x;
  if (eng::GameObject* box = Statbox.get()) originalStatboxScale = box->transform().localScale().x;
}

void PinchZoom::Zoom(float delta) {
  const eng::Vec3 s = transform().localScale();
  const float x = std::clamp(s.x + delta, MIN_ZOOM, MAX_ZOOM);
  const float y = std::clamp(s.y + delta, MIN_ZOOM, MAX_ZOOM);
  transform().SetLocalScale({x, y, 1});
  if (eng::GameObject* box = Statbox.get()) {
    // Dividing by the zoom cancels it on screen: with both original scales 1 and the map at 2, the
    // box gets 0.5.
    const float k = originalStatboxScale / (x / (oldScaleX != 0 ? oldScaleX : 1));
    box->transform().SetLocalScale({k, k, 1});
    // A box held still where it opened goes with its node to the zoomed place.
    if (auto* follow = box->GetComponent<FollowTarget>(); follow && box->activeInHierarchy()) follow->UpdatePosition();
  }
}

void PinchZoom::FixedUpdate() {
  if (eng::Input::touchCount() != 2) return;
  const eng::Touch t0 = eng::Input::GetTouch(0), t1 = eng::Input::GetTouch(1);
  // Subtracting the deltas gives the fingers' previous places. If their distance grows from 300 to
  // 400, d is 100 and the default speed adds 0.1 to the scale.
  const eng::Vec2 p0 = t0.position - t0.deltaPosition, p1 = t1.position - t1.deltaPosition;
  const float d = (t0.position - t1.position).Length() - (p0 - p1).Length();
  Zoom(d * ZoomSpeed);
}

}  // namespace ember
