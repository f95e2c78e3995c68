// Title layers, the logo, interface pictures and battle effects.
#include <cmath>

#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

constexpr float kPi = 3.14159265f;

// --- Title ---------------------------------------------------------------------

// Stars joined into figures: a few chains of nearby points.
void Constellations(Canvas& c, uint64_t seed, int figures, RGBA line, RGBA star) {
  // All the randomness comes from this one seeded generator, so a seed fixes the whole picture.
  // Adding, removing or reordering a draw anywhere in the loop changes every figure that follows
  // it.
  Rng rng(seed);
  float W = float(c.width()), H = float(c.height());
  for (int f = 0; f < figures; ++f) {
    Vec2 centre{rng.Range(W * 0.12f, W * 0.88f), rng.Range(H * 0.06f, H * 0.94f)};
    int n = rng.Int(4, 8);
    std::vector<Vec2> pts;
    Vec2 p = centre;
    float heading = rng.Range(0, 2 * kPi);
    for (int i = 0; i < n; ++i) {
      pts.push_back(p);
      // The heading drifts by at most 1.3 radians, about 74 degrees, per step, so the chain
      // wanders instead of doubling straight back on itself.
      heading += rng.Range(-1.3f, 1.3f);
      // Both axes take their step from the width. On a canvas 375 wide that is about 19 to 41
      // pixels in any direction, however tall the canvas is.
      float step = rng.Range(W * 0.05f, W * 0.11f);
      // The 8 pixel margin keeps the star discs, at most 3.2 in radius, whole at the canvas edge.
      p = {std::clamp(p.x + std::cos(heading) * step, 8.0f, W - 8), std::clamp(p.y + std::sin(heading) * step, 8.0f, H - 8)};
    }
    c.Polyline(pts, 1.6f, Paint(line));
    // A branch from the middle makes the figure less like a chain.
    if (n > 4) {
      // With n = 7 the branch leaves from point 3. Its end is pushed after the polyline has been
      // drawn, so it gets a star below without being joined to the last point of the chain.
      Vec2 b = pts[size_t(n / 2)];
      Vec2 e{b.x + rng.Range(-W * 0.08f, W * 0.08f), b.y + rng.Range(-W * 0.08f, W * 0.08f)};
      c.Line(b, e, 1.6f, Paint(line));
      pts.push_back(e);
    }
    for (Vec2 q : pts) {
      float s = rng.Range(1.6f, 3.2f);
      c.Glow(q, s * 4, star, 0.35f);
      c.Circle(q, s, Paint(star));
    }
  }
}

// Draws only lines and stars with no backdrop, so the sprite can lie over another sky layer. The
// seed alone tells one such layer from another; the sprite name is the same for each.
eng::SpritePtr TitleConst(uint64_t seed) {
  Canvas c(375, 812);
  Constellations(c, seed, 6, RGBA{0.7f, 0.85f, 1.0f, 0.45f}, RGBA{0.9f, 0.95f, 1.0f});
  return MakeSprite("TitleConst", c);
}

eng::SpritePtr TitleBack() {
  // The far sky: a violet and ember nebula over deep blue; soft, so small.
  Canvas c(282, 609);
  // This gradient covers the whole canvas and has to come first, as the nebulae, the glow and
  // finally the stars are laid over it. The size is about three quarters of the 375 by 812 used
  // for the constellations, which keeps the same proportions.
  c.ShadeBox(0, 0, 282, 609, [&](float, float y) { return Mix(Hex(0x0a1030), Hex(0x05060f), y / 609.0f); });
  DrawNebula(c, 0, 0, 282, 609, Hex(0x5a2a8a), Hex(0x2a5aa0), 11, 0.6f, 80);
  DrawNebula(c, 0, 200, 282, 409, Hex(0xa0401a), Hex(0x6a1a4a), 12, 0.45f, 55);
  c.Glow({200, 180}, 120, Hex(0xff7a3a), 0.18f);
  c.Starfield(5, 220, 1.3f, RGBA{1, 1, 1}, 0.8f);
  return MakeSprite("TitleBack", c);
}

