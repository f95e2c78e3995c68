// Planets, the Sun, moons, the comet, shrines and the map's small pieces.
#include <cmath>

#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

// Paints celestial bodies and map symbols, each on a canvas of its own, and registers them with
// the sink. For a planet, LookOf supplies colours and measures, PlanetSprite works out a lit
// sphere pixel by pixel with SurfaceAt giving the ground colour, and DrawRing runs before and
// after the sphere so that a ring passes around it. Moons use a simpler sphere with craters on
// top, while the remaining pieces are mostly stacked glows, lines and polygons. Seeds are
// constants or come from the body's number, and no state is shared between sprites.
constexpr float kPi = 3.14159265f;
constexpr int kPlanetSize = 256;

// Chooses the pattern in SurfaceAt. PlanetSprite also looks at it: Star replaces sunlight and
// atmosphere with the body's own glow, and Continents adds a glint.
enum class Surface { Bands, Storms, Continents, Craters, Clouds, Ice, Star };

// LookOf fills the fields up to radius by position, so reordering them would silently mix up the
// colours. The rest have defaults that mean no ring and no tilt.
struct PlanetLook {
  Surface surface;
  RGBA a, b, c;        // surface colours, light to dark
  RGBA atmosphere;     // rim light; alpha is its strength
  float radius;        // in pixels of the 256 picture
  // The ring's radii are multiples of the planet's radius, and an outer value of 0 means there is
  // no ring. The tilt is the ratio of the ring's height to its width, so smaller is flatter; it is
  // also a divisor and must not be 0.
  float ringInner = 0, ringOuter = 0, ringTilt = 0.3f;
  RGBA ring{};
  // DrawRing turns the ring by the same angle, which keeps it in line with the bands.
  float spin = 0;      // axial tilt of the bands, radians
};

// Real-world looks pulled a little towards each planet's theme colour, so
// the map and the battles agree.
PlanetLook LookOf(int planet) {
  RGBA theme = PlanetRgb(planet);
  // Mixes a quarter of the lightened theme into a colour unless told otherwise. Case 5 asks for
  // less, and case 6 skips the pull to keep its own colours.
  auto pull = [&](RGBA c, float t = 0.25f) { return Mix(c, Shade(theme, 0.25f), t); };
  switch (planet) {
    case 0: return {Surface::Ice, pull(Hex(0xe8d2b8)), pull(Hex(0xb08a6e)), pull(Hex(0x6a5a70)), Hex(0xc8b8ff, 0.5f), 92};
    case 1: return {Surface::Storms, pull(Hex(0x6f8cff)), pull(Hex(0x3048c8)), pull(Hex(0x1a1f70)), Hex(0x9fb4ff, 0.8f), 100};
    case 2: {
      PlanetLook l{Surface::Bands, pull(Hex(0xb8f4f4)), pull(Hex(0x7fd3e0)), pull(Hex(0x4aa3c0)), Hex(0xd0ffff, 0.7f), 76};
      l.ringInner = 1.5f, l.ringOuter = 1.62f, l.ringTilt = 0.22f, l.ring = Hex(0xd8f6ff, 0.5f), l.spin = 1.4f;
      return l;
    }
    case 3: {
      PlanetLook l{Surface::Bands, pull(Hex(0xf6e3b0)), pull(Hex(0xd9b77a)), pull(Hex(0xa8844e)), Hex(0xfff0c0, 0.5f), 64};
      // Radius 64 times 2.0 is 128, exactly half the picture, so this ring has no room to grow. A
      // larger radius here needs a smaller ringOuter.
      l.ringInner = 1.3f, l.ringOuter = 2.0f, l.ringTilt = 0.32f, l.ring = Hex(0xead2a0, 0.9f), l.spin = -0.25f;
      return l;
    }
    case 4: {
      PlanetLook l{Surface::Storms, pull(Hex(0xf3dcc0)), pull(Hex(0xd49a66)), pull(Hex(0x9a5a3a)), Hex(0xffe0c0, 0.5f), 104};
      l.spin = 0.12f;
      return l;
    }
    case 5: return {Surface::Craters, pull(Hex(0xf08a5a), 0.15f), pull(Hex(0xc0502c), 0.15f), pull(Hex(0x6e2418), 0.15f), Hex(0xffa080, 0.45f), 84};
    // Continents reads the three colours differently: a is shallow water, b is land and c is deep
    // water.
    case 6: return {Surface::Continents, Hex(0x3aa0ff), Hex(0x4f9a4a), Hex(0x0d3a8a), Hex(0x8fd8ff, 0.9f), 90};
    case 7: return {Surface::Clouds, pull(Hex(0xfff0b8)), pull(Hex(0xe0c070)), pull(Hex(0xa08a40)), Hex(0xfff4c0, 0.8f), 94};
    case 8: return {Surface::Craters, pull(Hex(0xc8beb4)), pull(Hex(0x968a80)), pull(Hex(0x5a524c)), Hex(0xe0d8d0, 0.25f), 76};
    // Any number outside 0 to 8 ends up as the star.
    default: return {Surface::Star, Hex(0xfff6c0), Hex(0xffb836), Hex(0xe0500c), Hex(0xffc040, 1.0f), 92};
  }
}

