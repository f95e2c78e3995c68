#pragma once
// Scene objects and the components attached to them.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/type_cast.h"

namespace eng {

class GameObject;
class Transform;
class Scene;
struct Routine;
class RoutineHandle;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

  // Routines run until they finish, are stopped, or the object is deactivated
  // or destroyed. The routine runs at once up to its first wait.
  RoutineHandle StartRoutine(Routine r);
  void StopRoutine(const RoutineHandle& h);
  void StopAllRoutines();
  // A delayed call in scaled seconds, cancelled like a routine.
  void Invoke(std::function<void()> fn, float seconds);

  // Life cycle, in the engine's frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty steps note that the class has none, and the frame stops
  // calling them on this component (an override never calls these).
  virtual void FixedUpdate() { noSteps_ |= kNoFixedUpdate; }
  virtual void Update() { noSteps_ |= kNoUpdate; }
  virtual void LateUpdate() { noSteps_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}

  // The class name used in log lines and singleton names.
  virtual std::string TypeName() const;

  // Kinds that the engine's own walks look for on many objects every frame
  // (the groups above each button): an object keeps the union of its
  // components' kinds, so such a walk passes an object without one at once.
  enum Kind : uint8_t { kPlainKind = 0, kGroupKind = 1 };
  uint8_t kind() const { return kind_; }

 protected:
  // Set in the constructor, before the component is attached.
  void SetKind(Kind k) { kind_ = k; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  uint8_t kind_ = kPlainKind;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  static constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  uint8_t noSteps_ = 0;  // per-frame steps the class does not have
  int registryIndex_ = -1;
};

enum class Space { Self, World };

// Every object has one; UI objects use the rectangle part (anchors, pivot,
// anchored position, size delta). For an overlay canvas, world is screen space.
class Transform : public Component {
 public:
  // Plain transform
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { localRotation_ = q, Edited(); }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) { localRotation_ = Quat::Euler(e), Edited(); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s, Edited(); }

  Vec3 position() const;
  void SetPosition(Vec3 worldPos);
  Quat rotation() const;
  void SetRotation(Quat worldRot);
  Vec3 lossyScale() const;

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }

  // Hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* p, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(size_t(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int i);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform* Find(const std::string& path) const;  // "a/b/c" below this
  bool IsChildOf(const Transform* other) const;
  Transform* root();

  // Rectangle part
  bool isRect() const { return isRect_; }
  void MakeRect() { isRect_ = true, Edited(); }
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 a) { anchorMin_ = a, Edited(); }
  void SetAnchorMax(Vec2 a) { anchorMax_ = a, Edited(); }
  void SetAnchors(Vec2 mn, Vec2 mx) { anchorMin_ = mn, anchorMax_ = mx, Edited(); }
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 p) { pivot_ = p, Edited(); }
  Vec2 anchoredPosition() const { return anchoredPosition_.xy(); }
  void SetAnchoredPosition(Vec2 p) { anchoredPosition_.x = p.x, anchoredPosition_.y = p.y, Edited(); }
  Vec3 anchoredPosition3D() const { return anchoredPosition_; }
  void SetAnchoredPosition3D(Vec3 p) { anchoredPosition_ = p, Edited(); }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 s) { sizeDelta_ = s, Edited(); }
  // Offsets of the rectangle's corners from its anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Fill the parent: anchors 0..1, no offsets.
  void Stretch();
  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Product of the local scales of this rectangle and its ancestors up to the canvas.
  Vec3 GlobalScale() const;

  std::string TypeName() const override { return "Transform"; }

 private:
  friend class GameObject;
  friend class Engine;
  Vec2 ParentSize() const;
  Rect ParentRect() const;

  // Every change to a transform's own values or its parent takes the next
  // tick of one clock (transforms live on the engine's thread). The world
  // matrix is kept with the tick it was found at, and holds while nothing
  // on the way up to the root has changed since.
  static inline uint64_t editClock_ = 0;
  void Edited() { editedAt_ = ++editClock_; }
  uint64_t editedAt_ = ++editClock_;
  mutable uint64_t worldAt_ = 0;  // 0: not found yet
  mutable Mat4 world_;

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  bool isRect_ = false;
  bool isCanvasRoot_ = false;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec3 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};

 public:
  // The canvas sets its own rectangle from the screen.
  void SetCanvasRoot(bool v) { isCanvasRoot_ = v, Edited(); }
  bool isCanvasRoot() const { return isCanvasRoot_; }
};

