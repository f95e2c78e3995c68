// One walk of the canvases gives the draw order; hit testing walks the same
// order backwards and stops at the first target.
#include <algorithm>
#include <typeinfo>
#include <cstdint>

#include "engine/fx/fx.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_internal.h"

namespace eng {

namespace {

// What a component is to the UI walk. Decided once per dynamic type: a
// dynamic_cast per component per frame is most of the cost of a big screen.
enum class Role : unsigned char { None, Group, Image, Text, Polyline, OtherGraphic, Particles };

Role ClassifySlow(const Component* c) {
  if (dynamic_cast<const UIGroup*>(c)) return Role::Group;
  if (dynamic_cast<const UIImage*>(c)) return Role::Image;
  if (dynamic_cast<const Text*>(c)) return Role::Text;
  if (dynamic_cast<const Polyline*>(c)) return Role::Polyline;
  if (dynamic_cast<const Graphic*>(c)) return Role::OtherGraphic;
  if (dynamic_cast<const ParticleSystem*>(c)) return Role::Particles;
  return Role::None;
}

Role Classify(const Component* c) {
  // Open addressing on the type's address; a game has far fewer component
  // types than slots, and a full table still answers through the slow path.
  constexpr size_t kSlots = 512;
  static const std::type_info* keys[kSlots] = {};
  static Role roles[kSlots];
  const std::type_info* ti = &typeid(*c);
  size_t i = size_t((uint64_t(reinterpret_cast<uintptr_t>(ti)) * 0x9E3779B97F4A7C15ull) >> 55);
  for (size_t probe = 0; probe < 16; ++probe, i = (i + 1) % kSlots) {
    if (keys[i] == ti) return roles[i];
    if (!keys[i]) {
      keys[i] = ti;
      roles[i] = ClassifySlow(c);
      return roles[i];
    }
  }
  return ClassifySlow(c);
}

bool IsGraphic(Role r) { return r == Role::Image || r == Role::Text || r == Role::Polyline || r == Role::OtherGraphic; }

// Applies the groups on one object to the inherited alpha and touch blocking.
void ApplyGroups(const GameObject& go, float& alpha, bool& blocks) {
  // Most objects never had a group: nothing changes.
  if (!go.MayHaveKind(Component::kGroupKind)) return;
  const auto& comps = go.components();
  float ownAlpha = 1;
  bool ownBlocks = true, ignoreParents = false;
  for (size_t i = 1; i < comps.size(); ++i) {
    const Component* c = comps[i].get();
    if (c->kind() != Component::kGroupKind || !c->enabled() || c->destroyed()) continue;
    const auto* g = static_cast<const UIGroup*>(c);
    ownAlpha *= g->alpha;
    ownBlocks = ownBlocks && g->blocksRaycasts;
    ignoreParents = ignoreParents || g->ignoreParentGroups;
  }
  if (ignoreParents) {
    alpha = ownAlpha;
    blocks = ownBlocks;
  } else {
    alpha *= ownAlpha;
    blocks = blocks && ownBlocks;
  }
}

bool HasCanvasAbove(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent())
    for (const auto& c : p->gameObject().components())
      if (!c->destroyed() && dynamic_cast<const Canvas*>(c.get())) return true;
  return false;
}

// Root canvases that draw, back to front.
std::vector<Canvas*>& SortedCanvases() {
  static std::vector<Canvas*> out;
  out.clear();
  for (Canvas* c : ui_detail::EnabledCanvases())
    if (c && !c->destroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->instanceId() < b->instanceId();
  });
  return out;
}

std::vector<DrawItem>& DrawList() {
  static std::vector<DrawItem> list;
  return list;
}