eng::SpritePtr TitleMid() {
  // A great ember-lit world rising from the bottom of the screen.
  constexpr int S = 512;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  float r = 200;
  c.Glow(m, r * 1.25f, Hex(0xff8a3d), 0.35f);
  // The box runs from 55 to 458, slightly wider than the disc's 56 to 456, so the softened edge
  // pixels are not cut off.
  c.ShadeBox(int(m.x - r - 1), int(m.y - r - 1), int(m.x + r + 2), int(m.y + r + 2), [&](float x, float y) {
    // Rescales the pixel so the disc has radius 1. With nz below, (nx, ny, nz) is then the point
    // on a unit sphere facing the viewer, and also its surface normal.
    float nx = (x - m.x) / r, ny = (y - m.y) / r;
    float d2 = nx * nx + ny * ny;
    // The distance to the edge in pixels, plus a half, serves as coverage: a pixel centred on the
    // edge gets 0.5, and one half a pixel further in gets 1.
    float cov = std::clamp((1.0f - std::sqrt(d2)) * r + 0.5f, 0.0f, 1.0f);
    if (cov <= 0) return RGBA{0, 0, 0, 0};
    // Edge pixels just outside the circle still have some coverage while d2 is above 1. The max
    // stops the square root from turning negative input into NaN there.
    float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
    // The divisor falls from 1 at the centre to 0.5 at the rim, so the pattern is squeezed
    // sideways towards the edge and the flat noise looks wrapped round a ball.
    float n = Fbm(nx * 2.5f / (0.5f + nz * 0.5f), ny * 2.5f, 3, 321);
    // The same noise value colours the rock and places the cracks. The crack mask below peaks at n
    // = 0.5 and is gone by 0.48 and 0.52, so thin veins follow the line where the noise crosses
    // one half.
    RGBA rock = Mix(Hex(0x1a1020), Hex(0x3a2a40), n);
    // Cracks of glowing ember.
    float crack = Smoothstep(0.48f, 0.5f, n) * Smoothstep(0.52f, 0.5f, n);
    // Light comes mostly from above, a little from the left and from the viewer; y grows
    // downwards, hence the minus sign. At the centre the sum is 0.4, which gives a light of about
    // 0.65.
    float light = Smoothstep(-0.2f, 0.8f, -nx * 0.3f - ny * 0.8f + nz * 0.4f);
    // Unlit rock keeps a quarter of its colour. The ember is mixed in after the lighting, so the
    // cracks glow on the dark side too.
    RGBA col = Mix(rock * (0.25f + 0.75f * light), pal::kEmber, crack * 0.9f);
    // The cube keeps this near zero over most of the face and raises it to 1 at the edge.
    // Multiplied by up to 1.3 it can pass 1, so the mix below caps it.
    float rim = std::pow(1 - nz, 3.0f) * (0.3f + light);
    col = Mix(col, Hex(0xffb070), std::min(1.0f, rim));
    return col.WithAlpha(cov);
  });
  return MakeSprite("TitleMid", c);
}

eng::SpritePtr TitleFront() {
  // Drifting asteroids in the foreground, dark against the sky with warm rims.
  constexpr int Wd = 563, Ht = 420;
  Canvas c(Wd, Ht);
  Rng rng(77);
  for (int i = 0; i < 9; ++i) {
    Vec2 m{rng.Range(20, Wd - 20.0f), rng.Range(40, Ht - 40.0f)};
    // The first two rocks are enlarged, reaching a radius of up to 73.6 instead of 46. They are
    // drawn first, so the smaller ones lie over them.
    float r = rng.Range(10, 46) * (i < 2 ? 1.6f : 1.0f);
    std::vector<Vec2> pts;
    for (int k = 0; k < 11; ++k) {
      // The angle only ever increases, so however uneven the radii are, the outline never crosses
      // itself.
      float a = float(k) / 11.0f * 2 * kPi;
      float rr = r * rng.Range(0.72f, 1.05f);
      pts.push_back({m.x + std::cos(a) * rr, m.y + std::sin(a) * rr * 0.8f});
    }
    c.Polygon(pts, Paint::Linear({m.x - r, m.y - r}, {m.x + r, m.y + r}, Hex(0x6a4a50), Hex(0x120c18)));
    // The warm light reuses the same outline. Atop colours what is already painted without adding
    // coverage, so the second pass does not harden the rock's soft edge.
    c.Polygon(pts, Paint::Radial({m.x - r * 0.7f, m.y - r * 0.7f}, r * 1.2f, Hex(0xffa060, 0.55f), Hex(0xff6020, 0.0f)), Blend::Atop);
  }
  return MakeSprite("TitleFront", c);
}

eng::SpritePtr Logo() {
  constexpr int Wd = 960, Ht = 240;
  Canvas c(Wd, Ht);
  Vec2 m{Wd * 0.5f, Ht * 0.5f};
  TextStyle st;
  st.size = 120;
  st.stroke = 24;
  st.tracking = 0.2f;
  float tw = TextWidth("EMBERLODE", st);
  // Leaves 30 pixels free on each side. Size and stroke shrink by the same factor so the letters
  // keep their weight: a measured width of 1000 gives k = 0.9, size 108 and stroke 21.6.
  if (tw > Wd - 60) {
    float k = float(Wd - 60) / tw;
    st.size *= k, st.stroke *= k;
  }
  // The gradient ends follow the letter height, so this must be built after the shrink above.
  Paint gold = Paint::Linear3({0, m.y - st.size / 2}, {0, m.y + st.size / 2}, pal::kGoldPale, pal::kGold, pal::kEmber, 0.55f);
  DrawLabel(c, "EMBERLODE", m, st, gold, Hex(0x2a0e08), 7, Hex(0xff6a2a, 0.75f), 16);
  TextStyle hi = st;
  // A thinner copy of the letters, nudged upwards, makes the shine. At full size its stroke is 7.2
  // and the shift about 2.9 pixels, and its white fades out by the middle of the letters.
  hi.stroke = st.stroke * 0.3f;
  DrawText(c, "EMBERLODE", {m.x, m.y - st.stroke * 0.12f}, hi,
           Paint::Linear({0, m.y - st.size / 2}, {0, m.y}, RGBA{1, 1, 1, 0.7f}, RGBA{1, 1, 1, 0}));
  // Sparks rising off the letters.
  Rng rng(4);
  // The lower limit for the sparks follows the text size. At size 120 they stay between y = 10 and
  // 84, around the upper part of the letters.
  for (int i = 0; i < 26; ++i)
    c.Glow({rng.Range(60, Wd - 60.0f), rng.Range(10, m.y - st.size * 0.3f)}, rng.Range(1.5f, 4.0f), Hex(0xffc070), 0.9f);
  c.Sparkle({m.x + tw * 0.42f, m.y - st.size * 0.52f}, 34, pal::kGoldPale, 1.0f, 0.2f);
  return MakeSprite("Logo", c);
}

