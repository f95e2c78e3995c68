// The combat background layers and the map backdrop of one planet, made
// when that planet is first shown (EnsureBackground).
#include <cmath>

#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

constexpr float kPi = 3.14159265f;

RGBA Theme(int planet) { return PlanetRgb(planet); }

// Two vertical ramps from the planet's colour down to ink, plus a round light in the same colour
// added per pixel.
eng::SpritePtr Gradient(int planet) {
  // Smooth, so an eighth of the screen is plenty.
  constexpr int Wd = 141, Ht = 305;
  RGBA t = Theme(planet);
  Canvas c(Wd, Ht);
  RGBA top = Mix(Shade(t, -0.35f), pal::kNightBlue, 0.35f);
  RGBA midc = Mix(Shade(t, -0.7f), pal::kNight, 0.5f);
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float v = y / float(Ht);
    // The ramps share midc at v = 0.45, where the first ends and the second starts, so no seam
    // shows.
    RGBA col = v < 0.45f ? Mix(top, midc, v / 0.45f) : Mix(midc, pal::kInk, (v - 0.45f) / 0.55f);
    // A soft light from the planet, off to one side of the upper screen.
    float dx = (x - Wd * 0.72f) / Wd, dy = (y - Ht * 0.18f) / Wd;
    // Both offsets are divided by the width, which keeps the light round on a tall canvas. It is
    // 0.45 at its centre and about 0.21 half a width away.
    float l = std::exp(-(dx * dx + dy * dy) * 3.0f) * 0.45f;
    col.r = std::min(1.0f, col.r + t.r * l), col.g = std::min(1.0f, col.g + t.g * l), col.b = std::min(1.0f, col.b + t.b * l);
    return col;
  });
  return MakeSprite("gradient", c);
}

eng::SpritePtr StarLayer(uint64_t seed, RGBA tint) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = "stars";
  // StarImage returns a finished image, so the sprite is put together by hand here instead of
  // through MakeSprite, which is given a Canvas.
  s->image = std::make_shared<const eng::Image>(StarImage(563, 1218, seed, 1100, Mix(RGBA{1, 1, 1}, Shade(tint, 0.5f), 0.25f)));
  return s;
}

eng::SpritePtr ConstellationLayer(int planet, int which) {
  constexpr int Wd = 375, Ht = 812;
  Canvas c(Wd, Ht);
  RGBA t = Theme(planet);
  RGBA line = Mix(RGBA{0.8f, 0.9f, 1.0f}, Shade(t, 0.6f), 0.4f).WithAlpha(0.4f);
  RGBA star = Mix(RGBA{1, 1, 1}, Shade(t, 0.7f), 0.3f);
  // Both layers of a planet get their own repeatable seed: planet 2 uses 203 and 210. Adding or
  // reordering a draw from rng changes every figure after it.
  Rng rng(uint64_t(planet) * 100 + uint64_t(which) * 7 + 3);
  // Figures keep to the upper and lower thirds, clear of the cards in the middle.
  for (int f = 0; f < 5; ++f) {
    // Of the five figures, 0, 2 and 4 start in the upper part and 1 and 3 in the lower.
    bool upper = f % 2 == 0;
    Vec2 p{rng.Range(Wd * 0.12f, Wd * 0.88f), upper ? rng.Range(Ht * 0.05f, Ht * 0.3f) : rng.Range(Ht * 0.7f, Ht * 0.95f)};
    int n = rng.Int(4, 7);
    std::vector<Vec2> pts;
    float heading = rng.Range(0, 2 * kPi);
    for (int i = 0; i < n; ++i) {
      // Stored before the step is taken, so the position worked out in the last round is not used.
      pts.push_back(p);
      heading += rng.Range(-1.2f, 1.2f);
      float step = rng.Range(Wd * 0.06f, Wd * 0.12f);
      // Held 8 pixels inside the canvas, so a figure that walks into an edge slides along it.
      p = {std::clamp(p.x + std::cos(heading) * step, 8.0f, Wd - 8.0f), std::clamp(p.y + std::sin(heading) * step, 8.0f, Ht - 8.0f)};
    }
    // Lines go first so that the stars cover their joints.
    c.Polyline(pts, 1.5f, Paint(line));
    for (Vec2 q : pts) {
      float s = rng.Range(1.5f, 3.0f);
      c.Glow(q, s * 4.5f, star, 0.35f);
      c.Circle(q, s, Paint(star));
    }
  }
  return MakeSprite("const", c);
}

