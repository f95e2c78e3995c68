/*
 * Runs the scene tree: objects own their components and child objects through shared pointers,
 * while transforms hold raw links up and down that mirror this ownership. World positions,
 * rotations and scales come from walking the parents, and a rectangle takes its place and
 * stretched size from its parent's rectangle. Edits to a transform take a new tick from one shared
 * clock, which decides whether a kept world matrix still holds. Reparenting moves the owning
 * pointer, the links, the scene and the cached active state together. Waking, routines, activation
 * changes and destruction are handed to the engine.
 */
#include "engine/object.h"

#include <algorithm>
#include <cxxabi.h>

#include "engine/engine.h"

namespace eng {

namespace {
int g_nextId = 0;

// The callback is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle once the wait suspends.
Routine InvokeAfter(std::function<void()> fn, float seconds) {
  co_await Seconds{seconds};
  fn();
}
}  // namespace

// Incremented before use, so the first object gets id 1.
Object::Object() : id_(++g_nextId) {}

// ---- Component ----------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return *owner_->transform_; }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }

void Component::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // Noted before the checks below, so enabling a component on an inactive object is counted too.
  if (e && Engine::Exists()) Engine::Get().NoteStartsPending();
  // The new flag is kept even when no callback may run yet.
  if (destroyed() || !awoken_ || !owner_->activeInHierarchy()) return;
  if (e && !onEnableCalled_) {
    // Set before the callback, so that OnEnable may itself call SetEnabled(false) and get its
    // matching OnDisable.
    onEnableCalled_ = true;
    OnEnable();
  } else if (!e && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}


RoutineHandle Component::StartRoutine(Routine r) { return Engine::Get().StartRoutine(this, std::move(r)); }
void Component::StopRoutine(const RoutineHandle& h) { Engine::Get().StopRoutine(h); }
void Component::StopAllRoutines() { Engine::Get().StopRoutines(this); }
void Component::Invoke(std::function<void()> fn, float seconds) { StartRoutine(InvokeAfter(std::move(fn), seconds)); }

std::string Component::TypeName() const {
  // typeid on a polymorphic object gives the most derived class, so subclasses need no override.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && d) ? d : mangled;
  // The demangler allocates its result with malloc, so it is copied into the string first and
  // freed here; free accepts null.
  std::free(d);
  auto pos = s.rfind("::");
  return pos == std::string::npos ? s : s.substr(pos + 2);
}

// ---- Transform ----------------------------------------------------------------

Rect Transform::ParentRect() const {
  if (parent_ && parent_->isRect_) return parent_->rect();
  return {};
}

Vec2 Transform::ParentSize() const { return ParentRect().size(); }

Rect Transform::rect() const {
  // Along a stretched axis the size is the anchors' share of the parent plus sizeDelta. With a
  // parent 200 wide, anchors 0.25 to 0.75 and a delta of 10, the width is 110, and a pivot of 0.5
  // puts x at -55.
  Vec2 size = sizeDelta_;
  // Anchors at one point take nothing from the parent's size: no walk up.
  const bool stretches = anchorMax_.x != anchorMin_.x || anchorMax_.y != anchorMin_.y;
  if (stretches && !isCanvasRoot_ && parent_ && parent_->isRect_) {
    Vec2 ps = parent_->rect().size();
    size = Vec2::Scale(anchorMax_ - anchorMin_, ps) + sizeDelta_;
  }
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 Transform::localPosition() const {
  if (!isRect_) return localPosition_;
  // Without a parent rectangle there are no anchors to measure from, so the anchored position is
  // the local one.
  if (isCanvasRoot_ || !parent_ || !parent_->isRect_) return anchoredPosition_;
  Rect pr = parent_->rect();
  Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  // The reference point lies between the anchors at the pivot's fraction. In a parent spanning
  // -100 to 100, anchors 0 and 1 with pivot 0.5 give 0; both anchors at 1 give 100, so an anchored
  // x of -20 lands at 80.
  Vec2 ref = Lerp(amin, amax, 0.0f) + Vec2::Scale(amax - amin, pivot_);
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, anchoredPosition_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  Edited();
  if (!isRect_) {
    localPosition_ = p;
    return;
  }
  // The anchored position shifts the local one unit for unit, so adding the difference reaches p
  // without working the anchors backwards. Only z is taken over without an anchor part.
  Vec3 cur = localPosition();
  anchoredPosition_ = anchoredPosition_ + (p - cur);
}

Vec2 Transform::offsetMin() const {
  Rect r = rect();
  Vec3 lp = localPosition();
  Rect pr = ParentRect();
  Vec2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
  return Vec2{lp.x + r.x, lp.y + r.y} - amin;
}

Vec2 Transform::offsetMax() const {
  Rect r = rect();
  Vec3 lp = localPosition();
  Rect pr = ParentRect();
  Vec2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
  return Vec2{lp.x + r.xMax(), lp.y + r.yMax()} - amax;
}

void Transform::SetOffsetMin(Vec2 v) {
  // Measured before any field changes, since offsetMin() reads the same size and position that are
  // edited below.
  Vec2 offset = v - offsetMin();
  Edited();
  sizeDelta_ -= offset;
  // Moves the pivot just enough to hold the opposite edge still: with pivot 0.5, raising the
  // minimum by 10 cuts the size by 10 and shifts the pivot by 5.
  anchoredPosition_.x += offset.x * (1 - pivot_.x);
  anchoredPosition_.y += offset.y * (1 - pivot_.y);
}

void Transform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - offsetMax();
  Edited();
  sizeDelta_ += offset;
  // Mirror of SetOffsetMin: the pivot moves by its own fraction of the growth, so the minimum edge
  // stays put.
  anchoredPosition_.x += offset.x * pivot_.x;
  anchoredPosition_.y += offset.y * pivot_.y;
}

void Transform::Stretch() {
  Edited();
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  sizeDelta_ = {0, 0};
  // Depth is kept, and the pivot needs no change because localPosition() places it at its own
  // fraction of the parent.
  anchoredPosition_ = {0, 0, anchoredPosition_.z};
}

void Transform::SetSizeWithCurrentAnchors(int axis, float size) {
  // Solves rect() for sizeDelta: for a width of 130 in a parent 200 wide with anchors 0.25 to
  // 0.75, the delta is 130 - 100 = 30. Axis 0 is x, and other values mean y.
  Vec2 ps = ParentSize();
  Edited();
  if (axis == 0)
    sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
  else
    sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
}

Mat4 Transform::LocalMatrix() const { return Mat4::TRS(localPosition(), localRotation_, localScale_); }

Mat4 Transform::LocalToWorld() const {
  // Asked several times a frame of the same parents (each move in world
  // space asks the parent's), which mostly hold still meanwhile.
  if (worldAt_ != 0) {
    // Climbs while each transform was last edited no later than the matrix was found; running off
    // the root proves it current. A matrix found at tick 40 is rebuilt if a parent was edited at
    // 41. Ancestors must be checked because an edit stamps only the transform itself.
    const Transform* t = this;
    while (t && t->editedAt_ <= worldAt_) t = t->parent_;
    if (!t) return world_;
  }
  Mat4 m = LocalMatrix();
  for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  world_ = m;
  // Stamped with the clock's present value, not this transform's own tick, so earlier edits to
  // ancestors count as included.
  worldAt_ = editClock_;
  return m;
}

Vec3 Transform::position() const {
  if (!parent_) return localPosition();
  // Only the parent's matrix is applied, as an object's own rotation and scale do not move its
  // origin.
  return parent_->LocalToWorld().MultiplyPoint(localPosition());
}

void Transform::SetPosition(Vec3 w) {
  if (!parent_) {
    SetLocalPosition(w);
    return;
  }
  SetLocalPosition(parent_->WorldToLocal().MultiplyPoint(w));
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat w) {
  Quat pr = parent_ ? parent_->rotation() : Quat{};
  // Inverse of rotation(): since world is parent times local, local is the parent's inverse times
  // world.
  localRotation_ = pr.Inverse() * w;
  Edited();
}

Vec3 Transform::lossyScale() const {
  // A plain product per axis that leaves rotations out, so it is not the exact scale of a rotated,
  // unevenly scaled chain.
  Vec3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
  return s;
}

Vec3 Transform::GlobalScale() const {
  Vec3 s{1, 1, 1};
  // Stops before the canvas root, whose own scale is left out, unlike in lossyScale().
  for (const Transform* t = this; t && !t->isCanvasRoot_; t = t->parent_) s = Vec3::Scale(s, t->localScale_);
  return s;
}

void Transform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  Mat4 m = LocalToWorld();
  out[0] = m.MultiplyPoint({r.x, r.y, 0});
  out[1] = m.MultiplyPoint({r.x, r.yMax(), 0});
  out[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
  out[3] = m.MultiplyPoint({r.xMax(), r.y, 0});
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
  }
  const Scene* sc = gameObject().scene();
  // Roots take their index from the scene's list; without a scene the answer is 0.
  if (!sc) return 0;
  for (size_t i = 0; i < sc->roots().size(); ++i)
    if (sc->roots()[i].get() == &gameObject()) return int(i);
  return 0;
}