eng::SpritePtr Nebula() {
  constexpr int Wd = 512, Ht = 256;
  Canvas c(Wd, Ht);
  DrawNebula(c, 0, 0, Wd, Ht, Hex(0x7a4aff), Hex(0xff5a9a), 55, 0.75f, 70);
  c.Glow({Wd * 0.5f, Ht * 0.5f}, 140, Hex(0x8a6aff), 0.25f);
  // Fade to nothing towards the edges so it never shows a border.
  c.MaskAlpha([&](float x, float y) {
    // u and v run from -1 to 1 across the canvas, so the fade is an ellipse that fits it. The mask
    // is full up to 0.45 and zero from 1 outwards, which covers the middle of each side as well as
    // the corners.
    float u = (x / Wd - 0.5f) * 2, v = (y / Ht - 0.5f) * 2;
    return Smoothstep(1.0f, 0.45f, std::sqrt(u * u + v * v));
  });
  return MakeSprite("Nebula", c);
}

// --- Battle effects -----------------------------------------------------------------

eng::SpritePtr Orb(RGBA core, RGBA edge, const std::string& name, bool socket) {
  constexpr int S = 96;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // An empty socket uses neither core nor edge, so callers may pass default colours. It shares the
  // canvas size and centre with the full orb, so the two line up when swapped.
  if (socket) {
    c.Circle(m, 40, Paint::Radial(m, 40, Hex(0x0a0f24), Hex(0x1a2446)));
    c.Ring(m, 40, 4, Paint::Linear({0, 8}, {0, 88}, Hex(0x6a7ab0), Hex(0x1a2040)));
    c.Circle({m.x, m.y + 6}, 28, Paint(RGBA{0, 0, 0}).Alpha(0.35f));
    return MakeSprite(name, c);
  }
  c.Glow(m, 46, edge, 0.5f);
  // The gradient starts up and to the left of the centre. From there the far rim is about 54 away,
  // so with a radius of 52 the edge colour is reached just before the lower right rim.
  c.Circle(m, 38, Paint::Radial({m.x - 10, m.y - 12}, 52, core, edge));
  c.Ring(m, 38, 2.5f, Paint(Shade(core, 0.4f)).Alpha(0.8f));
  // Swirl inside and a glossy highlight.
  for (int i = 0; i < 30; ++i) {
    // The dots spiral out from radius 6 towards 28 through a little under 5 radians, less than a
    // full turn, fading as they go.
    float t = float(i) / 30.0f, a = t * 5.0f;
    c.Glow({m.x + std::cos(a) * (6 + t * 22), m.y + std::sin(a) * (6 + t * 22) * 0.8f}, 4, RGBA{1, 1, 1}, 0.25f * (1 - t));
  }
  c.Ellipse({m.x - 11, m.y - 17}, 14, 8, Paint(RGBA{1, 1, 1}).Alpha(0.55f));
  c.Circle({m.x + 13, m.y + 14}, 3, Paint(RGBA{1, 1, 1}).Alpha(0.4f));
  return MakeSprite(name, c);
}

eng::SpritePtr AttackBall(RGBA core, RGBA glow, const std::string& name) {
  constexpr int S = 96;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // Painted from the widest and most coloured layer inwards, so the white centre of the disc and
  // the sparkle stay on top.
  c.Glow(m, 48, glow, 0.9f);
  c.Glow(m, 26, core, 1.0f);
  c.Circle(m, 16, Paint::Radial(m, 16, RGBA{1, 1, 1}, core));
  c.Sparkle(m, 44, RGBA{1, 1, 1}, 0.7f, 0.4f);
  return MakeSprite(name, c);
}