// Transform::rect() and localPosition() climb to the canvas on every call; a
// walk already knows the parent's rectangle, so it works them out from that.
// Must match object.cpp (a test compares the two on a mixed tree).
Rect ChildRect(const Transform& t, const Transform& parent, const Rect& parentRect) {
  Vec2 size = t.sizeDelta();
  if (!t.isCanvasRoot() && parent.isRect()) size = Vec2::Scale(t.anchorMax() - t.anchorMin(), parentRect.size()) + size;
  Vec2 pv = t.pivot();
  return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Vec3 ChildLocalPosition(const Transform& t, const Transform& parent, const Rect& pr) {
  if (!t.isRect()) return t.localPosition();
  Vec3 ap = t.anchoredPosition3D();
  if (t.isCanvasRoot() || !parent.isRect()) return ap;
  Vec2 amin{pr.x + t.anchorMin().x * pr.width, pr.y + t.anchorMin().y * pr.height};
  Vec2 amax{pr.x + t.anchorMax().x * pr.width, pr.y + t.anchorMax().y * pr.height};
  Vec2 ref = amin + Vec2::Scale(amax - amin, t.pivot());
  return {ref.x + ap.x, ref.y + ap.y, ap.z};
}

// a * b for affine matrices (last rows 0 0 0 1).
Mat4 MulAffine(const Mat4& a, const Mat4& b) {
  Mat4 r;
  const float* x = a.m;
  const float* y = b.m;
  for (int c = 0; c < 4; ++c) {
    float y0 = y[c * 4], y1 = y[c * 4 + 1], y2 = y[c * 4 + 2];
    for (int row = 0; row < 3; ++row) r.m[c * 4 + row] = x[row] * y0 + x[4 + row] * y1 + x[8 + row] * y2;
  }
  r.m[12] += x[12];
  r.m[13] += x[13];
  r.m[14] += x[14];
  r.m[3] = r.m[7] = r.m[11] = 0;
  r.m[15] = 1;
  return r;
}

struct Node {
  Mat4 world;
  Rect rect;
};

Node ChildNode(const Transform& ch, const Transform& parent, const Node& pn) {
  Node n;
  n.rect = ChildRect(ch, parent, pn.rect);
  n.world = MulAffine(pn.world, Mat4::TRS(ChildLocalPosition(ch, parent, pn.rect), ch.localRotation(), ch.localScale()));
  return n;
}

Node RootNode(const Transform& t) { return {t.LocalToWorld(), t.rect()}; }

void DrawWalk(const Transform& t, const Node& node, float alpha, bool blocks, std::vector<DrawItem>& out) {
  const GameObject& go = t.gameObject();
  ApplyGroups(go, alpha, blocks);
  const auto& comps = go.components();
  for (size_t i = 1; i < comps.size(); ++i) {
    const Component* c = comps[i].get();
    Role role = Classify(c);
    if (role == Role::None || role == Role::Group || role == Role::OtherGraphic) continue;
    if (!c->enabled() || c->destroyed()) continue;
    DrawItem item{};
    if (role == Role::Particles) {
      const auto* ps = static_cast<const ParticleSystem*>(c);
      if (ps->particles().empty() || alpha <= 0) continue;
      item.kind = DrawItem::Kind::Particles;
      item.particles = ps;
      item.color = Color(1, 1, 1, alpha);
    } else {
      const auto* g = static_cast<const Graphic*>(c);
      Color col = g->color * g->tintColor;
      col.a *= alpha;
      if (col.a <= 0) continue;
      item.kind = role == Role::Image ? DrawItem::Kind::Image
                  : role == Role::Text ? DrawItem::Kind::Text
                                       : DrawItem::Kind::Polyline;
      item.graphic = g;
      item.color = col;
    }
    item.toScreen = node.world;
    item.rect = node.rect;
    out.push_back(item);
  }
  for (const Transform* ch : t.children())
    if (ch->gameObject().activeSelf()) DrawWalk(*ch, ChildNode(*ch, t, node), alpha, blocks, out);
}

// Reverse of the draw order: children last to first, then the object's own
// graphics last to first.
GameObject* HitWalk(const Transform& t, const Node& node, bool blocks, Vec2 p) {
  const GameObject& go = t.gameObject();
  float alpha = 1;
  ApplyGroups(go, alpha, blocks);
  const auto& kids = t.children();
  for (size_t i = kids.size(); i-- > 0;) {
    const Transform* ch = kids[i];
    if (!ch->gameObject().activeSelf()) continue;
    if (GameObject* hit = HitWalk(*ch, ChildNode(*ch, t, node), blocks, p)) return hit;
  }
  if (!blocks) return nullptr;
  const auto& comps = go.components();
  int tested = 0;  // 0 not yet, 1 inside, -1 outside
  for (size_t i = comps.size(); i-- > 1;) {
    const Component* c = comps[i].get();
    Role role = Classify(c);
    if (!IsGraphic(role) || !c->enabled() || c->destroyed()) continue;
    const auto* g = static_cast<const Graphic*>(c);
    if (!g->raycastTarget) continue;
    bool inside;
    if (role == Role::OtherGraphic) {
      inside = g->Raycast(p);  // a custom graphic may shape its own hit area
    } else {
      if (tested == 0) {
        Vec2 local;
        tested = ui_detail::ScreenToLocal(node.world, p, local) && node.rect.Contains(local) ? 1 : -1;
      }
      inside = tested > 0;
    }
    if (inside) return const_cast<GameObject*>(&go);
  }
  return nullptr;
}

}  // namespace