void Transform::SetSiblingIndex(int i) {
  if (!parent_) {
    // Roots keep their order in the scene's list.
    Scene* sc = gameObject().scene();
    if (!sc) return;
    auto& roots = sc->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &gameObject(); });
    if (it == roots.end()) return;
    // This copy keeps the object alive while the list lets go of it.
    auto keep = *it;
    roots.erase(it);
    i = std::clamp(i, 0, int(roots.size()));
    roots.insert(roots.begin() + i, keep);
    return;
  }
  auto& list = parent_->children_;
  auto& owned = parent_->gameObject().ownedChildren_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index counts places after removal: moving A to 2 in A, B, C leaves B, C and then gives B,
  // C, A. Clamping is what lets SetAsLastSibling pass a huge number.
  i = std::clamp(i, 0, int(list.size()));
  list.insert(list.begin() + i, this);
  // Keep the owning list in the same order so teardown follows draw order.
  auto oit = std::find_if(owned.begin(), owned.end(), [&](auto& p) { return p.get() == &gameObject(); });
  if (oit != owned.end()) {
    auto keep = *oit;
    owned.erase(oit);
    owned.insert(owned.begin() + std::min<size_t>(size_t(i), owned.size()), keep);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Follows the path one name at a time and takes the first matching child at each level, without
// going back to try a later child of the same name. Inactive children match, but ones awaiting
// destruction are passed over. An empty part matches only a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name() == part && !c->gameObject().pendingDestroy()) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at this transform, so it counts as its own child; SetParent relies on the walk to
  // refuse a cycle.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
  GameObject& go = gameObject();
  Engine& e = Engine::Get();
  // The active state and world placement are read first, while the old parent chain is still
  // linked.
  bool wasActive = go.activeInHierarchy();
  Vec3 wpos = position();
  Quat wrot = rotation();
  Vec3 wscale = lossyScale();

  // Take the owning pointer out of the old place.
  std::shared_ptr<GameObject> self;
  if (parent_) {
    auto& owned = parent_->gameObject().ownedChildren_;
    auto it = std::find_if(owned.begin(), owned.end(), [&](auto& sp) { return sp.get() == &go; });
    if (it != owned.end()) {
      self = *it;
      owned.erase(it);
    }
    auto& kids = parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), this), kids.end());
  } else if (Scene* sc = go.scene()) {
    auto& roots = sc->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& sp) { return sp.get() == &go; });
    if (it != roots.end()) {
      self = *it;
      roots.erase(it);
    }
  }
  // No list held the object, so ownership is taken from the object itself.
  if (!self) self = std::static_pointer_cast<GameObject>(go.shared_from_this());

  parent_ = p;
  Edited();
  if (p) {
    p->gameObject().ownedChildren_.push_back(self);
    p->children_.push_back(this);
    // The whole subtree takes the new parent's scene, since each object caches its own scene
    // pointer.
    go.SetSceneRecursive(p->gameObject().scene());
  } else {
    Scene* sc = go.scene() ? go.scene() : e.sceneForNewObjects();
    sc->roots_.push_back(self);
    go.SetSceneRecursive(sc);
  }
  if (worldPositionStays) {
    SetPosition(wpos);
    SetRotation(wrot);
    Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
    // Divides out the new parent's scale: a world scale of 2 under a parent of 4 becomes 0.5. An
    // axis whose parent scale is 0 cannot be divided and keeps the world value.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(wscale.x, ps.x), div(wscale.y, ps.y), div(wscale.z, ps.z)};
    Edited();
  }
  // Needs the new parent link, and must precede the comparison so the engine hears only of a real
  // change.
  go.RefreshActive();
  bool nowActive = go.activeInHierarchy();
  if (wasActive != nowActive) e.ActivationChanged(&go, nowActive);
}