// Surface colour at a point of the sphere (longitude u, latitude v in -1..1).
RGBA SurfaceAt(const PlanetLook& L, float u, float v, uint32_t seed) {
  switch (L.surface) {
    case Surface::Bands: {
      // The longitude u enters only through the noise, which bends the bands; without it they
      // would be straight stripes.
      float t = v * 5.0f + (Fbm(u * 2.0f, v * 6.0f, 3, seed) - 0.5f) * 0.9f;
      // The two waves swing by 0.3 and 0.125 around 0.5, so band stays between 0.075 and 0.925 and
      // gives valid mixing weights below.
      float band = 0.5f + 0.5f * std::sin(t * 3.1f) * 0.6f + 0.5f * std::sin(t * 7.3f + 1.0f) * 0.25f;
      // A ramp through three colours that meets at b when the value is 0.5. A band of 0.75 is
      // halfway from b to a, and 0.2 is 0.4 of the way from c to b. The other surfaces reuse this
      // ramp.
      return band > 0.5f ? Mix(L.b, L.a, (band - 0.5f) * 2) : Mix(L.c, L.b, band * 2);
    }
    case Surface::Storms: {
      float warp = (Fbm(u * 3.0f, v * 3.0f, 3, seed) - 0.5f) * 1.4f;
      float t = v * 7.0f + warp;
      float band = 0.5f + 0.35f * std::sin(t * 2.2f) + 0.15f * std::sin(t * 5.0f);
      RGBA col = band > 0.5f ? Mix(L.b, L.a, (band - 0.5f) * 2) : Mix(L.c, L.b, band * 2);
      // A great oval storm.
      float sx = (u - 0.6f) / 0.42f, sy = (v - 0.32f) / 0.14f;
      // This is below 1 inside an ellipse centred at u = 0.6, v = 0.32, right of the middle and
      // below the equator. The next line fades the storm from 0.85 at its heart to 0 at the rim,
      // so it has no hard edge.
      float s = sx * sx + sy * sy;
      if (s < 1.0f) col = Mix(col, Mix(L.c, Hex(0xd0503a), 0.5f), (1 - s) * 0.85f);
      return col;
    }
    case Surface::Continents: {
      float n = Fbm(u * 2.2f + 3, v * 2.0f, 4, seed);
      float ice = Smoothstep(0.78f, 0.9f, std::fabs(v));
      // The coast lies at n = 0.52. Below it the water brightens from deep to shallow as n nears
      // the coast; above it land turns sandy between 0.6 and 0.72.
      RGBA col = n > 0.52f ? Mix(L.b, Hex(0xb89a5a), Smoothstep(0.6f, 0.72f, n)) : Mix(L.c, L.a, Smoothstep(0.3f, 0.52f, n));
      col = Mix(col, RGBA{0.95f, 0.97f, 1.0f}, ice);
      // The shifted seed and offset keep the clouds from following the coastlines. They are mixed
      // in last and so drift over the ice too.
      float cloud = Smoothstep(0.6f, 0.8f, Fbm(u * 3.0f + 11, v * 5.0f, 3, seed + 7));
      return Mix(col, RGBA{1, 1, 1}, cloud * 0.8f);
    }
    case Surface::Craters: {
      float n = Fbm(u * 2.5f, v * 2.5f, 3, seed);
      RGBA col = n > 0.5f ? Mix(L.b, L.a, (n - 0.5f) * 2) : Mix(L.c, L.b, n * 2);
      // Negative v is the upper half of the picture, so the cap appears at the top pole only.
      float cap = Smoothstep(0.82f, 0.92f, v < 0 ? -v : 0.0f);
      // The cap is switched on by the light colour itself: its red must exceed 0.9. Changing that
      // colour, its pull or the planet's theme can make a cap appear or vanish.
      return Mix(col, RGBA{1, 0.95f, 0.92f}, cap * (L.a.r > 0.9f ? 1.0f : 0.0f));
    }
    case Surface::Clouds: {
      // Adding v to the first coordinate slants the pattern, and the larger factor on v stretches
      // it sideways into streaks.
      float swirl = Fbm(u * 2.0f + v * 1.5f, v * 4.0f, 3, seed);
      return swirl > 0.5f ? Mix(L.b, L.a, (swirl - 0.5f) * 2) : Mix(L.c, L.b, swirl * 2);
    }
    case Surface::Ice: {
      float n = Fbm(u * 2.4f, v * 2.4f, 3, seed);
      RGBA col = n > 0.5f ? Mix(L.b, L.a, (n - 0.5f) * 2) : Mix(L.c, L.b, n * 2);
      // The pale heart-shaped plain.
      float hx = (u - 0.25f) / 0.34f, hy = -(v - 0.12f) / 0.34f;
      // The heart formula expects its lobes at positive y while v grows downwards, which is why hy
      // was negated. Without that the plain would stand on its head.
      float k = hx * hx + hy * hy - 1.0f;
      float heart = k * k * k - hx * hx * hy * hy * hy;  // negative inside the classic heart curve
      float edge = (Fbm(u * 9.0f, v * 9.0f, 2, seed + 3) - 0.5f) * 0.5f;
      // The noise in edge frays the outline. The Smoothstep limits are given in falling order, so
      // the weight is 0 at the border and grows as the sum sinks to -0.25, where it is full before
      // the factor 0.75.
      if (heart + edge < 0.0f) col = Mix(col, Hex(0xf6e6d6), Smoothstep(0.0f, -0.25f, heart + edge) * 0.75f);
      return col;
    }
    case Surface::Star: {
      float n = Fbm(u * 6.0f, v * 6.0f, 3, seed);
      return n > 0.5f ? Mix(L.b, L.a, (n - 0.5f) * 2) : Mix(L.c, L.b, n * 2);
    }
  }
  // The cases above all return, so this is reached only by a value outside the enum.
  return L.a;
}

