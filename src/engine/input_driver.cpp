/*
 * Builds input events from plain calls and finds the screen point to aim them at. Events are only
 * queued here, so their effect shows after the next Input::BeginFrame.
 */
#include "engine/input_driver.h"

#include "engine/input.h"
#include "engine/object.h"

namespace eng {

Vec2 InputDriver::ScreenCentre(const GameObject& go) {
  const Transform& t = go.transform();
  if (!t.isRect()) return t.position().xy();
  // The centre is taken from the rectangle rather than the object's position, which need not be in
  // the middle.
  Rect r = t.rect();
  return t.TransformPoint({r.center().x, r.center().y, 0}).xy();
}

namespace {
void Send(InputEvent::Kind k, int id, Vec2 p = {}) {
  InputEvent e{};
  e.kind = k;
  e.id = id;
  e.position = p;
  Input::Queue(e);
}
}  // namespace

void InputDriver::TouchDown(Vec2 p, int f) { Send(InputEvent::Kind::TouchDown, f, p); }
void InputDriver::TouchMove(Vec2 p, int f) { Send(InputEvent::Kind::TouchMove, f, p); }
void InputDriver::TouchUp(Vec2 p, int f) { Send(InputEvent::Kind::TouchUp, f, p); }
void InputDriver::KeyDown(int k) { Send(InputEvent::Kind::KeyDown, k); }
void InputDriver::KeyUp(int k) { Send(InputEvent::Kind::KeyUp, k); }

}  // namespace eng
