/*
 * Checks on plain rectangles, with no scene or harness, which side of its target a hint label goes
 * to and how tall it must be for its text. A table of targets runs through one loop, so each case
 * is held to the same rules: the expected side, no overlap with the target or the kept-clear
 * areas, a 30 px margin and an uncut label. The later tests cover a target that leaves little or
 * no room and a screen narrower than the label.
 */
#include "tutorial/hint_placement.h"

#include <gtest/gtest.h>

namespace ember::test {
namespace {

using O = HintLabel::TextOrientation;

// The reference phone screen, a 900 x 250 label and a 30 px gap, as the game's overlay has.
const eng::Rect kScreen(0, 0, 1125, 2436);
constexpr eng::Vec2 kLabel{900, 250};
constexpr float kGap = 30;

// The 0.01 absorbs float rounding. On kScreen with a margin of 30, x may run from 30 to 1095 and y
// from 30 to 2406.
bool Inside(const eng::Rect& r, const eng::Rect& screen, float margin) {
  return r.x >= screen.x + margin - 0.01f && r.y >= screen.y + margin - 0.01f &&
         r.xMax() <= screen.xMax() - margin + 0.01f && r.yMax() <= screen.yMax() - margin + 0.01f;
}

TEST(HintPlacement, TheLabelLeavesItsTargetAndWhatComesNextVisibleAndStaysOnScreen) {
  struct Case {
    const char* what;
    // x, y, width, height, with y growing upward: {500, 2300, 125, 120} ends at 2420, which leaves
    // 16 px above it, so UP cannot hold a 250 px label.
    eng::Rect target;
    O preferred;
    // A kept-clear area can push the label further out or to another side. Over the mana orb the
    // label must start above y 320, since below the orb only 170 px are left; over the hand card
    // it goes below, where 500 px are free.
    std::vector<eng::Rect> keepClear;
    // Fitting is not enough to be chosen: at the bottom-right corner a label on the left would fit
    // from x 45 to 945, yet UP is expected.
    O side;  // where it must go
  } cases[] = {
      {"room on the chosen side", {500, 1200, 125, 180}, O::UP, {}, O::UP},
      {"no side asked for", {500, 1200, 125, 180}, O::CENTER, {}, O::UP},
      {"against the top edge, asked above", {500, 2300, 125, 120}, O::UP, {}, O::DOWN},
      {"against the bottom edge, asked below", {500, 10, 125, 120}, O::DOWN, {}, O::UP},
      {"on the left edge, asked left (the attack counter)", {20, 300, 150, 150}, O::LEFT, {}, O::UP},
      {"on the right edge, asked right", {980, 1200, 140, 140}, O::RIGHT, {}, O::UP},
      {"top-left corner, asked left", {0, 2290, 150, 146}, O::LEFT, {}, O::DOWN},
      {"bottom-right corner, asked right", {975, 0, 150, 150}, O::RIGHT, {}, O::UP},
      {"half off the right edge (the node box)", {900, 1500, 500, 300}, O::DOWN, {}, O::DOWN},
      {"a wide target (the table)", {20, 900, 1085, 800}, O::UP, {}, O::UP},
      {"a wide target with its upper side kept clear", {20, 900, 1085, 800}, O::UP, {{0, 1700, 1125, 400}}, O::DOWN},
      {"the subject just above (the health bar over a mana orb)", {480, 170, 60, 60}, O::UP, {{400, 260, 700, 60}}, O::UP},
      {"the next tap just above (PLACE over a hand card)", {80, 500, 250, 350}, O::UP, {{250, 890, 400, 130}}, O::DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HintPlacement p = PlaceHintLabel(kScreen, c.target, kLabel, c.preferred, c.keepClear, kGap);
    EXPECT_EQ(p.side, c.side) << TextOrientationName(p.side);
    EXPECT_EQ(OverlapArea(p.rect, c.target), 0);
    for (const eng::Rect& k : c.keepClear) EXPECT_EQ(OverlapArea(p.rect, k), 0);
    EXPECT_TRUE(Inside(p.rect, kScreen, kGap)) << p.rect.x << ", " << p.rect.y;
    // 900 is less than the 1065 px between the margins, so no case here may shrink the label.
    EXPECT_EQ(p.rect.size(), kLabel);
    // Beside the target, not slid away past its ends.
    const bool vertical = p.side == O::UP || p.side == O::DOWN;
    EXPECT_TRUE(vertical ? p.rect.x < c.target.xMax() && p.rect.xMax() > c.target.x
                         : p.rect.y < c.target.yMax() && p.rect.yMax() > c.target.y);
  }
}

TEST(HintPlacement, WithNoRoomAnywhereItCoversAsLittleOfTheTargetAsItCan) {
  // A target filling all but a strip: the strip takes the label.
  const eng::Rect target(0, 0, 1125, 2100);
  const HintPlacement p = PlaceHintLabel(kScreen, target, kLabel, O::DOWN, {}, kGap);
  // The strip above y 2100 is 336 px high, and the label with a gap on both sides needs 310.
  EXPECT_EQ(p.side, O::UP);
  EXPECT_EQ(OverlapArea(p.rect, target), 0);
  // The whole screen: over it, but whole and on the screen.
  const HintPlacement all = PlaceHintLabel(kScreen, kScreen, kLabel, O::UP, {}, kGap);
  EXPECT_TRUE(Inside(all.rect, kScreen, kGap));
}

TEST(HintPlacement, ALabelWiderThanTheScreenIsCutToIt) {
  const eng::Rect narrow(0, 0, 600, 1200);
  const HintPlacement p = PlaceHintLabel(narrow, {250, 500, 100, 100}, kLabel, O::UP, {}, kGap);
  // 600 less a 30 px margin on each side.
  EXPECT_FLOAT_EQ(p.rect.width, 540);
  EXPECT_TRUE(Inside(p.rect, narrow, kGap));
}

TEST(HintPlacement, TheLabelIsTallEnoughForItsLines) {
  const eng::Vec2 pad{70, 50};
  const float one = HintLabelHeight("Tap FIGHT.", 46, 900, pad);
  EXPECT_GT(HintLabelHeight("Tap FIGHT.\nTap anywhere to continue", 46, 900, pad), one);
  // Two lines' worth of text in one paragraph wraps to two lines or more.
  const std::string longText(70, 'a');
  // The 70 letters hold no space, so the height must grow without a word break to wrap at. The
  // bound is 2 * 46 + 50 = 142, which a single line may not exceed.
  EXPECT_GE(HintLabelHeight(longText, 46, 900, pad), 2 * 46 + pad.y);
  EXPECT_LE(one, 2 * 46 + pad.y);
}

}  // namespace
}  // namespace ember::test