// ---- GameObject ---------------------------------------------------------------

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool rect) {
  Engine& e = Engine::Get();
  // The constructor is private, which std::make_shared could not reach.
  auto go = std::shared_ptr<GameObject>(new GameObject());
  go->name_ = name;
  auto tr = std::make_shared<Transform>();
  tr->isRect_ = rect;
  tr->Edited();
  tr->owner_ = go.get();
  // The transform skips Attach, so it is neither registered with the engine nor woken there; it is
  // marked awake by hand.
  tr->awoken_ = true;
  go->transform_ = tr.get();
  go->components_.push_back(tr);
  if (parent) {
    go->scene_ = parent->gameObject().scene_;
    parent->gameObject().ownedChildren_.push_back(go);
    parent->children_.push_back(tr.get());
    tr->parent_ = parent;
    tr->Edited();
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
  } else {
    go->scene_ = e.sceneForNewObjects();
    go->scene_->roots_.push_back(go);
  }
  // The caller gets a borrowed pointer, as the parent or the scene's root list now owns the
  // object.
  return go.get();
}

GameObject::~GameObject() = default;

bool GameObject::RefreshActive() {
  const Transform* p = transform_->parent_;
  const bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return false;
  // Stored before the walk because the children read it from their parent.
  activeInHierarchy_ = now;
  // Children follow only from this object's state, so an unchanged object stops the walk.
  for (Transform* c : transform_->children_) c->gameObject().RefreshActive();
  return true;
}