// Paints one half of the ring per call. The back half must be painted before the sphere and the
// front half after it, or the planet would not sit inside the ring.
void DrawRing(Canvas& c, Vec2 m, const PlanetLook& L, bool front, uint32_t seed) {
  float r0 = L.radius * L.ringInner, r1 = L.radius * L.ringOuter;
  float cs = std::cos(L.spin), sn = std::sin(L.spin);
  int reach = int(r1) + 2;
  c.ShadeBox(int(m.x) - reach, int(m.y) - reach, int(m.x) + reach, int(m.y) + reach, [&](float x, float y) {
    float dx = x - m.x, dy = y - m.y;
    // Turns the pixel into the ring's own frame, then stretches the short axis so that the flat
    // ellipse becomes a circle. With a tilt of 0.32, a point 32 along that axis counts as 100 from
    // the centre.
    float lx = dx * cs + dy * sn, ly = (-dx * sn + dy * cs) / L.ringTilt;
    // Positive ly is the front half. The test gives each pixel to exactly one of the two calls, so
    // nothing is painted twice along the seam.
    if ((ly > 0) != front) return RGBA{0, 0, 0, 0};
    float r = std::sqrt(lx * lx + ly * ly);
    if (r < r0 - 1 || r > r1 + 1) return RGBA{0, 0, 0, 0};
    float t = (r - r0) / (r1 - r0);
    // The noise depends only on the distance across the ring, t, so it forms concentric bands.
    float bands = 0.55f + 0.45f * Noise2(t * 24.0f, 0.5f, seed);
    // Cuts a narrow dark gap, at most 80 percent deep, centred at t = 0.62. For planet 3, with
    // radii 83.2 and 128, that is about 111 pixels out and just under a pixel to either side.
    float gap = Smoothstep(0.02f, 0.0f, std::fabs(t - 0.62f)) * 0.8f;
    // Fades the inner and outer rims over one pixel; the range test above leaves a pixel of margin
    // for this.
    float edge = std::clamp(std::min(r - r0 + 0.5f, r1 - r + 0.5f), 0.0f, 1.0f);
    // In front of the planet the ring passes through its shadow on the far side.
    float a = L.ring.a * bands * (1 - gap) * edge;
    return Shade(L.ring, (bands - 0.7f) * 0.4f).WithAlpha(a);
  });
}

