/*
 * Matches taps against the circles a moving node was recently drawn in. LateUpdate stores one
 * circle per frame, Reach measures a point against the recent ones, and Raycast gives way to a
 * nearer open area. The shared list holds plain pointers, so an area must leave it through
 * OnDisable before it is destroyed.
 */
#include "map/node_touch_area.h"

#include <algorithm>
#include <cmath>

#include "engine/app_context.h"
#include "engine/engine.h"

namespace ember {

namespace {
struct TouchAreas {
  std::vector<NodeTouchArea*> live;
};
std::vector<NodeTouchArea*>& Areas() { return eng::AppContext::Current().Get<TouchAreas>().live; }

// A hair of slack so a tap exactly lateTap after a frame still counts.
constexpr float kSlack = 1e-3f;
}  // namespace

bool NodeTouchArea::Open() const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  const eng::Button* b = button.get();
  return !b || b->IsInteractable();
}

NodeTouchArea::Drawn NodeTouchArea::Now() const {
  const eng::Transform& t = transform();
  const eng::Vec3 at = t.position();
  const eng::Vec3 s = t.lossyScale();
  const eng::Rect r = t.rect();
  // Half the longer scaled side: 80 by 60 at scale 0.5 gives 20. The absolute values keep a
  // mirrored scale from making it negative.
  const float radius = 0.5f * std::max(std::fabs(r.width * s.x), std::fabs(r.height * s.y));
  return {eng::Time::unscaledTime(), {at.x, at.y}, radius};
}

float NodeTouchArea::Reach(eng::Vec2 p) const {
  const float since = eng::Time::unscaledTime() - lateTap - kSlack;
  // Negative means no hit, because 0 is a real distance at the very centre.
  float best = -1;
  auto consider = [&](const Drawn& d) {
    const float dist = (p - d.centre).Length();
    if (dist <= d.radius && (best < 0 || dist < best)) best = dist;
  };
  // The present place counts too, so an area with no stored circles can still be hit.
  consider(Now());
  for (const Drawn& d : drawn_)
    if (d.time >= since) consider(d);
  return best;
}

bool NodeTouchArea::Raycast(eng::Vec2 screenPoint) const {
  if (!Open()) return false;
  const float mine = Reach(screenPoint);
  if (mine < 0) return false;
  for (const NodeTouchArea* other : Areas()) {
    if (other == this || !other->Open()) continue;
    const float theirs = other->Reach(screenPoint);
    // Strictly nearer: at equal distances neither area gives way.
    if (theirs >= 0 && theirs < mine) return false;
  }
  return true;
}

void NodeTouchArea::OnEnable() {
  if (std::find(Areas().begin(), Areas().end(), this) == Areas().end()) Areas().push_back(this);
}

void NodeTouchArea::OnDisable() {
  Areas().erase(std::remove(Areas().begin(), Areas().end(), this), Areas().end());
  // Where it was drawn before it went away is no place to tap it again.
  drawn_.clear();
}

void NodeTouchArea::LateUpdate() {
  if (eng::Graphic* g = picture.get()) g->raycastTarget = Open();
  drawn_.push_back(Now());
  // Keeps 0.1 seconds more than Reach asks for. Circles are added in time order, so trimming the
  // front is enough.
  const float keepFrom = eng::Time::unscaledTime() - lateTap - 0.1f;
  while (!drawn_.empty() && drawn_.front().time < keepFrom) drawn_.pop_front();
}

}  // namespace ember