eng::SpritePtr Banner(const std::string& text, bool fromLeft) {
  constexpr int Wd = 640, Ht = 170;
  Canvas c(Wd, Ht);
  float m = Ht * 0.5f;
  // A slanted band that fades away towards the side it slides in from.
  std::vector<Vec2> band = {{20, m - 50}, {Wd - 20.0f, m - 62}, {Wd - 44.0f, m + 54}, {44, m + 66}};
  // The colours are fixed to the ends of the canvas, so swapping the two stops turns the fade
  // round. With fromLeft the band is clear at the left and nearly solid at the right.
  Paint fade = fromLeft ? Paint::Linear({0, 0}, {float(Wd), 0}, Hex(0x6a1a08, 0.0f), Hex(0xd8501a, 0.95f))
                        : Paint::Linear({0, 0}, {float(Wd), 0}, Hex(0xd8501a, 0.95f), Hex(0x6a1a08, 0.0f));
  c.Polygon(band, fade);
  // These two lines retrace the long edges of the band, so their end points must change together
  // with its corners.
  c.Line({20, m - 50}, {Wd - 20.0f, m - 62}, 4, Paint(pal::kGoldPale).Alpha(0.8f));
  c.Line({44, m + 66}, {Wd - 44.0f, m + 54}, 4, Paint(pal::kGoldPale).Alpha(0.8f));
  TextStyle st;
  st.size = 96;
  st.stroke = 19;
  st.tracking = 0.18f;
  // The upper edge of the band climbs 12 pixels over 600, a slope of 0.02, so this tilt keeps the
  // words parallel to it.
  st.angle = -0.02f;
  Paint gold = Paint::Linear({0, m - 48}, {0, m + 48}, RGBA{1, 1, 1}, pal::kGold);
  DrawLabel(c, text, {Wd * 0.5f, m + 2}, st, gold, Hex(0x2a0800), 6, Hex(0xffa040), 14);
  return MakeSprite(text, c);
}

eng::SpritePtr Burst() {
  constexpr int S = 320;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  c.Glow(m, 150, Hex(0xffb040), 0.6f);
  Rng rng(31);
  for (int i = 0; i < 20; ++i) {
    // The rays are about 0.31 radians apart. Even when two neighbours lean towards each other by
    // 0.05 each, 0.21 remains, more than the 0.18 that a ray's base spans, so the bases never
    // overlap.
    float a = float(i) / 20.0f * 2 * kPi + rng.Range(-0.05f, 0.05f);
    float len = rng.Range(110, 155);
    Vec2 tip{m.x + std::cos(a) * len, m.y + std::sin(a) * len};
    Vec2 l{m.x + std::cos(a + 0.09f) * 40, m.y + std::sin(a + 0.09f) * 40};
    Vec2 r{m.x + std::cos(a - 0.09f) * 40, m.y + std::sin(a - 0.09f) * 40};
    c.Polygon({l, tip, r}, Paint::Linear(m, tip, Hex(0xfff0c0, 0.95f), Hex(0xff7020, 0.0f)), Blend::Add);
  }
  // Drawn after the rays, whose bases start 40 pixels out, so that it covers the gap in the
  // middle.
  c.Glow(m, 60, RGBA{1, 1, 1}, 1.0f);
  c.Sparkle(m, 150, RGBA{1, 1, 1}, 0.9f);
  return MakeSprite("Burst", c);
}

// All shapes are plain white and differ only in alpha, which leaves the colour open. The kind must
// be from 0 to 5, because it also indexes the name table at the end.
eng::SpritePtr ParticleTexture(int kind) {
  constexpr int S = 64;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  RGBA w{1, 1, 1};
  switch (kind) {
    case 0:  // spark
      c.Glow(m, 30, w, 0.5f);
      c.Glow(m, 9, w, 1.0f);
      break;
    case 1:  // glow
      c.Glow(m, 40, w, 1.0f, Blend::Over);
      break;
    case 2:  // star
      c.Sparkle(m, 30, w, 1.0f);
      c.Glow(m, 6, w, 1.0f);
      break;
    case 3:  // ring
      c.Ring(m, 24, 4, Paint(w), Blend::Over, 2.0f);
      c.Ring(m, 24, 10, Paint(w).Alpha(0.25f), Blend::Over, 5.0f);
      break;
    case 4: {  // smoke
      c.ShadeBox(0, 0, S, S, [&](float x, float y) {
        // Dividing by 30 rather than the half size of 32 makes the smoke reach zero just inside
        // the tile, so no square edge shows. At the centre, noise of 0.5 gives an alpha of 0.9 *
        // 0.8 = 0.72.
        float dx = (x - m.x) / 30, dy = (y - m.y) / 30;
        float r = std::sqrt(dx * dx + dy * dy);
        float n = Fbm(x / 14, y / 14, 3, 808);
        return RGBA{1, 1, 1, std::clamp((1 - r) * (0.4f + n), 0.0f, 1.0f) * 0.8f};
      });
      break;
    }
    default:  // ember: a short streak
      // The streak grows from clear at y = 14 to solid at y = 50, and the glow near its lower end
      // forms the head.
      c.Line({m.x, m.y - 18}, {m.x, m.y + 18}, 8, Paint::Linear({0, m.y - 18}, {0, m.y + 18}, w.WithAlpha(0), w), Blend::Over, 3);
      c.Glow({m.x, m.y + 14}, 10, w, 1.0f);
      break;
  }
  // The order must follow the case numbers above.
  static const char* names[] = {"Spark", "Glow", "Star", "Ring", "Smoke", "Ember"};
  return MakeSprite(names[kind], c);
}

