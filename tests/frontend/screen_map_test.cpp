// Window-to-game mapping: the letterbox, the y flip, high-density output,
// keys, and the pinch that Ctrl + wheel stands for.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include "engine/backend/sdl/screen_map.h"

namespace eng::sdl {
namespace {

TEST(LetterboxTest, KeepsThePortraitAspectCentred) {
  struct Case {
    int w, h;
    Viewport want;
  } cases[] = {
      {1125, 2436, {0, 0, 1125, 2436}},  // exact aspect: no bars
      {1000, 1000, {269, 0, 462, 1000}},  // square window: bars left and right
      {400, 2000, {0, 567, 400, 866}},    // tall window: bars above and below
      {1920, 1080, {710, 0, 499, 1080}},  // landscape desktop
      {0, 500, {0, 0, 0, 0}},             // minimised: nothing to draw into
  };
  for (const Case& c : cases) EXPECT_EQ(ComputeLetterbox(c.w, c.h), c.want) << c.w << "x" << c.h;
  // Huge outputs do not overflow the aspect comparison.
  Viewport big = ComputeLetterbox(2000000, 1000000);
  EXPECT_EQ(big.h, 1000000);
  EXPECT_NEAR(double(big.w) / big.h, 1125.0 / 2436.0, 1e-5);
}

TEST(LetterboxTest, DefaultWindowIsNinetyPercentOfTheDisplayHeight) {
  int w, h;
  DefaultWindowSize(1080, w, h);
  EXPECT_EQ(h, 972);
  EXPECT_EQ(w, 449);
  DefaultWindowSize(0, w, h);  // no display known: as if 1080 high
  EXPECT_EQ(h, 972);
}

TEST(WindowToScreenTest, FlipsYAndRemovesTheBars) {
  // A 1000 x 1000 window, 1:1 output: the picture is 462 wide starting at 269.
  Viewport vp = ComputeLetterbox(1000, 1000);
  struct Case {
    Vec2 window, screen;
  } cases[] = {
      {{269, 1000}, {0, 0}},        // bottom-left corner of the picture
      {{269 + 462, 0}, {462, 1000}},  // top-right
      {{500, 250}, {231, 750}},      // upper part of the window is high y
      {{100, 500}, {-169, 500}},     // in the left bar: outside the screen
  };
  for (const Case& c : cases) {
    Vec2 s = WindowToScreen(c.window, {1000, 1000}, {1000, 1000}, vp);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
  }
}

TEST(WindowToScreenTest, HighDensityOutputScalesWindowPoints) {
  // 500 x 1083 points drawn at twice the pixels.
  Viewport vp = ComputeLetterbox(1000, 2166);
  Vec2 s = WindowToScreen({250, 0}, {500, 1083}, {1000, 2166}, vp);
  EXPECT_FLOAT_EQ(s.x, 500 - float(vp.x));
  EXPECT_FLOAT_EQ(s.y, float(vp.y + vp.h));
}

TEST(MapKeyTest, TranslatesSdlKeys) {
  struct Case {
    int sdl, want;
  } cases[] = {
      {SDLK_a, 'a'},           {SDLK_z, 'z'},           {SDLK_1, '1'},          {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::Return}, {SDLK_ESCAPE, Key::Escape},
      {SDLK_BACKSPACE, Key::Backspace}, {SDLK_TAB, Key::Tab}, {SDLK_DELETE, Key::Delete},
      {SDLK_LEFT, Key::Left},  {SDLK_DOWN, Key::Down},  {SDLK_LCTRL, Key::LeftControl},
      {SDLK_RSHIFT, Key::RightShift}, {SDLK_F1, Key::F1}, {SDLK_F12, Key::F1 + 11}, {SDLK_KP_5, '5'},
      {SDLK_CAPSLOCK, -1},     {SDLK_VOLUMEUP, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(MapKey(c.sdl), c.want) << c.sdl;
}

TEST(WheelPinchTest, BecomesATwoFingerPinchOverSeveralFrames) {
  WheelPinch p;
  std::vector<InputEvent> ev;
  p.Wheel(1, {300, 400}, 10.0);
  p.Wheel(1, {300, 400}, 10.01);  // two notches in one frame
  p.Tick(10.02, true, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchDown);
  EXPECT_EQ(ev[0].id, WheelPinch::kFingerA);
  EXPECT_EQ(ev[1].id, WheelPinch::kFingerB);
  EXPECT_FLOAT_EQ(ev[1].position.x - ev[0].position.x, p.startGap);
  EXPECT_FLOAT_EQ(ev[0].position.y, 400);
  EXPECT_FLOAT_EQ((ev[0].position.x + ev[1].position.x) / 2, 300);

  ev.clear();
  p.Tick(10.03, true, ev);  // the fingers move apart on the next frame
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchMove);
  EXPECT_NEAR(ev[1].position.x - ev[0].position.x, p.startGap * p.notchFactor * p.notchFactor, 1e-3);

  ev.clear();
  p.Tick(10.1, true, ev);  // wheel still recent: the fingers stay down
  EXPECT_TRUE(ev.empty());
  p.Wheel(-1, {999, 999}, 10.15);  // toward the user: together; the centre stays put
  p.Tick(10.16, true, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchMove);
  EXPECT_NEAR(ev[1].position.x - ev[0].position.x, p.startGap * p.notchFactor, 1e-3);
  EXPECT_FLOAT_EQ((ev[0].position.x + ev[1].position.x) / 2, 300);

  ev.clear();
  p.Tick(10.16 + p.releaseAfter, true, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchUp);
  EXPECT_FALSE(p.active());
}

TEST(WheelPinchTest, LettingGoOfCtrlLiftsTheFingersAfterTheLastMove) {
  WheelPinch p;
  std::vector<InputEvent> ev;
  p.Wheel(3, {0, 0}, 1.0);
  p.Tick(1.0, false, ev);  // down
  p.Tick(1.0, false, ev);  // the move is not lost
  p.Tick(1.0, false, ev);  // up
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::TouchDown);
  EXPECT_EQ(ev[2].kind, InputEvent::Kind::TouchMove);
  EXPECT_EQ(ev[4].kind, InputEvent::Kind::TouchUp);
  // A wild wheel never drives the gap beyond its bounds.
  WheelPinch q;
  q.Wheel(1e6f, {0, 0}, 0);
  EXPECT_LE(q.gap(), q.maxGap);
  std::vector<InputEvent> e2;
  q.Tick(0, true, e2);
  q.Tick(0, true, e2);
  EXPECT_FLOAT_EQ(q.gap(), q.maxGap);
}

}  // namespace
}  // namespace eng::sdl