// Clouds hanging from the top (or rising from the bottom) of the screen.
eng::SpritePtr CloudLayer(int planet, bool front, bool top) {
  constexpr int Wd = 188, Ht = 184;
  RGBA t = Theme(planet);
  RGBA a = front ? Mix(Shade(t, 0.25f), RGBA{0.8f, 0.8f, 1.0f}, 0.15f) : Shade(t, -0.15f);
  RGBA b = front ? Shade(t, -0.25f) : Mix(Shade(t, -0.45f), pal::kNightBlue, 0.4f);
  // The layer adds 0, 1, 10 or 11, so planet 1 gets 6013, 6014, 6023 and 6024. The step of 13
  // between planets is larger than 11, so no two layers share a seed.
  uint32_t seed = 6000u + uint32_t(planet) * 13u + (front ? 1u : 0u) + (top ? 2u : 0u) * 5u;
  float scale = front ? 42.0f : 60.0f;
  Canvas c(Wd, Ht);
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float v = top ? y / float(Ht) : 1.0f - y / float(Ht);  // 0 at the screen edge
    float n = Fbm(x / scale, y / scale, 4, seed);
    // The threshold climbs with v. At the screen edge noise from 0.3 starts to show and 0.62 is
    // solid; at v = 1 it takes 0.8 to 1.0, so the clouds thin out inwards.
    float body = Smoothstep(0.3f + v * 0.5f, 0.62f + v * 0.38f, n);
    float edgeFade = Smoothstep(1.0f, 0.5f, v);
    float alpha = body * edgeFade * (front ? 0.85f : 0.6f);
    // A neighbouring seed and a finer scale keep the light and dark patches independent of the
    // cloud outline.
    float shade = Noise2(x / 20.0f, y / 20.0f, seed + 1);
    RGBA col = Mix(b, a, Smoothstep(0.3f, 0.8f, shade) * (1.0f - v * 0.4f));
    return col.WithAlpha(alpha);
  });
  return MakeSprite("clouds", c);
}

eng::SpritePtr MapBackdrop(int planet) {
  constexpr int Wd = 282, Ht = 609;
  RGBA t = Theme(planet);
  Canvas c(Wd, Ht);
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float v = y / float(Ht);
    RGBA col = Mix(Mix(Shade(t, -0.75f), pal::kNightBlue, 0.3f), pal::kInk, v * 0.8f);
    float dx = (x - Wd * 0.5f) / Wd, dy = (y - Ht * 0.45f) / Wd;
    float l = std::exp(-(dx * dx + dy * dy) * 2.0f) * 0.3f;
    col.r += t.r * l, col.g += t.g * l, col.b += t.b * l;
    return col;
  });
  // Nebula and stars blend over what is there, so the sky has to be painted before them.
  DrawNebula(c, 0, 0, float(Wd), float(Ht), Shade(t, -0.1f), Mix(t, pal::kMana, 0.5f), 8000u + uint32_t(planet), 0.4f, 60);
  c.Starfield(8100u + uint64_t(planet), 200, 1.4f, RGBA{1, 1, 1}, 0.8f);
  return MakeSprite("map", c);
}

}  // namespace

void BuildBackground(int planet, Sink& res) {
  // Copies the sprite record only; the copy shares its pixels with the original.
  auto add = [&](const std::string& path, eng::SpritePtr s) {
    // Named after the path's last part, the way an imported file would be.
    auto named = std::make_shared<eng::Sprite>(*s);
    // For a path without a slash, rfind gives npos, and npos + 1 is 0, so the whole path becomes
    // the name.
    named->name = path.substr(path.rfind('/') + 1);
    res.AddSprite(path, std::move(named));
  };
  add(CombatBackgroundPath(planet, 0), Gradient(planet));
  add(CombatBackgroundPath(planet, 1), StarLayer(300u + uint64_t(planet), Theme(planet)));
  add(CombatBackgroundPath(planet, 2), ConstellationLayer(planet, 0));
  add(CombatBackgroundPath(planet, 3), ConstellationLayer(planet, 1));
  // Slots 4 and 5 are the front clouds, top then bottom, and 6 and 7 the back ones in the same
  // order.
  add(CombatBackgroundPath(planet, 4), CloudLayer(planet, true, true));
  add(CombatBackgroundPath(planet, 5), CloudLayer(planet, true, false));
  add(CombatBackgroundPath(planet, 6), CloudLayer(planet, false, true));
  add(CombatBackgroundPath(planet, 7), CloudLayer(planet, false, false));
  add(MapBackgroundPath(planet), MapBackdrop(planet));
}

}  // namespace ember::procgen::detail