eng::SpritePtr PlanetSprite(int planet) {
  PlanetLook L = LookOf(planet);
  Canvas c(kPlanetSize, kPlanetSize);
  Vec2 m{kPlanetSize * 0.5f, kPlanetSize * 0.5f};
  uint32_t seed = 4000u + uint32_t(planet) * 17u;
  bool star = L.surface == Surface::Star;
  if (star) {
    // Within the picture: a glow cut off by its edge shows as a square.
    const float edge = kPlanetSize * 0.5f;
    // For the current radius of 92 the products are 239 and 156, so both glows are held at 128.
    c.Glow(m, std::min(L.radius * 2.6f, edge), Hex(0xff7a1a), 0.55f);
    c.Glow(m, std::min(L.radius * 1.7f, edge), Hex(0xffc040), 0.6f);
    // Corona rays.
    Rng rng(seed);
    for (int i = 0; i < 18; ++i) {
      // Rays stand 20 degrees apart and the jitter is at most about 6 degrees either way, so
      // neighbours can't change places.
      float a = float(i) / 18.0f * 2 * kPi + rng.Range(-0.1f, 0.1f);
      float len = L.radius * rng.Range(1.25f, 1.45f);
      Vec2 tip{m.x + std::cos(a) * len, m.y + std::sin(a) * len};
      c.Line(m, tip, rng.Range(6.0f, 12.0f), Paint::Linear(m, tip, Hex(0xffd060, 0.6f), Hex(0xff8020, 0.0f)), Blend::Add, 2.0f);
    }
  } else {
    c.Glow(m, L.radius * 1.45f, L.atmosphere, 0.35f * L.atmosphere.a);
  }
  if (L.ringOuter > 0) DrawRing(c, m, L, false, seed);
  // Direction towards the light: left, up and out of the picture, with a length of almost exactly
  // 1. Keep it so when changing it, because the limits on diff below count on a dot product
  // between -1 and 1.
  const float lx = -0.55f, ly = -0.5f, lz = 0.67f;
  float cs = std::cos(L.spin), sn = std::sin(L.spin);
  float r = L.radius;
  c.ShadeBox(int(m.x - r - 1), int(m.y - r - 1), int(m.x + r + 2), int(m.y + r + 2), [&](float x, float y) {
    float nx = (x - m.x) / r, ny = (y - m.y) / r;
    float d2 = nx * nx + ny * ny;
    // Coverage for a smooth limb: 1 from half a pixel inside the rim, 0 from half a pixel outside.
    // It becomes the pixel's alpha.
    float cov = std::clamp((1.0f - std::sqrt(d2)) * r + 0.5f, 0.0f, 1.0f);
    if (cov <= 0) return RGBA{0, 0, 0, 0};
    // Rim pixels can have d2 slightly above 1, and the clamp keeps the root from turning into NaN.
    float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
    // Surface coordinates in the planet's own tilted frame.
    float tx = nx * cs + ny * sn, ty = -nx * sn + ny * cs;
    // As nz is never negative, u covers -0.5 to 0.5 for the visible side. The factor 1.6 in the
    // next line widens that to 0.8 either way, the scale on which the storm and the heart are
    // placed. v is the sine of the latitude, not the angle.
    float u = std::atan2(tx, nz) / kPi, v = ty;
    RGBA col = SurfaceAt(L, u * 1.6f, v, seed);
    if (star) {
      // The star has no night side; it only darkens towards the limb, from full colour at the
      // centre to 0.55 at the rim, where orange takes over.
      float limb = 0.55f + 0.45f * std::pow(nz, 0.6f);
      col = Mix(Hex(0xff6a10), col, limb);
      return col.WithAlpha(cov);
    }
    float diff = nx * lx + ny * ly + nz * lz;
    // The limits -0.15 and 0.6 give a soft line between day and night, and 0.06 keeps the night
    // side from going fully black.
    float light = 0.06f + 1.05f * Smoothstep(-0.15f, 0.6f, diff);
    col = {col.r * light, col.g * light, col.b * light, cov};
    // Atmosphere: a lit rim where the light falls, a thin halo elsewhere.
    float rim = std::pow(1.0f - nz, 2.5f) * L.atmosphere.a;
    float lit = Smoothstep(-0.3f, 0.5f, diff);
    // On the lit side the factor reaches 1.25, hence the cap at 1. The atmosphere takes over cov
    // as its alpha, since its own alpha is a strength and would otherwise thin out the disc.
    col = Mix(col, L.atmosphere.WithAlpha(cov), std::min(1.0f, rim * (0.35f + 0.9f * lit)));
    if (L.surface == Surface::Continents) {
      // Sun glint on the ocean.
      float hx = nx - lx * 0.5f, hy = ny - ly * 0.5f;
      float glint = std::exp(-(hx * hx + hy * hy) * 14.0f) * 0.35f;
      col.r += glint, col.g += glint, col.b += glint;
    }
    return col;
  });
  if (L.ringOuter > 0) DrawRing(c, m, L, true, seed);
  return MakeSprite(PlanetName(planet), c);
}

// --- Moons -------------------------------------------------------------------

