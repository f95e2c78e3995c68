/*
 * Maps planet indices and skill ids to names, colours and sprite paths, and supplies the drawing
 * helpers that procedural art is built from. The path functions go through PlanetName or
 * ShrineName, so a change to a name changes the path the art is looked up by. The helpers in
 * detail come in two kinds: some paint straight onto a Canvas, while the shape functions only
 * return outline points and leave filling or stroking to the caller. StarImage stands apart,
 * building and returning a picture of its own from a seed.
 */
#include "battle/skills/skill_ids.h"
#include "procgen/art.h"
#include "effects/comet_background.h"
#include "effects/constellation_efct.h"

namespace ember::procgen {

namespace {
// The names the combat backdrop keeps; the art is drawn and found by them.
const std::array<std::string, kPlanetCount>& kNames = ConstellationEfct::planetNames;
// Indexed by planet in the same order as kNames, so entry 0 goes with Pluto and entry 9 with the
// Sun. Reordering one list without the other pairs planets with the wrong shrines.
const std::array<std::string, kPlanetCount> kShrines = {
    "Charon Shrine", "Triton Shrine",  "Titania Shrine", "Titan Shrine",   "Europa Shrine",
    "Phobos Shrine", "Lunar Shrine",   "Vesper Shrine",  "Caloris Shrine", "Corona Shrine"};
// The name lookups return references, so their out-of-range result has to be an object that
// outlives the call.
const std::string kEmpty;
}  // namespace

// The range is tested while the index is still signed; cast first, -1 would become a huge size_t.
const std::string& PlanetName(int planet) {
  return planet >= 0 && planet < kPlanetCount ? kNames[size_t(planet)] : kEmpty;
}
// Drops the alpha channel. Unlike the name lookups it does no range check of its own and passes
// the index straight on.
std::array<float, 3> PlanetColour(int planet) {
  const eng::Color c = CometBackground::PlanetColor(planet);  // the combat comet's own table
  return {c.r, c.g, c.b};
}
const std::string& ShrineName(int planet) {
  return planet >= 0 && planet < kPlanetCount ? kShrines[size_t(planet)] : kEmpty;
}
std::string PlanetPath(int planet) { return kPlanetFolder + "/" + PlanetName(planet); }
std::string ShrinePath(int planet) { return kShrineFolder + "/" + ShrineName(planet); }
std::string MapBackgroundPath(int planet) { return kMapBackgroundFolder + "/" + PlanetName(planet); }
std::string CombatBackgroundPath(int planet, int layer) { return art::CombatBackgroundPath(PlanetName(planet), layer); }
std::string PortraitArtPath(int planet, int index) {
  return "PortraitArt/" + PlanetName(planet) + "/" + std::to_string(index);
}

// The list is copied from skill_ids::kAll on the first call and kept for the rest of the run, so
// callers may hold on to the reference.
const std::vector<std::string>& SkillIds() {
  static const std::vector<std::string> ids(skill_ids::kAll.begin(), skill_ids::kAll.end());
  return ids;
}
std::string SkillArtPath(const std::string& skillId) { return art::kSkillsFolder + skillId; }

namespace detail {

RGBA PlanetRgb(int planet) {
  auto c = PlanetColour(planet);
  return {c[0], c[1], c[2], 1};
}

// Every measure is scaled by s, which is 1 for a card 256 pixels wide, so the frame keeps its
// proportions at other sizes. The returned panel is the area left for the picture: for 256 x 372
// it starts at (11, 11) and measures 234 x 350.
CardPanel DrawCardFrame(Canvas& c, RGBA accent, RGBA accentDeep, const Paint& fill) {
  float W = float(c.width()), H = float(c.height());
  float s = W / 256.0f;
  float r = 22 * s;
  // Drop rim, then the metallic border, then the inner panel; rims are drawn
  // as strokes so the panel's interior is painted once.
  float cx = W * 0.5f, cy = H * 0.5f;
  // Taking fabs(d + 2.5s) - 2.5s turns the solid shape into a band from its edge to 5s inside it,
  // leaving the middle unpainted.
  c.FillSdf(0, 0, W, H, [&](float x, float y) { return std::fabs(SdRoundRect(x, y, cx, cy, W * 0.5f - s, H * 0.5f - s, r) + 2.5f * s) - 2.5f * s; },
            Paint(pal::kInk));
  Paint metal = Paint::Linear3({0, 0}, {W * 0.35f, H}, Shade(accent, 0.45f), accentDeep, Shade(accent, 0.1f), 0.55f);
  // The same band trick, 9s thick and starting 4s from the edge. At s = 1 it covers 4 to 13 pixels
  // in, overlapping the dark rim outside and the panel inside so no gap shows between them.
  c.FillSdf(0, 0, W, H, [&](float x, float y) { return std::fabs(SdRoundRect(x, y, cx, cy, W * 0.5f - 4 * s, H * 0.5f - 4 * s, r - 3 * s) + 4.5f * s) - 4.5f * s; },
            metal);
  c.RoundRectStroke(4.5f * s, 4.5f * s, W - 9 * s, H - 9 * s, r - 3 * s, 1.2f * s, Paint(Shade(accent, 0.7f)).Alpha(0.8f));
  CardPanel p{11 * s, 11 * s, W - 22 * s, H - 22 * s, r - 9 * s};
  c.RoundRectStroke(p.x, p.y, p.w, p.h, p.r, 3 * s, Paint(pal::kInk).Alpha(0.85f));
  c.RoundRect(p.x, p.y, p.w, p.h, p.r, fill);
  return p;
}

void DrawNebula(Canvas& c, float x, float y, float w, float h, RGBA a, RGBA b, uint32_t seed, float density,
                float scale) {
  // Clouds are soft, so they are computed at a quarter of the size and scaled up.
  int sw = std::max(2, int(w / 4)), sh = std::max(2, int(h / 4));
  Canvas small(sw, sh);
  // One small pixel stands for about four full ones, so this makes `scale` the size of a noise
  // cell in full pixels: with scale 100, k is 0.04 and a cell spans 25 small pixels.
  float k = 4.0f / scale;
  small.ShadeBox(0, 0, sw, sh, [&](float px, float py) {
    float n = Fbm(px * k, py * k, 4, seed);
    // The shifted position and different seed keep the colour mix from following the cloud
    // density, and the halved frequency makes it change more slowly.
    float m = Noise2(px * k * 0.5f + 7.7f, py * k * 0.5f, seed + 9);
    float al = Smoothstep(0.42f, 0.78f, n) * density;
    return Mix(a, b, m).WithAlpha(al);
  });
  // Sides of the box inside the picture fade out, so the clouds never end in a line.
  bool top = y > 0.5f, bottom = y + h < float(c.height()) - 0.5f;
  bool left = x > 0.5f, right = x + w < float(c.width()) - 0.5f;
  if (top || bottom || left || right)
    small.MaskAlpha([&](float px, float py) {
      float u = px / float(sw), v = py / float(sh);
      // This k is the fade factor and hides the noise frequency k outside; a corner with two
      // fading sides gets the product of both.
      float k = 1.0f;
      if (top) k *= Smoothstep(0.0f, 0.25f, v);
      if (bottom) k *= Smoothstep(1.0f, 0.75f, v);
      if (left) k *= Smoothstep(0.0f, 0.2f, u);
      if (right) k *= Smoothstep(1.0f, 0.8f, u);
      return k;
    });
  c.Draw(small, x, y, w, h, Blend::Over);
}

void RotatedRoundRect(Canvas& c, Vec2 centre, float w, float h, float r, float angle, const Paint& p, Blend m) {
  float cs = std::cos(angle), sn = std::sin(angle);
  // Half the diagonal covers the box at any angle, and 2 more pixels leave room for the soft edge.
  // A 6 x 8 box gives 5 + 2 = 7.
  float reach = std::sqrt(w * w + h * h) * 0.5f + 2;
  c.FillSdf(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
            [&](float x, float y) {
              float dx = x - centre.x, dy = y - centre.y;
              // Turns the pixel back by the angle into the box's own axes, where the upright
              // rounded-rectangle distance applies.
              float lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
              return SdRoundRect(lx, ly, 0, 0, w * 0.5f, h * 0.5f, r);
            },
            p, m);
}

// Painted back to front: dark backing, rim, then face. With h = 100 the rim is 68.8 wide, the
// backing 76.8 x 108 and the face about 55 x 86.
void MiniCard(Canvas& c, Vec2 centre, float h, float angle, RGBA face, RGBA rim) {
  float w = h * 0.688f;
  RotatedRoundRect(c, centre, w + h * 0.08f, h * 1.08f, h * 0.1f, angle, Paint(pal::kInk).Alpha(0.7f));
  RotatedRoundRect(c, centre, w, h, h * 0.08f, angle, Paint(rim));
  // The gradient runs down the canvas, not along the card, so a tilted card is still lit from
  // above.
  Paint inner = Paint::Linear({centre.x, centre.y - h * 0.5f}, {centre.x, centre.y + h * 0.5f}, Shade(face, 0.2f),
                              Shade(face, -0.35f));
  RotatedRoundRect(c, centre, w * 0.8f, h * 0.86f, h * 0.05f, angle, inner);
}

std::vector<Vec2> HeartShape(Vec2 c, float size) {
  std::vector<Vec2> pts;
  // i / 64 never reaches 1, so the first point is not repeated at the end and the outline is left
  // open for the caller to close.
  for (int i = 0; i < 64; ++i) {
    float t = float(i) / 64.0f * 2.0f * 3.14159265f;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The raw curve spans 32 units across, so dividing by 34 makes the heart about 0.94 of `size`
    // wide. Subtracting y points it downwards on the canvas, and the small lift offsets the long
    // lower tip.
    pts.push_back({c.x + x / 34.0f * size, c.y - y / 34.0f * size - size * 0.05f});
  }
  return pts;
}

std::vector<Vec2> StarShape(Vec2 c, float outer, float inner, int points, float angle) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // The quarter turn back puts the first tip straight up when angle is 0. Tips and notches
    // alternate every pi / points, so five points give ten vertices 36 degrees apart.
    float a = angle - 1.5707963f + float(i) * 3.14159265f / float(points);
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return pts;
}

std::vector<Vec2> ShieldShape(Vec2 c, float w, float h) {
  std::vector<Vec2> pts;
  float top = c.y - h * 0.5f, hw = w * 0.5f;
  // Flat top with a slight dip, straight sides, then curving to a point.
  pts.push_back({c.x - hw, top + h * 0.08f});
  pts.push_back({c.x - hw * 0.5f, top + h * 0.02f});
  pts.push_back({c.x, top - h * 0.03f});
  pts.push_back({c.x + hw * 0.5f, top + h * 0.02f});
  pts.push_back({c.x + hw, top + h * 0.08f});
  // Runs from the shoulder at t = 0 to the tip at t = 1, where 0.08h + 0.92h reaches the full
  // height. The sine term makes it drop fast at first, which keeps the upper sides steep.
  auto side = [&](float t) { return top + h * 0.08f + (h * 0.92f) * (0.25f * t + 0.75f * std::sin(t * 1.5707963f)); };
  for (int i = 1; i <= 12; ++i) {
    float t = float(i) / 12.0f;
    pts.push_back({c.x + hw * (1 - t * t), side(t)});
  }
  // Starts at 11 and stops at 1 because the tip and the left shoulder are already in the list.
  for (int i = 11; i >= 1; --i) {
    float t = float(i) / 12.0f;
    pts.push_back({c.x - hw * (1 - t * t), side(t)});
  }
  return pts;
}

eng::Image StarImage(int Wd, int Ht, uint64_t seed, int count, RGBA tint) {
  // Each star is a tiny stamp written straight into the picture, so only the
  // pixels near a star are touched and the empty sky costs nothing.
  std::vector<float> alpha(size_t(Wd) * size_t(Ht), 0.0f);
  std::vector<uint32_t> colour(alpha.size(), 0);
  Rng rng(seed);
  auto stamp = [&](float cx, float cy, float radius, float peak, uint32_t rgb) {
    int x0 = std::max(0, int(cx - radius * 1.5f)), x1 = std::min(Wd - 1, int(cx + radius * 1.5f) + 1);
    int y0 = std::max(0, int(cy - radius * 1.5f)), y1 = std::min(Ht - 1, int(cy + radius * 1.5f) + 1);
    // The glow falls to e^-4 of its peak at `radius` and to e^-9 at 1.5 times that, so cutting the
    // stamp box there leaves no visible edge.
    float inv = 4.0f / (radius * radius);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        float w = peak * std::exp(-(dx * dx + dy * dy) * inv);
        size_t i = size_t(y) * size_t(Wd) + size_t(x);
        // Overlapping stars keep the stronger value and its colour instead of adding up, so
        // crowded spots do not burn out.
        if (w > alpha[i]) alpha[i] = std::min(1.0f, w), colour[i] = rgb;
      }
  };
  // Leaves the low byte zero, so the alpha can be put in with a plain OR at the end.
  auto pack = [](RGBA c) {
    return (uint32_t(std::clamp(c.r, 0.0f, 1.0f) * 255) << 24) | (uint32_t(std::clamp(c.g, 0.0f, 1.0f) * 255) << 16) |
           (uint32_t(std::clamp(c.b, 0.0f, 1.0f) * 255) << 8);
  };
  // Each star takes its random numbers in a fixed order; adding or moving a draw changes the whole
  // sky for a given seed.
  for (int i = 0; i < count; ++i) {
    float x = rng.Range(0, float(Wd)), y = rng.Range(0, float(Ht));
    float k = rng.Float();
    // A draw of 0.5 becomes 0.125, which gives a core radius of 1.15 pixels.
    k = k * k * k;  // mostly faint, a few bright
    float t = rng.Float();
    RGBA col = t < 0.3f ? RGBA{0.75f, 0.85f, 1.0f} : (t < 0.85f ? RGBA{1, 1, 1} : RGBA{1.0f, 0.9f, 0.75f});
    col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, 1};
    float b = 0.35f + 0.65f * rng.Float();
    stamp(x, y, 0.9f + k * 2.0f, b, pack(col));
    // After cubing, k passes 0.3 only for draws above about 0.67, so roughly a third of the stars
    // get this wide, faint halo.
    if (k > 0.3f) stamp(x, y, 5.0f + k * 6.0f, b * 0.18f, pack(col));
  }
  eng::Image img(Wd, Ht);
  for (size_t i = 0; i < alpha.size(); ++i)
    if (alpha[i] > 0.002f) img.pixels[i] = colour[i] | uint32_t(alpha[i] * 255.0f + 0.5f);
  return img;
}

}  // namespace detail
}  // namespace ember::procgen