const std::vector<DrawItem>& BuildDrawList() {
  auto& out = DrawList();
  out.clear();
  // Particle systems outside every canvas draw first, behind the overlay UI.
  for (const ParticleSystem* ps : ParticleSystem::Active()) {
    if (!ps || ps->destroyed() || !ps->isActiveAndEnabled() || ps->particles().empty()) continue;
    const Transform& t = ps->transform();
    if (HasCanvasAbove(t)) continue;
    float a = EffectiveAlpha(ps->gameObject());
    if (a <= 0) continue;
    DrawItem item{};
    item.kind = DrawItem::Kind::Particles;
    item.particles = ps;
    item.toScreen = t.LocalToWorld();
    item.rect = t.rect();
    item.color = Color(1, 1, 1, a);
    out.push_back(item);
  }
  for (Canvas* c : SortedCanvases()) {
    const Transform& t = c->transform();
    // Groups above a root canvas still count (a canvas may sit under a faded holder).
    float alpha = 1;
    bool blocks = true;
    if (const Transform* p = t.parent()) {
      alpha = EffectiveAlpha(p->gameObject());
      blocks = GroupsBlockRaycasts(p->gameObject());
    }
    DrawWalk(t, RootNode(t), alpha, blocks, out);
  }
  return out;
}

GameObject* RaycastTop(Vec2 screenPoint) {
  auto& canvases = SortedCanvases();
  for (size_t i = canvases.size(); i-- > 0;) {
    const Transform& t = canvases[i]->transform();
    bool blocks = true;
    if (const Transform* p = t.parent()) blocks = GroupsBlockRaycasts(p->gameObject());
    if (GameObject* hit = HitWalk(t, RootNode(t), blocks, screenPoint)) return hit;
  }
  return nullptr;
}

// ---- groups ---------------------------------------------------------------------

namespace {
// Folds every enabled group from `go` up to the root, stopping above a group
// that ignores its parents.
template <class F>
void ForGroupsUp(const GameObject& go, F&& f) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    // Every button asks this every frame, up its whole chain: most objects
    // never had a group, and the first component is the transform.
    if (!t->gameObject().MayHaveKind(Component::kGroupKind)) continue;
    const auto& comps = t->gameObject().components();
    for (size_t i = 1; i < comps.size(); ++i) {
      const Component* c = comps[i].get();
      if (c->kind() != Component::kGroupKind || c->destroyed() || !c->enabled()) continue;
      const auto* g = static_cast<const UIGroup*>(c);
      f(*g);
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

float EffectiveAlpha(const GameObject& go) {
  float a = 1;
  ForGroupsUp(go, [&](const UIGroup& g) { a *= g.alpha; });
  return a;
}

bool GroupsInteractable(const GameObject& go) {
  bool ok = true;
  ForGroupsUp(go, [&](const UIGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool GroupsBlockRaycasts(const GameObject& go) {
  bool ok = true;
  ForGroupsUp(go, [&](const UIGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace eng
