/*
 * Turns queued raw events into state that stays fixed for a whole frame. Queue only appends;
 * BeginFrame first drops what lasted one frame, then applies the events in arrival order, and the
 * getters read the one shared InputState. The left mouse button also drives finger 0, so code that
 * reads touches works with a mouse.
 */
#include "engine/input.h"

#include <algorithm>
#include <set>

namespace eng {
namespace {
struct InputState {
  std::vector<InputEvent> queue;
  std::vector<Touch> touches;
  bool mouse[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  Vec2 wheel;
  // keys holds until the KeyUp; keysDown is emptied by each BeginFrame.
  std::set<int> keys, keysDown;
  std::string text;
  bool mouseFinger = false;  // the mouse is acting as finger 0
};
InputState& S() {
  static InputState s;
  return s;
}
constexpr int kMouseFinger = 0;

// Kept apart from InputState, so Reset leaves an installed observer in place.
std::function<void(const InputEvent&)>& FoldObserver() {
  static std::function<void(const InputEvent&)> f;
  return f;
}

// The pointer goes into the touches vector, so adding or erasing a touch may invalidate it.
Touch* FindTouch(int id) {
  for (auto& t : S().touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}
// A down for a finger still in the list restarts that entry, so an id never appears twice; a move
// or an end for an unlisted finger is ignored.
void TouchEvent(InputEvent::Kind k, int id, Vec2 pos) {
  auto& s = S();
  Touch* t = FindTouch(id);
  switch (k) {
    case InputEvent::Kind::TouchDown:
      if (!t) {
        s.touches.push_back({id, pos, {}, TouchPhase::Began});
      } else {
        t->position = pos;
        t->phase = TouchPhase::Began;
      }
      break;
    case InputEvent::Kind::TouchMove:
      if (t) {
        // Adds up over the frame: moves from x 10 to 14 to 20 give 4 + 6 = 10.
        t->deltaPosition += pos - t->position;
        t->position = pos;
        // A touch that lands and moves within one frame still reads as Began, or a poller would
        // miss its start.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      }
      break;
    case InputEvent::Kind::TouchUp:
    case InputEvent::Kind::TouchCancel:
      if (t) {
        t->deltaPosition += pos - t->position;
        t->position = pos;
        t->phase = k == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      break;
    default:
      break;
  }
}
// Touches that ended this frame still count, as they stay listed until the next BeginFrame.
bool RealTouchDown() {
  for (auto& t : S().touches)
    if (t.fingerId != kMouseFinger || !S().mouseFinger) return true;
  return false;
}
}  // namespace

int Input::touchCount() { return int(S().touches.size()); }
// An index out of range, negative included, throws std::out_of_range.
Touch Input::GetTouch(int i) { return S().touches.at(size_t(i)); }
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouse[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && S().mouseUp[b]; }
Vec2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::GetKey(int k) { return S().keys.count(k) > 0; }
bool Input::GetKeyDown(int k) { return S().keysDown.count(k) > 0; }
const std::string& Input::inputString() { return S().text; }
void Input::Queue(const InputEvent& e) { S().queue.push_back(e); }
void Input::SetFoldObserver(std::function<void(const InputEvent&)> observer) { FoldObserver() = std::move(observer); }

void Input::BeginFrame() {
  auto& s = S();
  // Touches that ended last frame are gone; the rest become stationary.
  s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  s.touches.end());
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // The flag outlives the button release by a frame, until the ended touch has been erased above.
  if (s.mouseFinger && !FindTouch(kMouseFinger)) s.mouseFinger = false;
  for (int i = 0; i < 3; ++i) s.mouseDown[i] = s.mouseUp[i] = false;
  s.wheel = {};
  s.keysDown.clear();
  s.text.clear();

  std::vector<InputEvent> events;
  // Taking the queue first means an event queued by the observer waits for the next frame and
  // cannot disturb this loop.
  events.swap(s.queue);
  for (const auto& e : events) {
    if (FoldObserver()) FoldObserver()(e);
    using K = InputEvent::Kind;
    switch (e.kind) {
      case K::TouchDown:
      case K::TouchMove:
      case K::TouchUp:
      case K::TouchCancel:
        TouchEvent(e.kind, e.id, e.position);
        break;
      case K::MouseDown:
        if (e.id >= 0 && e.id < 3) {
          s.mouse[e.id] = true;
          s.mouseDown[e.id] = true;
        }
        // The left button stands in for finger 0 while no real touch is down.
        if (e.id == 0 && !RealTouchDown() && !FindTouch(kMouseFinger)) {
          s.mouseFinger = true;
          TouchEvent(K::TouchDown, kMouseFinger, e.position);
        }
        break;
      case K::MouseUp:
        if (e.id >= 0 && e.id < 3) {
          s.mouse[e.id] = false;
          s.mouseUp[e.id] = true;
        }
        // Only a press that became finger 0 has a touch to end.
        if (e.id == 0 && s.mouseFinger) TouchEvent(K::TouchUp, kMouseFinger, e.position);
        break;
      case K::MouseMove:
        if (s.mouseFinger) TouchEvent(K::TouchMove, kMouseFinger, e.position);
        break;
      case K::MouseWheel:
        s.wheel += e.delta;
        break;
      case K::KeyDown:
        // Tested before the insert below, so repeated KeyDown events for a held key don't count as
        // new presses.
        if (!s.keys.count(e.id)) s.keysDown.insert(e.id);
        s.keys.insert(e.id);
        break;
      case K::KeyUp:
        s.keys.erase(e.id);
        break;
      case K::Text:
        s.text += e.text;
        break;
      default:
        break;
    }
  }
}

// Also discards events queued but not yet folded.
void Input::Reset() { S() = InputState{}; }

}  // namespace eng
