#pragma once
// Polled input. The back end (or a test) queues raw events; at the start of
// each frame the engine folds them into this state.
#include <functional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// Key codes: printable keys are their lower-case ASCII code. The codes stay
// plain ints (Input::GetKey takes an int), so they convert without a cast.
struct Key {
  enum Code : int {
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Delete = 127,
    Left = 1001, Right = 1002, Up = 1003, Down = 1004,
    LeftControl = 1010, RightControl = 1011, LeftShift = 1012, RightShift = 1013,
    F1 = 1101,  // F1 + n - 1 for Fn
  };
};

struct InputEvent {
  enum class Kind {
    TouchDown, TouchMove, TouchUp, TouchCancel,
    MouseDown, MouseUp, MouseMove, MouseWheel,
    KeyDown, KeyUp, Text,
    AppPause, AppResume, Quit, Resize,
  };
  Kind kind;
  int id = 0;  // finger id, mouse button (0 left, 1 right, 2 middle) or key code
  Vec2 position;
  Vec2 delta;  // wheel: y is the scroll amount
  std::string text;
};

class Input {
 public:
  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 mouseScrollDelta();

  static bool GetKey(int key);
  static bool GetKeyDown(int key);
  static const std::string& inputString();  // text typed this frame

  // Engine side
  static void Queue(const InputEvent& e);
  static void BeginFrame();  // folds the queued events into the state
  // Sees every event as BeginFrame folds it (a recorder); empty for none.
  static void SetFoldObserver(std::function<void(const InputEvent&)> observer);
  static void Reset();
};

}  // namespace eng
