// SDL events as the game sees them: pushed into SDL's queue of an offscreen
// back end, then read through the engine's input after one frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <optional>

#include "engine/backend/sdl/sdl_backend.h"
#include "support/offscreen_backend.h"
#include "engine/engine.h"
#include "engine/app_context.h"

namespace eng {
namespace {

// Keeps the pause callbacks in the order they came, so a test can check how many there were as
// well as their values: a repeated notification would show as an extra entry.
struct PauseProbe : Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool p) override { calls.push_back(p); }
};

class SdlEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.emplace();
    auto b = test::OffscreenBackend(450, 1000);  // 26 rows of letterbox above and below
    ASSERT_TRUE(b);
    sdl = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    engine->NewEmptyScene("Events");
    engine->Build([&] { probe = GameObject::Create("Probe")->AddComponent<PauseProbe>(); });
    // Opening the back end can leave events of its own in SDL's queue; they are dropped so that a
    // test reads just what it pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The modifier state belongs to SDL, not to the engine, so a Ctrl set by an earlier test would
    // still be held here.
    SDL_SetModState(KMOD_NONE);
    Step();
  }
  void TearDown() override {
    SDL_SetModState(KMOD_NONE);
    engine.reset();
    run.reset();
  }
  void Step() { engine->Step(1.0f / 60.0f); }
  // SDL copies the event into its queue, so a local is enough. SDL_PushEvent returns 1 when the
  // event was queued, 0 when a filter dropped it and a negative number on error.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Takes window coordinates, where y grows downward; callers add 13 to skip the upper bar.
  // SDL_Event is a union, so the position must go into the member that matches the type.
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }

  // Points into the back end that the engine owns, so it is valid only as long as the engine is.
  SdlBackend* sdl = nullptr;
  std::optional<AppContext> run;  // made before the engine, dropped after it
  std::unique_ptr<Engine> engine;
  PauseProbe* probe = nullptr;
};

TEST_F(SdlEventsTest, MouseIsFingerZeroWithYUpInsideTheLetterbox) {
  // 450 columns at 1125:2436 give 974.4 rows, cut to 974; the other 26 are split into 13 above and
  // 13 below.
  ASSERT_EQ(sdl->viewport().y, 13);
  ASSERT_EQ(sdl->viewport().h, 974);
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 13 + 200);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 100);
  // Window row 213 is 200 rows below the top of the picture, which is 774 up from its bottom.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 974 - 200);
  Mouse(SDL_MOUSEMOTION, 120, 13 + 100);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 974 - 100);
  Mouse(SDL_MOUSEBUTTONUP, 120, 13 + 100);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));

  // Mouse events SDL makes up from a touch are not a second finger.
  SDL_Event fake{};
  fake.type = SDL_MOUSEBUTTONDOWN;
  fake.button.which = SDL_TOUCH_MOUSEID;
  fake.button.button = SDL_BUTTON_LEFT;
  Push(fake);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventsTest, KeysTextAndPlainWheel) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_ESCAPE;
  Push(k);
  // Copied now but pushed after the first frame, so that frame sees the plain press and the next
  // one sees only the repeat.
  SDL_Event repeat = k;
  repeat.key.repeat = 1;
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "é");
  Push(t);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = -2;
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(w);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::inputString(), "é");
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2);  // a flipped wheel reads the way the user turned it
  Push(repeat);
  Step();
  // No key-up was sent, so the key is still held, but an auto-repeat must not count as a new
  // press.
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

TEST_F(SdlEventsTest, CtrlWheelPinchesWithTwoFingers) {
  // The pinch centres on the pointer, so the pointer is placed first. Row 487 is the middle of 974
  // and reads the same from either end.
  Mouse(SDL_MOUSEMOTION, 225, 13 + 487);
  SDL_SetModState(KMOD_LCTRL);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.preciseY = 1;
  Push(w);
  // The first frame only puts the fingers down at their starting gap; the spread comes as a move
  // on the second.
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  float gap0 = Input::GetTouch(1).position.x - Input::GetTouch(0).position.x;
  EXPECT_EQ(Input::GetTouch(0).fingerId, sdl::WheelPinch::kFingerA);
  EXPECT_FLOAT_EQ((Input::GetTouch(0).position.y), 487);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_GT(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x, gap0);  // away from the user: apart
  SDL_SetModState(KMOD_NONE);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventsTest, FocusAndMinimisePauseTheAppAndCloseQuits) {
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  EXPECT_TRUE(engine->paused());
  Window(SDL_WINDOWEVENT_MINIMIZED);
  // Focus is only one of two reasons to pause: getting it back does not resume while the window is
  // minimised. The four events therefore reach the probe as one true and one false.
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_TRUE(engine->paused()) << "still minimised";
  Window(SDL_WINDOWEVENT_RESTORED);
  Step();
  EXPECT_FALSE(engine->paused());
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

  SDL_Event q{};
  q.type = SDL_QUIT;
  Push(q);
  Step();
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace eng