void GameObject::SetActive(bool a) {
  if (activeSelf_ == a) return;
  activeSelf_ = a;
  // Under an inactive parent only the object's own flag changes, so RefreshActive returns false
  // and the engine is not told.
  if (RefreshActive() && !destroyed()) Engine::Get().ActivationChanged(this, activeInHierarchy_);
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  Engine& e = Engine::Get();
  c->owner_ = this;
  // Bits are only ever added, which is why MayHaveKind can answer yes after the component is gone.
  kinds_ |= c->kind_;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  e.RegisterComponent(raw);
  // Waking comes last, when the owner is set and the component is already listed and registered.
  e.Wake(this);
}

bool GameObject::keptAcrossLoads() const { return scene_ == &Engine::Get().persistentScene(); }

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* c : transform_->children_) c->gameObject().SetSceneRecursive(s);
}

void Destroy(GameObject* go) {
  if (go) Engine::Get().QueueDestroy(go);
}
void Destroy(Component* c) {
  if (!c) return;
  // An object cannot do without its transform, so destroying one queues the whole object.
  if (auto* t = dynamic_cast<Transform*>(c)) {
    Engine::Get().QueueDestroy(&t->gameObject());
    return;
  }
  Engine::Get().QueueDestroy(c);
}
void Destroy(GameObject* go, float seconds) {
  if (go) Engine::Get().DestroyAfter(go, seconds);
}
void DontDestroyOnLoad(GameObject* go) {
  if (go) Engine::Get().MoveToPersistent(go);
}

}  // namespace eng