eng::SpritePtr MoonSprite(int i) {
  constexpr int S = 128;
  static const uint32_t tints[8][3] = {{0xd8d4d0, 0x9a948e, 0x54504c}, {0xcfe6ff, 0x8fb2d8, 0x4a5e80},
                                       {0xe8b890, 0xb07850, 0x5a3424}, {0xfff09a, 0xd8a040, 0x7a4a1a},
                                       {0xb8b0c8, 0x7a7090, 0x3c3450}, {0xf0c8d0, 0xb88894, 0x5e4450},
                                       {0xd0e8c8, 0x8aaa86, 0x46583e}, {0xc0c8d8, 0x6a7488, 0x2a3040}};
  RGBA a = Hex(tints[i % 8][0]), b = Hex(tints[i % 8][1]), d = Hex(tints[i % 8][2]);
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  float r = 50;
  uint32_t seed = 7000u + uint32_t(i) * 31u;
  c.Glow(m, r * 1.35f, Shade(a, 0.2f), 0.18f);
  const float lx = -0.6f, ly = -0.5f, lz = 0.62f;
  c.ShadeBox(int(m.x - r - 1), int(m.y - r - 1), int(m.x + r + 2), int(m.y + r + 2), [&](float x, float y) {
    float nx = (x - m.x) / r, ny = (y - m.y) / r;
    float d2 = nx * nx + ny * ny;
    float cov = std::clamp((1.0f - std::sqrt(d2)) * r + 0.5f, 0.0f, 1.0f);
    if (cov <= 0) return RGBA{0, 0, 0, 0};
    float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
    // The divisor falls from 1 at the centre to 0.6 at the limb, which packs the pattern tighter
    // towards the sides like a curved surface. It can't reach 0.
    float n = Fbm(nx * 2.2f / (0.6f + nz * 0.4f), ny * 2.2f, 3, seed);
    RGBA col = n > 0.5f ? Mix(b, a, (n - 0.5f) * 2) : Mix(d, b, n * 2);
    float diff = nx * lx + ny * ly + nz * lz;
    float light = 0.08f + 1.0f * Smoothstep(-0.1f, 0.7f, diff);
    return RGBA{col.r * light, col.g * light, col.b * light, cov};
  });
  // Craters: a shadowed bowl and a lit far rim, foreshortened towards the edge.
  Rng rng(seed);
  // Gives 7, 10 or 13 craters, depending on the moon's number modulo 3.
  int count = 7 + int(i % 3) * 3;
  for (int k = 0; k < count; ++k) {
    // The square root spreads craters evenly over the disc's area; a plain random distance would
    // crowd them in the middle. The factor 0.85 keeps their centres off the rim.
    float ang = rng.Range(0, 2 * kPi), dist = std::sqrt(rng.Float()) * 0.85f;
    float cr = rng.Range(3.0f, 11.0f) * (1.0f - dist * 0.4f);
    Vec2 q{m.x + std::cos(ang) * dist * r, m.y + std::sin(ang) * dist * r};
    float squash = std::sqrt(std::max(0.15f, 1 - dist * dist));
    // The ellipse has upright axes, so the squash is shared out by angle. A crater at the right is
    // narrow and full height, one at the bottom is full width and flat, and those between get some
    // of both.
    c.Ellipse(q, cr * (std::fabs(std::cos(ang)) * squash + std::fabs(std::sin(ang))), cr * (std::fabs(std::sin(ang)) * squash + std::fabs(std::cos(ang))),
              Paint(RGBA{0, 0, 0}).Alpha(0.28f), Blend::Atop);
    // The bright spot is shifted down and right, away from the light, because that inner wall of a
    // bowl faces it. Atop keeps it on pixels that are already painted.
    c.Ellipse({q.x + cr * 0.25f, q.y + cr * 0.25f}, cr * 0.7f, cr * 0.7f, Paint(RGBA{1, 1, 1}).Alpha(0.12f), Blend::Atop);
  }
  return MakeSprite("Moon" + std::to_string(i), c);
}

// --- Comet ---------------------------------------------------------------------

eng::SpritePtr MapComet() {
  constexpr int S = 160;
  Canvas c(S, S);
  Vec2 head{S * 0.36f, S * 0.64f};
  Vec2 dir{0.7071f, -0.7071f};  // the tail streams to the upper right
  // Tail: layered glows along the direction, widening and fading.
  for (int i = 0; i < 40; ++i) {
    float t = float(i) / 40.0f;
    // The tail runs 95 pixels along the diagonal, about 67 each way, from (58, 102) towards (125,
    // 35). Its widest glow, about 31, still fits in the 160-pixel picture.
    Vec2 q{head.x + dir.x * t * 95, head.y + dir.y * t * 95};
    c.Glow(q, 10 + t * 22, Mix(Hex(0xbfe8ff), Hex(0x4f7dff), t), 0.16f * (1 - t));
  }
  c.Line(head, {head.x + dir.x * 80, head.y + dir.y * 80}, 5, Paint::Linear(head, {head.x + dir.x * 80, head.y + dir.y * 80}, Hex(0xffffff, 0.8f), Hex(0x9fd0ff, 0.0f)), Blend::Add, 2);
  // The head comes after the tail so that it covers the place where the tail begins.
  c.Glow(head, 26, Hex(0x9fe0ff), 0.9f);
  c.Circle(head, 9, Paint::Radial({head.x - 3, head.y - 3}, 12, RGBA{1, 1, 1}, Hex(0x9fd8ff)));
  c.Sparkle(head, 30, RGBA{1, 1, 1}, 0.8f, 0.3f);
  return MakeSprite("Comet", c);
}

