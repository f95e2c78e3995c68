// Touches to press, release, click and drag handlers.
#include <algorithm>

#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// How far a finger may drift between down and up and still tap, as a share
// of the screen's shorter side (about 10 pt on a phone).
constexpr float kTapSlop = 0.025f;

struct Finger {
  int id = 0;
  Vec2 pressPosition;
  Ref<GameObject> hit;    // what the finger came down on
  Ref<GameObject> press;  // receives down and up
  Ref<GameObject> click;  // receives the click if the finger lifts over it again
  Ref<GameObject> drag;
};

struct FingerState {
  std::vector<Finger> fingers;
};
std::vector<Finger>& Fingers() { return AppContext::Current().Get<FingerState>().fingers; }

Finger* FindFinger(int id) {
  for (auto& f : Fingers())
    if (f.id == id) return &f;
  return nullptr;
}

// The nearest object from `from` upwards with a live, enabled component that
// implements `I`. Every such component on that object receives the event, not
// only the first.
template <class I>
GameObject* HandlerObject(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (!c->destroyed() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return &t->gameObject();
  return nullptr;
}

template <class I, class F>
void Send(const Ref<GameObject>& target, F&& call) {
  GameObject* go = target.get();
  if (!go || !go->activeInHierarchy()) return;
  // Handlers may add or destroy components: take the list first, then check
  // each one is still alive when its turn comes.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : go->components())
    if (!c->destroyed() && dynamic_cast<I*>(c.get())) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    Component* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    call(*dynamic_cast<I*>(c));
  }
}

PointerEventData Data(const Finger& f, Vec2 pos) {
  PointerEventData d;
  d.pointerId = f.id;
  d.position = pos;
  d.pressPosition = f.pressPosition;
  d.pressTarget = f.hit.get();
  return d;
}

void Press(int id, Vec2 pos) {
  Fingers().push_back(Finger{});
  Finger& f = Fingers().back();
  f.id = id;
  f.pressPosition = pos;
  GameObject* hit = RaycastTop(pos);
  if (!hit) return;
  f.hit = hit;
  f.press = HandlerObject<IPointerDownHandler>(hit);
  f.click = HandlerObject<IPointerClickHandler>(hit);
  f.drag = HandlerObject<IDragHandler>(hit);
  Finger copy = f;  // a handler may press or release other fingers
  PointerEventData d = Data(copy, pos);
  Send<IPointerDownHandler>(copy.press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void Release(int id, Vec2 pos, bool mayClick) {
  auto& list = Fingers();
  auto it = std::find_if(list.begin(), list.end(), [&](const Finger& f) { return f.id == id; });
  if (it == list.end()) return;
  Finger f = *it;
  list.erase(it);
  PointerEventData d = Data(f, pos);
  Send<IPointerUpHandler>(f.press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  if (!mayClick || !f.click) return;
  // Clicks need the finger to come up over the object it went down on; or,
  // when the finger has stayed where it went down and nothing else that takes
  // clicks is there now, the object that moved away from under it (a target
  // in motion is tapped where it was).
  GameObject* now = RaycastTop(pos);
  GameObject* nowClick = now ? HandlerObject<IPointerClickHandler>(now) : nullptr;
  const bool stayed = (pos - f.pressPosition).Length() <= kTapSlop * std::min(Screen::width(), Screen::height());
  if (nowClick == f.click.get() || (!nowClick && stayed))
    Send<IPointerClickHandler>(f.click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
}

void Drag(int id, Vec2 pos) {
  Finger* f = FindFinger(id);
  if (!f || !f->drag) return;
  Finger copy = *f;
  PointerEventData d = Data(copy, pos);
  Send<IDragHandler>(copy.drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace

void EventSystem::Install(Engine& e) {
  Reset();
  e.uiEventHook = [] { Process(); };
}

void EventSystem::Process() {
  // Copy: handlers run game code, which may read input but never folds it.
  const std::vector<Touch> touches = Input::touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        Release(t.fingerId, t.position, false);  // a lost release of an earlier press
        Press(t.fingerId, t.position);
        break;
      case TouchPhase::Moved:
        Drag(t.fingerId, t.position);
        break;
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
        // Down and up inside one frame still make a tap.
        if (!FindFinger(t.fingerId)) Press(t.fingerId, t.position);
        Release(t.fingerId, t.position, true);
        break;
      case TouchPhase::Canceled:
        Release(t.fingerId, t.position, false);
        break;
    }
  }
  // Fingers the input no longer reports (a reset, a lost event) let go quietly.
  auto& list = Fingers();
  for (size_t i = 0; i < list.size();) {
    int id = list[i].id;
    bool known = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == id; });
    if (known) {
      ++i;
      continue;
    }
    Release(id, list[i].pressPosition, false);
  }
}

void EventSystem::Reset() { Fingers().clear(); }

GameObject* EventSystem::PressedObject(int pointerId) {
  Finger* f = FindFinger(pointerId);
  if (!f) return nullptr;
  if (GameObject* p = f->press.get()) return p;
  return f->hit.get();
}

}  // namespace eng