// --- Interface ---------------------------------------------------------------------

eng::SpritePtr Pill(RGBA top, RGBA bottom, const std::string& name) {
  constexpr int Wd = 240, Ht = 96;
  Canvas c(Wd, Ht);
  // The layers build up from the back: an ink shadow that shows below, the gold rim, the coloured
  // body and the gloss. The body is inset by 5 and its corner radius drops from 40 to 35, which
  // keeps the rim even round the corners.
  c.RoundRect(2, 4, Wd - 4.0f, Ht - 4.0f, 40, Paint(pal::kInk).Alpha(0.8f));
  c.RoundRect(2, 2, Wd - 4.0f, Ht - 6.0f, 40, Paint::Linear({0, 2}, {0, Ht - 4.0f}, pal::kGoldPale, pal::kGoldDeep));
  c.RoundRect(7, 7, Wd - 14.0f, Ht - 16.0f, 35, Paint::Linear({0, 7}, {0, Ht - 9.0f}, top, bottom));
  c.RoundRect(14, 10, Wd - 28.0f, (Ht - 16.0f) * 0.42f, 26, Paint::Linear({0, 10}, {0, 44}, RGBA{1, 1, 1, 0.35f}, RGBA{1, 1, 1, 0.05f}));
  // The corner curves end 42 pixels in, so borders of 44 keep them out of the part that stretches.
  return MakeSlicedSprite(name, c, 44, 44, 44, 44);
}

eng::SpritePtr RoundButton() {
  constexpr int S = 128;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // The shadow sits 3 lower than the button and ends at y = 127, just inside the canvas.
  c.Circle({m.x, m.y + 3}, 60, Paint(pal::kInk).Alpha(0.8f));
  c.Circle(m, 60, Paint::Linear({0, 4}, {0, 124}, pal::kGoldPale, pal::kGoldDeep));
  c.Circle(m, 53, Paint::Linear({0, 11}, {0, 117}, Hex(0x2a3a7a), Hex(0x0c1236)));
  c.Ellipse({m.x, m.y - 24}, 36, 18, Paint(RGBA{1, 1, 1}).Alpha(0.14f));
  return MakeSprite("ButtonRound", c);
}

eng::SpritePtr Panel(bool header) {
  constexpr int S = 192;
  Canvas c(S, S);
  c.RoundRect(0, 2, S, S - 2.0f, 28, Paint(RGBA{0, 0, 0, 0.5f}));
  c.RoundRect(2, 2, S - 4.0f, S - 4.0f, 26, Paint::Linear({0, 0}, {0, float(S)}, Hex(0x18224a, 0.96f), Hex(0x0a0e22, 0.96f)));
  // The header strip goes on after the body but before the outlines, so the gold border runs over
  // it unbroken.
  if (header) {
    c.RoundRect(2, 2, S - 4.0f, 56, 26, Paint::Linear({0, 2}, {0, 58}, Hex(0x3a4a9a), Hex(0x1a2456)));
    c.Line({12, 58}, {S - 12.0f, 58}, 2, Paint(pal::kGold).Alpha(0.8f));
  }
  c.RoundRectStroke(4, 4, S - 8.0f, S - 8.0f, 24, 2.5f, Paint::Linear({0, 0}, {0, float(S)}, pal::kGoldPale, pal::kGoldDeep));
  c.RoundRectStroke(10, 10, S - 20.0f, S - 20.0f, 19, 1.0f, Paint(Hex(0x8aa0ff)).Alpha(0.35f));
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks the side and the high bit picks top or bottom, so 0 to 3 visit all
    // four corners.
    Vec2 q{i % 2 ? S - 14.0f : 14.0f, i / 2 ? S - 14.0f : 14.0f};
    c.Polygon(StarShape(q, 6, 2, 4), Paint(pal::kGold));
  }
  // The strip and its gold line end at about y = 59, so the header variant needs the larger border
  // of 72 to keep them from stretching. The corner stars end 20 pixels in, well within 48.
  return MakeSlicedSprite(header ? "PanelHeader" : "Panel", c, 48, 48, 48, header ? 72 : 48);
}

eng::SpritePtr StatBox() {
  constexpr int Wd = 192, Ht = 128;
  Canvas c(Wd, Ht);
  c.RoundRect(2, 2, Wd - 4.0f, Ht - 4.0f, 18, Paint::Linear({0, 0}, {0, float(Ht)}, Hex(0x101a3e, 0.94f), Hex(0x070a1c, 0.94f)));
  c.RoundRectStroke(3, 3, Wd - 6.0f, Ht - 6.0f, 17, 2, Paint(Hex(0x7fb8ff)).Alpha(0.8f));
  // Centred on the top edge, so only the lower half of the glow shows. It spreads beyond the 36
  // pixel borders and therefore stretches along with the box.
  c.Glow({Wd * 0.5f, 0}, 70, Hex(0x7fb8ff), 0.2f);
  return MakeSlicedSprite("StatBox", c, 36, 36, 36, 36);
}