eng::SpritePtr CombatComet() {
  // White so the battle can colour it; symmetric, since it flies both ways.
  constexpr int Wd = 256, Ht = 64;
  Canvas c(Wd, Ht);
  Vec2 m{Wd * 0.5f, Ht * 0.5f};
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float u = (x - m.x) / (Wd * 0.5f), v = (y - m.y) / (Ht * 0.5f);
    float along = std::max(0.0f, 1.0f - std::fabs(u));
    // The streak is 0.58 wide at the middle and thins to 0.08 at the ends, never to 0, since the
    // next line divides by it. Halfway out, at u = 0.5, width is 0.205 and the strength on the
    // axis 0.25.
    float width = 0.08f + 0.5f * along * along;
    float a = along * along * std::exp(-(v * v) / (width * width) * 2.0f);
    return RGBA{1, 1, 1, std::min(1.0f, a * 0.9f)};
  });
  c.Glow(m, 26, RGBA{1, 1, 1}, 1.0f);
  c.Sparkle(m, 30, RGBA{1, 1, 1}, 1.0f);
  return MakeSprite("CombatComet", c);
}

// --- Shrines ---------------------------------------------------------------------

eng::SpritePtr ShrineSprite(int planet) {
  constexpr int S = 192;
  Canvas c(S, S);
  RGBA theme = Mix(Shade(PlanetRgb(planet), 0.35f), pal::kHeal, 0.25f);
  Vec2 base{S * 0.5f, S * 0.74f};
  c.Glow({base.x, base.y - 40}, 90, theme, 0.45f);
  // Floating rock.
  std::vector<Vec2> rock = {{base.x - 58, base.y - 6}, {base.x + 58, base.y - 6}, {base.x + 44, base.y + 14},
                            {base.x + 18, base.y + 34}, {base.x - 4, base.y + 44}, {base.x - 26, base.y + 30},
                            {base.x - 48, base.y + 12}};
  c.Polygon(rock, Paint::Linear({0, base.y - 6}, {0, base.y + 44}, Hex(0x5a5070), Hex(0x1c1830)));
  // The ellipse is as wide as the rock's flat top edge and centred on it, which turns that edge
  // into a surface seen from slightly above.
  c.Ellipse({base.x, base.y - 6}, 58, 12, Paint::Linear({base.x - 58, 0}, {base.x + 58, 0}, Hex(0x8a80a8), Hex(0x4a4060)));
  // Three pillars and a crystal between them.
  for (int i = -1; i <= 1; i += 2) {
    float x = base.x + float(i) * 40;
    c.RoundRect(x - 7, base.y - 62, 14, 58, 4, Paint::Linear({x - 7, 0}, {x + 7, 0}, Hex(0xd8d0f0), Hex(0x6a6088)));
    c.RoundRect(x - 10, base.y - 68, 20, 9, 3, Paint(Hex(0xeee8ff)));
  }
  Vec2 cr{base.x, base.y - 62};
  c.Glow(cr, 52, theme, 0.8f);
  std::vector<Vec2> crystal = {{cr.x, cr.y - 48}, {cr.x + 20, cr.y - 8}, {cr.x + 12, cr.y + 36}, {cr.x, cr.y + 44},
                               {cr.x - 12, cr.y + 36}, {cr.x - 20, cr.y - 8}};
  c.Polygon(crystal, Paint::Linear({cr.x - 20, cr.y - 48}, {cr.x + 20, cr.y + 44}, Shade(theme, 0.7f), Shade(theme, -0.35f)));
  // Lightening only the right half along the centre line makes the flat outline read as two
  // facets.
  c.Polygon({{cr.x, cr.y - 48}, {cr.x + 20, cr.y - 8}, {cr.x, cr.y + 44}}, Paint(RGBA{1, 1, 1}).Alpha(0.25f));
  c.Sparkle({cr.x - 6, cr.y - 22}, 22, RGBA{1, 1, 1}, 0.8f);
  Rng rng(9000u + uint32_t(planet));
  for (int i = 0; i < 9; ++i)
    c.Glow({cr.x + rng.Range(-70, 70), cr.y + rng.Range(-60, 50)}, rng.Range(1.5f, 3.5f), Shade(theme, 0.6f), 0.9f);
  return MakeSprite(ShrineName(planet), c);
}

