#include "effects/scrolling_nebula.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

// The screen's size in the units the nebula moves in: the canvas's, which
// are the screen's pixels on a screen of the reference size.
eng::Vec2 ScreenSize(const eng::Component& c) {
  if (const eng::Canvas* canvas = c.GetComponentInParent<eng::Canvas>()) {
    const eng::Vec2 s = canvas->transform().size();
    if (s.x > 0 && s.y > 0) return s;
  }
  return {eng::Screen::width(), eng::Screen::height()};
}

float RandomHeight(float screenHeight) { return screenHeight * -0.5f + eng::Random::Range(0.1f, 0.9f) * screenHeight; }

}  // namespace

void ScrollingNebula::Start() {
  PreparePass();
  StartRoutine(Repeat());
}

eng::Routine ScrollingNebula::Repeat() {
  while (true) {
    ScrollNebula();
    co_await eng::Seconds{kPassTime};
  }
}

void ScrollingNebula::PreparePass() {
  const float s = float(eng::Random::Range(2, 5));
  transform().SetLocalScale({s, s, 0});
  const float width = transform().size().x;
  const eng::Vec2 screen = ScreenSize(*this);
  startingPosition = {(-width - screen.x) * 2, RandomHeight(screen.y), 0};
  endingPosition = {(width + screen.x) * 2, RandomHeight(screen.y), 0};
  transform().SetAnchoredPosition({startingPosition.x, startingPosition.y});
}

void ScrollingNebula::ScrollNebula() { ScrollNebula(int(std::floor(eng::Random::Range(1.0f, 10.0f)))); }

void ScrollingNebula::ScrollNebula(int roll) {
  if (roll <= 3) return;
  // A pass ends on the tick that may start the next: end it first, so the
  // new one starts from the far side rather than from where the last stopped.
  if (pass_.IsActive()) pass_.Complete();
  pass_ = eng::tween::AnchorPos(transform(), {endingPosition.x, endingPosition.y}, kPassTime);
  eng::Ref<ScrollingNebula> self(this);
  pass_.OnComplete([self] {
    if (ScrollingNebula* n = self.get()) n->PreparePass();
  });
}

}  // namespace ember
