// The phone's layout rules on hand-made frames: each rule catches its fault
// and passes the element next to it that keeps the rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/layout_rules.h"

using namespace eng;

namespace {

// A canvas of 390 x 844 pixels: one pixel is one point.
constexpr Vec2 kPhone{390, 844};

UiElement TextAt(const std::string& path, Rect ink, float px = 20) {
  UiElement e;
  e.kind = "text";
  e.name = e.path = path;
  e.text = path;
  e.rect = ink;
  e.ink = ink;
  e.fontPx = px;
  return e;
}

UiElement ButtonAt(const std::string& path, Rect hit) {
  UiElement e;
  e.kind = "button";
  e.name = e.path = path;
  e.rect = hit;
  e.hit = hit;
  return e;
}

std::vector<std::string> Broken(const std::vector<UiElement>& elements, const Image* shot = nullptr) {
  UiFrame f{kPhone, elements};
  std::vector<std::string> out;
  for (const LayoutBreach& b : CheckLayout(f, shot)) out.push_back(b.rule + " " + b.element);
  return out;
}

TEST(LayoutRulesTest, EachRuleOnItsCase) {
  UiElement inBox = TextAt("inBox", {10, 10, 50, 20});
  inBox.box = Rect(5, 5, 100, 40);
  UiElement outOfBox = TextAt("outOfBox", {10, 100, 150, 20});
  outOfBox.box = Rect(5, 95, 100, 40);
  UiElement hint = TextAt("hint", {10, 300, 100, 20});
  hint.kind = "hint";
  hint.target = Rect(50, 310, 60, 60);
  UiElement clearHint = TextAt("clearHint", {200, 300, 100, 20});
  clearHint.kind = "hint";
  clearHint.target = Rect(200, 330, 60, 60);
  UiElement under = TextAt("under", {10, 500, 100, 20});
  under.coveredBy = "Panel";
  UiElement shaded = TextAt("shaded", {10, 600, 10, 5}, 4);  // too small, but behind a modal's dimmer
  shaded.shadedBy = "Dimmer";
  const struct {
    std::vector<UiElement> elements;
    std::vector<std::string> broken;
  } cases[] = {
      {{TextAt("small", {10, 10, 50, 10}, 10.9f), TextAt("big", {10, 40, 50, 12}, 11)}, {"text-size small"}},
      {{ButtonAt("thin", {10, 10, 200, 43}), ButtonAt("fine", {10, 100, 44, 44})}, {"tap-size thin"}},
      {{TextAt("offRight", {350, 10, 60, 20}), TextAt("onEdge", {330, 50, 60, 20})}, {"cut-by-edge offRight"}},
      {{inBox, outOfBox}, {"cut-by-box outOfBox"}},
      {{TextAt("a", {10, 10, 100, 20}), TextAt("b", {100, 15, 100, 20}), TextAt("c", {10, 36, 100, 20})},
       {"text-overlap b"}},
      {{hint, clearHint}, {"hint-over-target hint"}},
      {{under}, {"cut-by-element under"}},
      {{shaded}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Broken(c.elements), c.broken) << c.elements.front().path;
}

TEST(LayoutRulesTest, TapSizeScalesWithTheCanvas) {
  // 1125 x 2436 reference pixels: 44 pt are about 127 pixels.
  UiFrame f{{1125, 2436}, {ButtonAt("b", {0, 0, 120, 200}), ButtonAt("c", {0, 300, 130, 130})}};
  const auto breaches = CheckLayout(f, nullptr);
  ASSERT_EQ(breaches.size(), 1u);
  EXPECT_EQ(breaches[0].element, "b");
}

TEST(LayoutRulesTest, ContrastRatioMatchesTheKnownValues) {
  EXPECT_NEAR(ContrastRatio(Color(0, 0, 0), Color(1, 1, 1)), 21.0, 1e-6);
  EXPECT_NEAR(ContrastRatio(Color(1, 1, 1), Color(1, 1, 1)), 1.0, 1e-6);
  // #777777 on white is the classic near miss of 4.5:1.
  EXPECT_NEAR(ContrastRatio(Color::Bytes(0x77, 0x77, 0x77), Color(1, 1, 1)), 4.48, 0.01);
}

// A frame where glyphs of `ink` colour are drawn on `paper`.
struct DrawnText {
  Image shot;
  UiElement text;
};
DrawnText Drawn(uint32_t ink, uint32_t paper, float px) {
  DrawnText d;
  d.shot = Image(40, 20, paper);
  auto glyphs = std::make_shared<Image>(20, 10, 0xFFFFFF00u);
  for (int y = 2; y < 8; ++y)
    for (int x = 2; x < 18; x += 3) {
      glyphs->at(x, y) = 0xFFFFFFFFu;
      d.shot.at(10 + x, 5 + y) = ink;
    }
  d.text = TextAt("t", {10, 5, 20, 10}, px);
  d.text.glyphs = glyphs;
  d.text.glyphsAt = {10, 5};
  return d;
}

TEST(LayoutRulesTest, ContrastIsMeasuredOnTheDrawnPixels) {
  const struct {
    uint32_t ink, paper;
    float px;
    bool breaks;
  } cases[] = {
      {0xFFFFFFFFu, 0x000000FFu, 12, false},  // white on black
      {0x777777FFu, 0xFFFFFFFFu, 12, true},   // 4.48:1, small text
      {0x777777FFu, 0xFFFFFFFFu, 18, false},  // large text needs only 3:1
      {0x555555FFu, 0x333333FFu, 24, true},   // dark grey on darker grey
  };
  for (const auto& c : cases) {
    DrawnText d = Drawn(c.ink, c.paper, c.px);
    UiFrame f{{40, 20}, {d.text}};
    // The canvas is tiny; only the contrast rule is of interest here.
    int contrast = 0;
    for (const LayoutBreach& b : CheckLayout(f, &d.shot, {.points = {40, 20}})) contrast += b.rule == "contrast";
    EXPECT_EQ(contrast, c.breaks ? 1 : 0) << std::hex << c.ink << " on " << c.paper;
  }
}

}  // namespace