// --- Map pieces -----------------------------------------------------------------------

eng::SpritePtr PlayerShip() {
  constexpr int S = 128;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // Engine flame below, pointing down; the ship points up.
  for (int i = 0; i < 12; ++i) {
    float t = float(i) / 12.0f;
    // The glows shrink, redden and fade with distance. The first ones start above the hull's tail
    // at m.y + 30, so the hull, painted later, hides the root of the flame.
    c.Glow({m.x, m.y + 26 + t * 30}, 12 - t * 6, Mix(Hex(0xfff0a0), pal::kEmber, t), 0.5f * (1 - t));
  }
  std::vector<Vec2> hull = {{m.x, m.y - 44}, {m.x + 14, m.y - 10}, {m.x + 38, m.y + 22}, {m.x + 14, m.y + 18},
                            {m.x + 8, m.y + 30}, {m.x - 8, m.y + 30}, {m.x - 14, m.y + 18}, {m.x - 38, m.y + 22},
                            {m.x - 14, m.y - 10}};
  c.Glow(m, 50, pal::kMana, 0.35f);
  c.Polygon(hull, Paint(pal::kInk));
  // The hull drawn a few pixels smaller by hand, so that the ink beneath shows as an outline. It
  // has the same nine corners, mirrored left and right; change both lists together and on both
  // sides.
  std::vector<Vec2> inner = {{m.x, m.y - 38}, {m.x + 11, m.y - 8}, {m.x + 32, m.y + 18}, {m.x + 12, m.y + 14},
                             {m.x + 6, m.y + 25}, {m.x - 6, m.y + 25}, {m.x - 12, m.y + 14}, {m.x - 32, m.y + 18},
                             {m.x - 11, m.y - 8}};
  c.Polygon(inner, Paint::Linear({m.x - 30, m.y - 30}, {m.x + 30, m.y + 30}, Hex(0xf4f6ff), Hex(0x8a96c0)));
  c.Polygon({{m.x, m.y - 38}, {m.x + 11, m.y - 8}, {m.x, m.y + 20}}, Paint(Hex(0x5a6ab0)).Alpha(0.5f));
  c.Ellipse({m.x, m.y - 8}, 6, 11, Paint::Radial({m.x - 2, m.y - 12}, 12, Hex(0xbff0ff), Hex(0x2a70d8)));
  c.Line({m.x + 32, m.y + 18}, {m.x + 32, m.y + 8}, 3, Paint(pal::kEmber));
  c.Line({m.x - 32, m.y + 18}, {m.x - 32, m.y + 8}, 3, Paint(pal::kEmber));
  return MakeSprite("PlayerIcon", c);
}

eng::SpritePtr Pointer() {
  constexpr int S = 96;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  c.Glow(m, 40, pal::kGold, 0.45f);
  // A chevron pointing right, at the planet beside it.
  std::vector<Vec2> chev = {{m.x - 24, m.y - 30}, {m.x + 26, m.y}, {m.x - 24, m.y + 30}, {m.x - 12, m.y}};
  // The last corner lies 12 left of the centre, in front of the back corners at 24, and that dent
  // makes the chevron. The shape is therefore not convex.
  c.Polygon(chev, Paint(pal::kInk), Blend::Over, 3.0f);
  c.Polygon(chev, Paint::Linear({m.x - 24, m.y - 30}, {m.x - 24, m.y + 30}, pal::kGoldPale, pal::kGoldDeep));
  return MakeSprite("Pointer", c);
}

eng::SpritePtr Orbit() {
  constexpr int S = 512;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // The radius of 250 leaves 6 pixels for the soft outer band. The thin line and the dots below
  // repeat the same radius and must move with it.
  c.Ring(m, S * 0.5f - 6, 5, Paint(RGBA{1, 1, 1}).Alpha(0.12f), Blend::Over, 3.0f);
  c.Ring(m, S * 0.5f - 6, 1.6f, Paint(RGBA{1, 1, 1}).Alpha(0.55f));
  // Dashes of light along it.
  for (int i = 0; i < 48; ++i) {
    // The 48 dots stand 7.5 degrees apart, about 33 pixels along the circle.
    float a = float(i) / 48.0f * 2 * kPi;
    c.Circle({m.x + std::cos(a) * (S * 0.5f - 6), m.y + std::sin(a) * (S * 0.5f - 6)}, 1.6f, Paint(RGBA{1, 1, 1}).Alpha(0.6f));
  }
  return MakeSprite("Orbit", c);
}