eng::SpritePtr BarFrame() {
  constexpr int Wd = 256, Ht = 48;
  Canvas c(Wd, Ht);
  c.RoundRect(1, 1, Wd - 2.0f, Ht - 2.0f, 22, Paint::Linear({0, 0}, {0, float(Ht)}, pal::kGoldPale, pal::kGoldDeep));
  // An inset of 4 with the radius cut from 22 to 18 leaves a gold rim of even width.
  c.RoundRect(5, 5, Wd - 10.0f, Ht - 10.0f, 18, Paint(Hex(0x080a16)));
  return MakeSlicedSprite("BarFrame", c, 26, 24, 26, 24);
}

eng::SpritePtr BarFill(RGBA top, RGBA bottom, const std::string& name) {
  constexpr int Wd = 256, Ht = 40;
  Canvas c(Wd, Ht);
  c.RoundRect(0, 0, Wd, Ht, 18, Paint::Linear({0, 0}, {0, float(Ht)}, top, bottom));
  // The highlight is inset by 8 at both ends to stay clear of the rounded corners.
  c.RoundRect(8, 4, Wd - 16.0f, 12, 6, Paint(RGBA{1, 1, 1}).Alpha(0.3f));
  return MakeSprite(name, c);
}

eng::SpritePtr PortraitFrame() {
  constexpr int S = 320;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // The ink ring is 6 wider than the gold one on the same radius, leaving an outline of 3 on
  // either side. The thin rings at 139 and 153 trace the two edges of the gold, 146 less and plus
  // 7.
  c.Ring(m, 146, 20, Paint(pal::kInk).Alpha(0.9f));
  c.Ring(m, 146, 14, Paint::Linear({0, 10}, {0, 310}, pal::kGoldPale, pal::kGoldDeep));
  c.Ring(m, 139, 2, Paint(Hex(0x4a2a08)));
  c.Ring(m, 153, 2, Paint(pal::kGoldPale).Alpha(0.7f));
  for (int i = 0; i < 4; ++i) {
    // Starts at the top, since y points down, and moves on by a quarter turn each time.
    float a = float(i) * kPi * 0.5f - kPi * 0.5f;
    Vec2 q{m.x + std::cos(a) * 146, m.y + std::sin(a) * 146};
    c.Polygon({{q.x, q.y - 16}, {q.x + 12, q.y}, {q.x, q.y + 16}, {q.x - 12, q.y}}, Paint(pal::kInk));
    c.Polygon({{q.x, q.y - 12}, {q.x + 9, q.y}, {q.x, q.y + 12}, {q.x - 9, q.y}},
              Paint::Linear({q.x, q.y - 12}, {q.x, q.y + 12}, Hex(0x9fe0ff), Hex(0x2a60c0)));
  }
  return MakeSprite("PortraitFrame", c);
}

void Gear(Canvas& c, Vec2 m, float r, const Paint& p) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 48; ++i) {
    float a = float(i) / 48.0f * 2 * kPi;
    // Three points out, then three points in: 0 to 2 lie on r, 3 to 5 on 0.78 of it. The 48 points
    // therefore make eight teeth, and the count must stay a multiple of 6 for the outline to close
    // evenly.
    float rr = (i / 3) % 2 == 0 ? r : r * 0.78f;
    pts.push_back({m.x + std::cos(a) * rr, m.y + std::sin(a) * rr});
  }
  c.Polygon(pts, p);
}