class GameObject : public Object {
 public:
  // Creates an object in the active scene (or under `parent`). While a scene
  // or template is being built, its components wake when the build ends;
  // otherwise each component wakes as it is added.
  static GameObject* Create(const std::string& name, Transform* parent = nullptr, bool rect = false);
  static GameObject* CreateUI(const std::string& name, Transform* parent = nullptr) {
    return Create(name, parent, true);
  }
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Kept up to date by SetActive and SetParent, so reading it walks nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool a);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = FastCast<T>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // Whether a component of this kind was ever attached (it may be gone since).
  bool MayHaveKind(Component::Kind k) const { return (kinds_ & k) != 0; }

  Scene* scene() const { return scene_; }
  bool keptAcrossLoads() const;
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  void Attach(std::shared_ptr<Component> c);
  void SetSceneRecursive(Scene* s);
  // Recomputes the cached hierarchy state here and below; true if it changed here.
  bool RefreshActive();

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  uint8_t kinds_ = Component::kPlainKind;  // of every component attached
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  // Children own their objects through the hierarchy; roots are owned by the scene.
  std::vector<std::shared_ptr<GameObject>> ownedChildren_;
};

// ---- lookups ----------------------------------------------------------------

namespace detail {
// Depth-first in sibling order; `f` returns false to stop the walk.
template <class T, class F>
bool VisitTree(const Transform& t, bool includeInactive, F&& f) {
  const GameObject& go = t.gameObject();
  if (!includeInactive && !go.activeInHierarchy()) return true;
  for (auto& c : go.components())
    if (auto* x = FastCast<T>(c.get()); x && !c->destroyed())
      if (!f(x)) return false;
  for (Transform* ch : t.children())
    if (!VisitTree<T>(*ch, includeInactive, f)) return false;
  return true;
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  detail::VisitTree<T>(*transform_, includeInactive, [&](T* x) {
    if (!found) found = x;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::VisitTree<T>(*transform_, includeInactive, [&](T* x) {
    out.push_back(x);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

// The first component of type T among `parent`'s children (not `parent` itself)
// whose object carries `tag`. A missing parent or an empty tag is an argument error.
template <class T>
T* FindComponentInChildWithTag(const GameObject* parent, const std::string& tag) {
  if (!parent) throw std::invalid_argument("FindComponentInChildWithTag: parent is missing");
  if (tag.empty()) throw std::invalid_argument("FindComponentInChildWithTag: tag is empty");
  T* found = nullptr;
  for (Transform* ch : parent->transform().children())
    if (!detail::VisitTree<T>(*ch, true, [&](T* x) {
          if (x->gameObject().CompareTag(tag)) found = x;
          return !found;
        }))
      break;
  return found;
}

template <class T>
std::vector<T*> FindComponentsInChildrenWithTag(const GameObject* parent, const std::string& tag) {
  if (!parent) throw std::invalid_argument("FindComponentsInChildrenWithTag: parent is missing");
  if (tag.empty()) throw std::invalid_argument("FindComponentsInChildrenWithTag: tag is empty");
  std::vector<T*> out;
  for (Transform* ch : parent->transform().children())
    detail::VisitTree<T>(*ch, true, [&](T* x) {
      if (x->gameObject().CompareTag(tag)) out.push_back(x);
      return true;
    });
  return out;
}

// Queue the destruction of an object (with its children) or a component for
// the end of the frame.
void Destroy(GameObject* go);
void Destroy(Component* c);
// Destroy after `seconds` of scaled time.
void Destroy(GameObject* go, float seconds);
void DontDestroyOnLoad(GameObject* go);

// Asked for every component several times a frame: no call, no walk.
inline bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed() && owner_->activeInHierarchy(); }

}  // namespace eng