eng::SpritePtr NodeGlow() {
  constexpr int S = 128;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  // The glow reaches past both rings, at 44 and 52, yet ends 8 pixels short of the border, so it
  // isn't cut off square.
  c.Glow(m, 56, Hex(0x9fd8ff), 0.7f, Blend::Over);
  c.Ring(m, 44, 3, Paint(Hex(0xdff4ff)).Alpha(0.85f));
  c.Ring(m, 52, 1.5f, Paint(Hex(0xdff4ff)).Alpha(0.4f));
  return MakeSprite("NodeGlow", c);
}

eng::SpritePtr BossHalo() {
  constexpr int S = 256;
  Canvas c(S, S);
  Vec2 m{S * 0.5f, S * 0.5f};
  c.Glow(m, 120, Hex(0xff5a2a), 0.5f, Blend::Over);
  Rng rng(321);
  for (int i = 0; i < 24; ++i) {
    float a = float(i) / 24.0f * 2 * kPi;
    float len = rng.Range(92, 118);
    // The outer end is turned 0.1 radians further than the inner one, which gives the flames a
    // swirl. They start at radius 80, where the ring painted afterwards at 82 covers their roots.
    Vec2 p0{m.x + std::cos(a) * 80, m.y + std::sin(a) * 80}, p1{m.x + std::cos(a + 0.1f) * len, m.y + std::sin(a + 0.1f) * len};
    c.Line(p0, p1, 7, Paint::Linear(p0, p1, Hex(0xffd070, 0.9f), Hex(0xff4010, 0.0f)), Blend::Add, 2);
  }
  c.Ring(m, 82, 4, Paint(Hex(0xffc060)));
  return MakeSprite("BossHalo", c);
}

eng::SpritePtr SkyStars() {
  // Half the reference screen; a starfield stays crisp enough when enlarged 2x.
  auto s = std::make_shared<eng::Sprite>();
  s->name = "Stars";
  s->image = std::make_shared<const eng::Image>(StarImage(563, 1218, 2024, 1000));
  return s;
}

eng::SpritePtr SkyDeep() {
  // Soft, so a quarter of the screen is enough.
  constexpr int Wd = 282, Ht = 609;
  Canvas c(Wd, Ht);
  c.ShadeBox(0, 0, Wd, Ht, [&](float x, float y) {
    float t = y / float(Ht);
    // Runs from dark blue at the top to nearly black, then turns purple over the lowest 40 percent
    // and is fully purple at the bottom. It lays the ground for the nebulae and stars, so it comes
    // first.
    return Mix(Mix(Hex(0x0c1434), Hex(0x070a1c), t), Hex(0x140a24), Smoothstep(0.6f, 1.0f, t));
  });
  DrawNebula(c, 0, 0, float(Wd), float(Ht), Hex(0x3a2a7a), Hex(0x1a4a8a), 77, 0.5f, 70);
  // The second nebula fills only the lower 60 percent and has its own seed, so it doesn't repeat
  // the shapes of the first.
  DrawNebula(c, 0, float(Ht) * 0.4f, float(Wd), float(Ht) * 0.6f, Hex(0x7a2a5a), Hex(0x2a1a5a), 78, 0.35f, 60);
  c.Starfield(99, 160, 1.2f, RGBA{1, 1, 1}, 0.7f);
  return MakeSprite("Deep", c);
}

}  // namespace

void RegisterPlanets(Sink& res) {
  for (int p = 0; p < kPlanetCount; ++p) res.AddSprite(PlanetPath(p), PlanetSprite(p));
}

void RegisterSpace(Sink& res) {
  std::vector<eng::SpritePtr> moons;
  for (int i = 0; i < 8; ++i) moons.push_back(MoonSprite(i));
  // All eight moons go under one key, and their place in the list is the moon's number. The list
  // is moved away here and must not be read afterwards.
  res.AddSprites(kMoonSprites, std::move(moons));
  for (int p = 0; p < kPlanetCount; ++p) res.AddSprite(ShrinePath(p), ShrineSprite(p));
  res.AddSprite(kMapComet, MapComet());
  res.AddSprite(kCombatComet, CombatComet());
  res.AddSprite(kMapPlayerIcon, PlayerShip());
  res.AddSprite(kMapPointer, Pointer());
  res.AddSprite(kMapOrbit, Orbit());
  res.AddSprite(kMapNodeGlow, NodeGlow());
  res.AddSprite(kMapBossHalo, BossHalo());
  res.AddSprite(kSkyStars, SkyStars());
  res.AddSprite(kSkyDeep, SkyDeep());
}

}  // namespace ember::procgen::detail