eng::SpritePtr Icon(int kind) {
  constexpr int S = 96;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  Paint ink(pal::kInk);
  // Indexed by kind, which must be from 0 to 8. The order has to match both the cases below and
  // the key list in RegisterInterface.
  static const char* names[] = {"IconArrow", "IconHeart", "IconSword", "IconShield", "IconMana",
                                "IconSettings", "IconClose", "IconStar", "IconTipJar"};
  switch (kind) {
    case 0: {  // arrow to the right
      std::vector<Vec2> a = {{14, 38}, {52, 38}, {52, 22}, {84, 48}, {52, 74}, {52, 58}, {14, 58}};
      c.Polygon(a, ink, Blend::Over, 4.0f);
      c.Polygon(a, Paint::Linear({0, 22}, {0, 74}, pal::kGoldPale, pal::kGold));
      break;
    }
    case 1:
      c.Polygon(HeartShape(m, 86), ink, Blend::Over, 3.0f);
      c.Polygon(HeartShape(m, 78), Paint::Radial({m.x - 12, m.y - 14}, 60, Hex(0xff8a9a), Hex(0xc8102e)));
      c.Ellipse({m.x - 16, m.y - 14}, 10, 6, Paint(RGBA{1, 1, 1}).Alpha(0.5f));
      break;
    case 2: {  // sword, blade up-right
      // Blade and grip both lie on the line x + y = 96, and the guard crosses it at right angles
      // at (24, 72). Move the parts together or the sword comes apart.
      Vec2 a{24, 72}, b{76, 20};
      c.Line(a, b, 16, ink);
      c.Line({30, 66}, b, 10, Paint::Linear({30, 66}, b, Hex(0xc8d0e0), RGBA{1, 1, 1}));
      c.Line({14, 62}, {34, 82}, 12, ink);
      c.Line({16, 64}, {32, 80}, 7, Paint(pal::kGold));
      c.Line({12, 84}, {22, 74}, 9, Paint(Hex(0x6a3a1a)));
      break;
    }
    case 3:
      c.Polygon(ShieldShape(m, 76, 84), ink, Blend::Over, 3.0f);
      c.Polygon(ShieldShape(m, 66, 74), Paint::Linear({0, 12}, {0, 86}, Hex(0x9fc8ff), Hex(0x2a4ab0)));
      c.Polygon(ShieldShape({m.x, m.y - 2}, 36, 42), Paint(RGBA{1, 1, 1}).Alpha(0.25f));
      break;
    case 4: {  // mana drop
      std::vector<Vec2> d;
      for (int i = 0; i <= 24; ++i) {
        // Sweeps from -36 to 216 degrees, through the bottom because y points down. The gap left
        // at the top is closed by the single point added after the loop, which forms the tip at
        // (48, 10).
        float a = kPi * (-0.2f + 1.4f * float(i) / 24.0f);
        d.push_back({m.x + std::cos(a) * 26, m.y + 12 + std::sin(a) * 26});
      }
      d.push_back({m.x, m.y - 38});
      c.Polygon(d, ink, Blend::Over, 4.0f);
      c.Polygon(d, Paint::Radial({m.x - 8, m.y}, 44, Hex(0x9fe4ff), Hex(0x1a4fb0)));
      c.Ellipse({m.x - 9, m.y + 4}, 6, 10, Paint(RGBA{1, 1, 1}).Alpha(0.5f));
      break;
    }
    case 5:
      Gear(c, m, 40, ink);
      Gear(c, m, 35, Paint::Linear({0, 10}, {0, 86}, Hex(0xe8ecff), Hex(0x8a94c0)));
      c.Circle(m, 13, ink);
      break;
    case 6:
      // Both ink strokes come before both white ones; otherwise the second outline would cut
      // across the first white bar where they meet.
      c.Line({26, 26}, {70, 70}, 18, ink);
      c.Line({70, 26}, {26, 70}, 18, ink);
      c.Line({26, 26}, {70, 70}, 11, Paint(RGBA{1, 1, 1}));
      c.Line({70, 26}, {26, 70}, 11, Paint(RGBA{1, 1, 1}));
      break;
    case 7:
      c.Polygon(StarShape(m, 42, 18, 5), ink, Blend::Over, 3.0f);
      c.Polygon(StarShape(m, 36, 15, 5), Paint::Linear({0, 12}, {0, 84}, pal::kGoldPale, pal::kGold));
      break;
    default: {  // tip jar: a jar with a heart
      c.RoundRect(20, 26, 56, 60, 16, ink);
      c.RoundRect(24, 30, 48, 52, 13, Paint::Linear({24, 0}, {72, 0}, Hex(0xbfe8ff, 0.9f), Hex(0x6aa8d8, 0.9f)));
      c.RoundRect(26, 14, 44, 16, 5, ink);
      c.RoundRect(29, 17, 38, 10, 3, Paint(pal::kGold));
      c.Polygon(HeartShape({m.x, m.y + 10}, 34), Paint(Hex(0xff4d6a)));
      c.Line({32, 36}, {32, 70}, 4, Paint(RGBA{1, 1, 1}).Alpha(0.5f));
      break;
    }
  }
  return MakeSprite(names[kind], c);
}

eng::SpritePtr SwitchButton(bool toSkills) {
  constexpr int S = 160;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  RGBA glow = toSkills ? Hex(0xb06cff) : Hex(0x3f8cff);
  c.Glow(m, 76, glow, 0.5f);
  c.Circle(m, 64, Paint(pal::kInk));
  c.Circle(m, 60, Paint::Linear({0, 20}, {0, 140}, pal::kGoldPale, pal::kGoldDeep));
  c.Circle(m, 53, Paint::Radial({m.x, m.y - 20}, 80, Shade(glow, -0.3f), Shade(glow, -0.8f)));
  if (toSkills) {
    // The left card is drawn first so that the right one overlaps it. The star or number that
    // follows uses the right card's centre and its tilt of 0.2, so these values must change
    // together.
    MiniCard(c, {m.x - 12, m.y + 4}, 62, -0.25f, Hex(0x6a3aa8), pal::kGold);
    MiniCard(c, {m.x + 12, m.y - 2}, 62, 0.2f, Hex(0x8a4ad8), pal::kGold);
    c.Polygon(StarShape({m.x + 12, m.y - 2}, 14, 6, 4, 0.2f), Paint(pal::kGoldPale));
  } else {
    MiniCard(c, {m.x - 12, m.y + 4}, 62, -0.25f, Hex(0x2a6ad8), pal::kGold);
    MiniCard(c, {m.x + 12, m.y - 2}, 62, 0.2f, Hex(0x3a8aff), pal::kGold);
    TextStyle st;
    st.size = 22, st.stroke = 5, st.angle = 0.2f;
    DrawLabel(c, "7", {m.x + 12, m.y - 2}, st, Paint(RGBA{1, 1, 1}), pal::kInk, 2);
  }
  return MakeSprite(toSkills ? "SwitchToSkills" : "SwitchToCards", c);
}

