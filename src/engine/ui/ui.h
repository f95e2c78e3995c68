#pragma once
// The UI model: canvases, graphics (images, text, polylines), buttons, press
// handlers, groups, aspect keepers and sliders. Overlay canvases only: world
// space is screen space (pixels, origin bottom-left), so conversions are exact.
#include <functional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"

namespace eng {

struct Touch;

// Scales the reference layout to the screen.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1125, 2436};
  float matchWidthOrHeight = 0.5f;  // 0 matches width, 1 height (log blend between)
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  // Lays out the root rectangle from the current screen size. A canvas inside
  // another canvas is an ordinary rectangle and takes the outer scale factor.
  void Refresh();
  bool isRootCanvas() const;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override { Refresh(); }
  std::string TypeName() const override { return "Canvas"; }

 private:
  float scaleFactor_ = 1;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Multiplies `color` when drawn; a button's colour transition writes it, so
  // tints and fades that game code puts on `color` survive a press.
  Color tintColor = Color::White();
  bool raycastTarget = true;
  // Whether a screen point hits this graphic (inside its rectangle).
  virtual bool Raycast(Vec2 screenPoint) const;
  Canvas* canvas() const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A UI picture. (Named UIImage because eng::Image is the pixel buffer of image.h.)
class UIImage : public Graphic {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1;  // 0..1, used when type is Filled
  bool preserveAspect = false;
  void SetNativeSize();

  // What a renderer draws of this image inside `r` (its local rectangle): the
  // rectangle narrowed to the sprite's aspect when `preserveAspect` is set.
  Rect DrawRect(Rect r) const;
  struct FillVertex {
    Vec2 pos;  // local space
    Vec2 uv;   // 0..1 across the sprite, v up
  };
  // The visible part of the image as a triangle fan (vertex 0 is the hub),
  // with the fill applied; an empty list when nothing shows. Simple and
  // unfilled images give the whole quad.
  void FillShape(Rect r, std::vector<FillVertex>& fan) const;
  std::string TypeName() const override { return "Image"; }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text with line breaks ("\n" or wrapping) and the inline sprite tag "<sprite=N>",
// drawn with `inlineSprites[N]`.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 48;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool autoSize = false;  // shrink to fit between these
  float fontSizeMin = 18, fontSizeMax = 72;
  std::vector<SpritePtr> inlineSprites;
  Text() { raycastTarget = false; }
  std::string TypeName() const override { return "Text"; }
};

// A line through points in the object's local rectangle space.
class Polyline : public Graphic {
 public:
  std::vector<Vec2> points;
  float thickness = 6;
  bool closed = false;
  Polyline() { raycastTarget = false; }
  std::string TypeName() const override { return "Polyline"; }
};

// Pointer interfaces a component can implement to receive UI events.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  GameObject* pressTarget = nullptr;
};
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData&) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData&) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData&) = 0;
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // tinted on press; defaults to the UIImage on this object
  Color normalColor = Color::White();
  Color pressedColor = Color(0.62f, 0.62f, 0.62f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  // The button's scale while a finger holds it (1: unchanged).
  float pressedScale = 1;

  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  // What a click does: every listener in the order added.
  void Click();
  bool IsInteractable() const;  // own flag and every enclosing group

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
  void Update() override { ApplyTint(); }
  void OnDisable() override;
  std::string TypeName() const override { return "Button"; }
  bool pressed() const { return pressed_; }
  // Puts the colour of the current state on the target graphic.
  void ApplyTint();

 private:
  Graphic* Target() const;
  void Unpress();
  mutable Ref<Graphic> ownImage_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextId_ = 1;
  bool pressed_ = false;
  Vec3 releasedScale_{1, 1, 1};
};

// Press and release events, bound by the scene that builds the object.
class PressHandler : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::vector<std::function<void()>> onPress;
  std::vector<std::function<void()>> onRelease;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  std::string TypeName() const override { return "PressHandler"; }
};

// Alpha, interactable and touch blocking for a subtree.
class UIGroup : public Component {
 public:
  UIGroup() { SetKind(kGroupKind); }
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  // Shown: alpha 1, interactable, catching touches. Hidden: the opposite.
  void Show(bool shown) {
    alpha = shown ? 1.f : 0.f;
    interactable = shown;
    blocksRaycasts = shown;
  }
  std::string TypeName() const override { return "UIGroup"; }
};
// The product of group alphas above and at `go`, and whether touches and
// interaction pass every group.
float EffectiveAlpha(const GameObject& go);
bool GroupsInteractable(const GameObject& go);
bool GroupsBlockRaycasts(const GameObject& go);

class AspectRatioKeeper : public Component {
 public:
  enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  Mode mode = Mode::FitInParent;
  float aspectRatio = 1;  // width / height
  void Apply();
  void Awake() override { Apply(); }
  void LateUpdate() override { Apply(); }
  std::string TypeName() const override { return "AspectRatioKeeper"; }
};

class Slider : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  Ref<Transform> fillRect;    // stretched from the left to the value
  Ref<Transform> handleRect;  // placed at the value
  std::vector<std::function<void(float)>> onValueChanged;
  // The finger that moved it has let go: the moment to keep its value.
  std::vector<std::function<void(float)>> onRelease;

  float value() const { return value_; }
  void SetValue(float v);                  // notifies
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);  // notifies
  bool IsInteractable() const;       // own flag and every enclosing group
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnDrag(const PointerEventData&) override;
  void LateUpdate() override { UpdateVisuals(); }
  void UpdateVisuals();
  std::string TypeName() const override { return "Slider"; }

 private:
  void SetFromScreen(Vec2 p);
  float value_ = 0;
};

// ---- drawing and hit testing share one order ----------------------------------

class ParticleSystem;

struct DrawItem {
  enum class Kind { Image, Text, Polyline, Particles } kind;
  const Graphic* graphic = nullptr;
  const ParticleSystem* particles = nullptr;
  Mat4 toScreen;      // the object's local-to-world (= screen) matrix
  Rect rect;          // the object's local rectangle
  Color color;        // graphic colour with every group's alpha applied
};

// Every visible graphic of every canvas, back to front. Canvases draw in
// sorting order, then hierarchy order; a child draws over its parent.
const std::vector<DrawItem>& BuildDrawList();

// The topmost graphic under a screen point that takes touches (raycast target,
// every group above it blocking), or null.
GameObject* RaycastTop(Vec2 screenPoint);

// Routes touches to press, release, click and drag handlers; the engine calls
// it once per frame. A press and its release may arrive in the same frame.
class EventSystem {
 public:
  static void Install(class Engine& e);  // sets the engine's UI hook
  static void Process();
  static void Reset();
  // The object a finger is holding down (its press receiver, else what it
  // came down on), if any.
  static GameObject* PressedObject(int pointerId);
};

namespace rect_util {
// Screen point to the rectangle's local space (relative to its pivot).
Vec2 ScreenToLocal(const Transform& rect, Vec2 screen);
Vec2 WorldToScreen(Vec3 world);  // identity for overlay canvases
Vec3 ScreenToWorld(Vec2 screen);
bool ContainsScreenPoint(const Transform& rect, Vec2 screen);
// The rectangle's bounds on screen (axis-aligned around its corners).
Rect ScreenRect(const Transform& rect);
}  // namespace rect_util

}  // namespace eng
