// Canvas scaling, graphics and the exact screen/local conversions of an
// overlay canvas.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace eng {

// ---- canvas registry -----------------------------------------------------------

namespace ui_detail {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace ui_detail

// ---- Canvas ---------------------------------------------------------------------

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::Refresh() {
  Transform& t = transform();
  t.MakeRect();
  if (!isRootCanvas()) {
    t.SetCanvasRoot(false);
    Canvas* outer = nullptr;
    for (Transform* p = t.parent(); p && !outer; p = p->parent()) outer = p->gameObject().GetComponent<Canvas>();
    scaleFactor_ = outer ? outer->scaleFactor() : 1.0f;
    return;
  }
  Vec2 screen = Engine::Get().backend().ScreenSize();
  float s = 1;
  if (screen.x > 0 && screen.y > 0 && referenceResolution.x > 0 && referenceResolution.y > 0) {
    // Blending the logarithms keeps a 2x wider and 2x taller screen symmetric.
    float lw = std::log(screen.x / referenceResolution.x);
    float lh = std::log(screen.y / referenceResolution.y);
    s = std::exp(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
  }
  scaleFactor_ = s;
  t.SetCanvasRoot(true);
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta(screen / s);
  t.SetLocalScale({s, s, 1});
  t.SetLocalRotation(Quat::Identity());
  Vec3 ap = t.anchoredPosition3D();
  t.SetAnchoredPosition3D({screen.x / 2, screen.y / 2, ap.z});
}

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
  auto& list = ui_detail::EnabledCanvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::OnDisable() {
  auto& list = ui_detail::EnabledCanvases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---- Graphic --------------------------------------------------------------------

bool Graphic::Raycast(Vec2 screenPoint) const { return rect_util::ContainsScreenPoint(transform(), screenPoint); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// ---- UIImage --------------------------------------------------------------------

void UIImage::SetNativeSize() {
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return;
  // Sprites are authored at 100 pixels per unit, the canvas's reference density.
  float k = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
  Transform& t = transform();
  t.SetAnchorMax(t.anchorMin());
  t.SetSizeDelta({float(sprite->width()) * k, float(sprite->height()) * k});
}

Rect UIImage::DrawRect(Rect r) const {
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || r.width <= 0 || r.height <= 0)
    return r;
  float spriteAspect = float(sprite->width()) / float(sprite->height());
  float rectAspect = r.width / r.height;
  Vec2 pivot = transform().pivot();
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

namespace {

using FillVertex = UIImage::FillVertex;

FillVertex At(const Rect& r, Vec2 uv) { return {{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv}; }

void Quad(const Rect& r, Vec2 uvMin, Vec2 uvMax, std::vector<FillVertex>& fan) {
  fan.push_back(At(r, uvMin));
  fan.push_back(At(r, {uvMin.x, uvMax.y}));
  fan.push_back(At(r, uvMax));
  fan.push_back(At(r, {uvMax.x, uvMin.y}));
}

// The point where a ray from `hub` at `angle` (radians, counter-clockwise from
// +x) leaves the unit square, in uv space.
Vec2 SquareExit(Vec2 hub, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = std::numeric_limits<float>::max();
  if (dx > 1e-6f) t = std::min(t, (1 - hub.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (0 - hub.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - hub.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (0 - hub.y) / dy);
  if (t == std::numeric_limits<float>::max()) t = 0;
  return {std::clamp(hub.x + dx * t, 0.0f, 1.0f), std::clamp(hub.y + dy * t, 0.0f, 1.0f)};
}

// A pie slice of the unit square around `hub`, from `start` sweeping `sweep`
// radians (negative: clockwise), as a fan whose rim follows the square's edge.
void RadialFan(const Rect& r, Vec2 hub, float start, float sweep, std::vector<FillVertex>& fan) {
  fan.push_back(At(r, hub));
  // The rim must pass through every square corner inside the sweep.
  const Vec2 corners[4] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
  float angles[6];
  int n = 0;
  angles[n++] = 0;
  for (const Vec2& c : corners) {
    if (c.x == hub.x && c.y == hub.y) continue;
    float a = std::atan2(c.y - hub.y, c.x - hub.x) - start;
    // Offset of the corner along the sweep direction, in [0, 2pi).
    float off = sweep >= 0 ? a : -a;
    off = std::fmod(off, 2 * kPi);
    if (off < 0) off += 2 * kPi;
    if (off > 1e-5f && off < std::fabs(sweep) - 1e-5f) angles[n++] = off;
  }
  angles[n++] = std::fabs(sweep);
  for (int i = 1; i < n; ++i)  // at most six: insertion sort
    for (int j = i; j > 0 && angles[j] < angles[j - 1]; --j) std::swap(angles[j], angles[j - 1]);
  float dir = sweep >= 0 ? 1.0f : -1.0f;
  for (int i = 0; i < n; ++i) fan.push_back(At(r, SquareExit(hub, start + dir * angles[i])));
}

}  // namespace

void UIImage::FillShape(Rect r, std::vector<FillVertex>& fan) const {
  fan.clear();
  r = DrawRect(r);
  if (type != ImageType::Filled || fillAmount >= 1) {
    Quad(r, {0, 0}, {1, 1}, fan);
    return;
  }
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      if (fillOrigin == 1)
        Quad(r, {1 - f, 0}, {1, 1}, fan);
      else
        Quad(r, {0, 0}, {f, 1}, fan);
      return;
    case FillMethod::Vertical:
      if (fillOrigin == 1)
        Quad(r, {0, 1 - f}, {1, 1}, fan);
      else
        Quad(r, {0, 0}, {1, f}, fan);
      return;
    case FillMethod::Radial90: {
      // Origin corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
      static const Vec2 hubs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static const float firstEdge[4] = {kPi / 2, 0, -kPi / 2, kPi};  // clockwise starts here
      int o = std::clamp(fillOrigin, 0, 3);
      float sweep = f * kPi / 2;
      // Counter-clockwise fills start from the corner's other edge.
      if (fillClockwise)
        RadialFan(r, hubs[o], firstEdge[o], -sweep, fan);
      else
        RadialFan(r, hubs[o], firstEdge[o] - kPi / 2, sweep, fan);
      return;
    }
    case FillMethod::Radial180: {
      // Origin edges: 0 bottom, 1 left, 2 top, 3 right; the hub is its middle.
      static const Vec2 hubs[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float cwStart[4] = {kPi, kPi / 2, 0, -kPi / 2};
      int o = std::clamp(fillOrigin, 0, 3);
      float sweep = f * kPi;
      if (fillClockwise)
        RadialFan(r, hubs[o], cwStart[o], -sweep, fan);
      else
        RadialFan(r, hubs[o], cwStart[o] - kPi, sweep, fan);
      return;
    }
    case FillMethod::Radial360: {
      // Origin: 0 bottom, 1 right, 2 top, 3 left; the hub is the centre.
      static const float startAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
      int o = std::clamp(fillOrigin, 0, 3);
      float sweep = f * 2 * kPi;
      RadialFan(r, {0.5f, 0.5f}, startAngle[o], fillClockwise ? -sweep : sweep, fan);
      return;
    }
  }
}

// ---- rect_util ------------------------------------------------------------------

namespace ui_detail {

bool ScreenToLocal(const Mat4& m, Vec2 screen, Vec2& out) {
  // Overlay: the screen point is the world point seen straight along -z, so
  // solve for the point of the rectangle's plane (local z = 0) under it.
  float a = m.m[0], b = m.m[4], c = m.m[1], d = m.m[5];
  float det = a * d - b * c;
  float scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d), 1e-30f});
  if (std::fabs(det) <= 1e-7f * scale * scale) return false;  // seen edge-on
  float x = screen.x - m.m[12], y = screen.y - m.m[13];
  out = {(d * x - b * y) / det, (a * y - c * x) / det};
  return true;
}

}  // namespace ui_detail

namespace rect_util {

Vec2 ScreenToLocal(const Transform& rect, Vec2 screen) {
  Vec2 out{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  ui_detail::ScreenToLocal(rect.LocalToWorld(), screen, out);
  return out;
}

Vec2 WorldToScreen(Vec3 world) { return world.xy(); }
Vec3 ScreenToWorld(Vec2 screen) { return {screen.x, screen.y, 0}; }

bool ContainsScreenPoint(const Transform& rect, Vec2 screen) {
  Vec2 local;
  return ui_detail::ScreenToLocal(rect.LocalToWorld(), screen, local) && rect.rect().Contains(local);
}

Rect ScreenRect(const Transform& rect) {
  Vec3 c[4];
  rect.GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rect_util

}  // namespace eng