eng::SpritePtr Vignette() {
  constexpr int Wd = 141, Ht = 305;
  Canvas c(Wd, Ht);
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float u = (x / Wd - 0.5f) * 2, v = (y / Ht - 0.5f) * 2;
    // The weights darken the sides more than the top and bottom: alpha is about 0.51 at the middle
    // of a side, 0.21 at the middle of the top and 0.85 in the corners. Within r = 0.55 the
    // picture stays clear.
    float r = std::sqrt(u * u * 0.9f + v * v * 0.6f);
    return RGBA{0, 0, 0.02f, Smoothstep(0.55f, 1.25f, r) * 0.85f};
  });
  return MakeSprite("Vignette", c);
}

}  // namespace

// Each picture is painted during the call and handed to the sink under its key. The key is
// separate from the sprite's own name, which is why the two constellation layers can share one.
void RegisterTitle(Sink& res) {
  res.AddSprite(kTitleBack, TitleBack());
  res.AddSprite(kTitleMid, TitleMid());
  res.AddSprite(kTitleFront, TitleFront());
  res.AddSprite(kTitleConst1, TitleConst(101));
  res.AddSprite(kTitleConst2, TitleConst(202));
  res.AddSprite(kLogo, Logo());
  res.AddSprite(kNebula, Nebula());
}

void RegisterEffects(Sink& res) {
  res.AddSprite(kManaOrb, Orb(Hex(0x9fe8ff), Hex(0x1a4fd0), "ManaOrb", false));
  res.AddSprite(kManaOrbEmpty, Orb({}, {}, "ManaOrbEmpty", true));
  res.AddSprite(kAttackBallBlue, AttackBall(Hex(0x4fb0ff), Hex(0x2a5aff), "AttackBallBlue"));
  res.AddSprite(kAttackBallRed, AttackBall(Hex(0xff5a4a), Hex(0xff2a1a), "AttackBallRed"));
  res.AddSprite(kVoidOutLeft, Banner("VOID", true));
  res.AddSprite(kVoidOutRight, Banner("OUT!", false));
  res.AddSprite(kVoidOutCentre, Burst());
  // Position i here is the kind passed to ParticleTexture, so the keys must stay in the order of
  // its cases and the loop count must match.
  const std::string* names[] = {&kParticleSpark, &kParticleGlow, &kParticleStar, &kParticleRing, &kParticleSmoke, &kParticleEmber};
  for (int i = 0; i < 6; ++i) res.AddSprite(*names[i], ParticleTexture(i));
}

void RegisterInterface(Sink& res) {
  res.AddSprite(kButton, Pill(Hex(0xff9a4a), Hex(0xc0401a), "Button"));
  res.AddSprite(kButtonBlue, Pill(Hex(0x5a8aff), Hex(0x1a3aa0), "ButtonBlue"));
  res.AddSprite(kButtonRound, RoundButton());
  res.AddSprite(kPanel, Panel(false));
  res.AddSprite(kPanelHeader, Panel(true));
  res.AddSprite(kStatBox, StatBox());
  res.AddSprite(kBarFrame, BarFrame());
  res.AddSprite(kBarFillHealth, BarFill(Hex(0xff6a6a), Hex(0xb01a2a), "BarFillHealth"));
  res.AddSprite(kBarFillExp, BarFill(Hex(0xffe08a), Hex(0xd08a1a), "BarFillExp"));
  res.AddSprite(kPortraitFrame, PortraitFrame());
  res.AddSprite(kSwitchToSkills, SwitchButton(true));
  res.AddSprite(kSwitchToCards, SwitchButton(false));
  const std::string* icons[] = {&kIconArrow, &kIconHeart, &kIconSword, &kIconShield, &kIconMana,
                                &kIconSettings, &kIconClose, &kIconStar, &kIconTipJar};
  // The position in the list is the kind given to Icon. A new icon needs a key, a name, a case and
  // a higher count here.
  for (int i = 0; i < 9; ++i) res.AddSprite(*icons[i], Icon(i));
  Canvas white(16, 16);
  // Fills the whole canvas with opaque white, giving a plain block with no soft edge.
  white.Clear(RGBA{1, 1, 1, 1});
  res.AddSprite(kWhite, MakeSprite("White", white));
  res.AddSprite(kVignette, Vignette());
}

}  // namespace ember::procgen::detail
