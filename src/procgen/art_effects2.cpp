// Battle-screen pieces of the finished layout: the attack counters' badges.
#include <algorithm>
#include <cmath>

#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

// A coin with a gold rim and a deep face in the side's colour, dark enough
// that a white number on it reads at a glance.
eng::SpritePtr AttackBadge(RGBA light, RGBA deep, const std::string& name) {
  constexpr int S = 160;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  c.Glow(m, 80, light, 0.55f);
  c.Circle({m.x, m.y + 4}, 62, Paint(pal::kInk).Alpha(0.8f));
  c.Circle(m, 62, Paint::Linear({0, 18}, {0, 142}, pal::kGoldPale, pal::kGoldDeep));
  c.Circle(m, 54, Paint::Linear({0, 26}, {0, 134}, Shade(deep, 0.15f), Shade(deep, -0.55f)));
  c.Circle(m, 54, Paint::Radial({m.x, m.y - 20}, 60, light.WithAlpha(0.35f), light.WithAlpha(0.0f)));
  c.Ellipse({m.x, m.y - 30}, 34, 14, Paint(RGBA{1, 1, 1}).Alpha(0.12f));
  return MakeSprite(name, c);
}

// Soft and faint even at full alpha: tinted by the planet, it only warms the sky.
eng::SpritePtr CometHaze() {
  constexpr int S = 128;
  Canvas c(S, S);
  c.ShadeBox(0, 0, S, S, [&](float x, float y) {
    const float u = (x - S * 0.5f) / (S * 0.5f), v = (y - S * 0.5f) / (S * 0.5f);
    const float d = std::min(1.0f, std::sqrt(u * u + v * v));
    const float a = 0.32f * (1 - d) * (1 - d);
    return RGBA{1, 1, 1, a};
  });
  return MakeSprite("CometHaze", c);
}

}  // namespace

void RegisterBattleScreen(Sink& res) {
  res.AddSprite(kAttackBadgeBlue, AttackBadge(Hex(0x6ab8ff), Hex(0x1a3a9a), "AttackBadgeBlue"));
  res.AddSprite(kAttackBadgeRed, AttackBadge(Hex(0xff7a6a), Hex(0x8a1a1a), "AttackBadgeRed"));
  res.AddSprite(kCometHaze, CometHaze());
}

}  // namespace ember::procgen::detail
