// Number card faces, card backs, the card glow and the skill card art.
#include <cmath>

#include "battle/skills/skill_ids.h"
#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

constexpr float kPi = 3.14159265f;
constexpr int W = kCardWidth, H = kCardHeight;

// Each value has its own hue, running around the colour wheel so that
// neighbouring values never look alike; 10 is royal indigo with gold trim.
RGBA ValueColour(int v) {
  static const float hues[10] = {0.57f, 0.49f, 0.38f, 0.27f, 0.15f, 0.075f, 0.0f, 0.925f, 0.81f, 0.7f};
  static const float sats[10] = {0.75f, 0.8f, 0.75f, 0.75f, 0.8f, 0.85f, 0.8f, 0.7f, 0.7f, 0.72f};
  // Value 1 takes the first entry and 10 the last; 11 would wrap round to the first. Values start
  // at 1, since 0 would index before the arrays.
  return Hsv(hues[(v - 1) % 10], sats[(v - 1) % 10], 1.0f);
}

// Scatters soft white dots over the panel, 6 pixels clear of its edges. The same seed and panel
// give the same dots.
void StarDust(Canvas& c, const CardPanel& p, uint64_t seed, int count, float bright) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    Vec2 q{rng.Range(p.x + 6, p.x + p.w - 6), rng.Range(p.y + 6, p.y + p.h - 6)};
    float k = rng.Float();
    // Squaring k favours small grains: k = 0.5 gives a radius of 1.35, while only k near 1 comes
    // close to 3.
    c.Glow(q, 0.8f + k * k * 2.2f, RGBA{1, 1, 1}, (0.25f + 0.6f * rng.Float()) * bright);
  }
}

// Paints a layer clipped to the card's inner panel.
template <class Fn>
void InsidePanel(Canvas& c, const CardPanel& p, Fn&& paint) {
  // Painted on a canvas of its own, because a mask on c would also cut away the frame already
  // drawn there.
  Canvas layer(c.width(), c.height());
  paint(layer);
  float cx = p.x + p.w / 2, cy = p.y + p.h / 2;
  // Full half a pixel inside the outline and nothing half a pixel outside, which gives a smooth
  // edge.
  layer.MaskAlpha([&](float x, float y) { return 0.5f - SdRoundRect(x, y, cx, cy, p.w / 2, p.h / 2, p.r); });
  c.Draw(layer, 0, 0, float(c.width()), float(c.height()));
}

// What every card picture shares, worked out once: the frame in neutral
// greys (tinted per card) and the panel's sky as intensity maps (coloured
// per card), so a card costs a couple of passes plus its own details.
struct CardTemplate {
  Canvas frame{W, H};
  CardPanel panel{};
  // One value per card pixel in each, row by row, so index y * W + x fits them all. cover is how
  // much of the pixel the panel fills; cloud, hue and dust may be read mirrored, cover and halo
  // are not.
  std::vector<float> cover, cloud, hue, dust, halo;
};

CardTemplate BuildTemplate() {
  CardTemplate t;
  // The fill is transparent, so the frame can later be laid over a sky that is already painted.
  t.panel = DrawCardFrame(t.frame, RGBA{0.5f, 0.5f, 0.5f}, RGBA{0.26f, 0.26f, 0.26f}, Paint(RGBA{0, 0, 0, 0}));
  const CardPanel& p = t.panel;
  size_t n = size_t(W) * size_t(H);
  t.cover.assign(n, 0), t.cloud.assign(n, 0), t.hue.assign(n, 0), t.dust.assign(n, 0), t.halo.assign(n, 0);
  // Nebula noise at a quarter of the size, enlarged bilinearly.
  int sw = W / 4 + 2, sh = H / 4 + 2;
  std::vector<float> sc(size_t(sw) * size_t(sh)), sm(sc.size());
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      // Sample x stands for card pixel 4x, so the noise keeps its full-size spacing of one unit
      // per 90 pixels.
      float fx = float(x) * 4.0f / 90.0f, fy = float(y) * 4.0f / 90.0f;
      // Noise below 0.42 becomes clear sky and above 0.78 full cloud.
      sc[size_t(y) * size_t(sw) + size_t(x)] = Smoothstep(0.42f, 0.78f, Fbm(fx, fy, 4, 1234u));
      // Half the frequency, a shift and another seed, so the colour patches do not follow the
      // cloud shapes.
      sm[size_t(y) * size_t(sw) + size_t(x)] = Noise2(fx * 0.5f + 7.7f, fy * 0.5f, 99u);
    }
  Canvas dust(W, H);
  StarDust(dust, p, 77, 44, 0.9f);
  float cx = p.x + p.w / 2, cy = p.y + p.h / 2;
  // The same centre NumberFace uses for its digits, so the halo lies behind the number.
  Vec2 mid{W * 0.5f, H * 0.47f};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * size_t(W) + size_t(x);
      float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      // Distances are negative inside the outline: a pixel centre 0.2 inside gives 0.7, one more
      // than half a pixel outside gives 0.
      t.cover[i] = std::clamp(0.5f - SdRoundRect(fx, fy, cx, cy, p.w / 2, p.h / 2, p.r), 0.0f, 1.0f);
      // Pixels outside the panel keep the zeros from assign.
      if (t.cover[i] <= 0) continue;
      float u = fx / 4.0f, v = fy / 4.0f;
      // Stops one short of the last sample, because the blend also reads the next column and the
      // next row.
      int ix = std::min(int(u), sw - 2), iy = std::min(int(v), sh - 2);
      float tx = u - float(ix), ty = v - float(iy);
      auto bil = [&](const std::vector<float>& m) {
        size_t k = size_t(iy) * size_t(sw) + size_t(ix);
        float a = m[k] + (m[k + 1] - m[k]) * tx, b = m[k + size_t(sw)] + (m[k + size_t(sw) + 1] - m[k + size_t(sw)]) * tx;
        return a + (b - a) * ty;
      };
      t.cloud[i] = bil(sc);
      t.hue[i] = bil(sm);
      // The dust is white on a clear canvas, so its alpha alone tells how bright it is.
      t.dust[i] = std::min(1.0f, dust.Pixel(x, y)[3]);
      float dx = fx - mid.x, dy = fy - mid.y;
      float r2 = (dx * dx + dy * dy) / (150.0f * 150.0f);
      // Falls to nothing 150 pixels from the centre; at 75 pixels r2 is 0.25 and the halo about
      // 0.32.
      t.halo[i] = r2 < 1 ? std::pow(1 - r2, 4.0f) : 0.0f;
    }
  return t;
}

// Paints the panel's sky: a vertical gradient from `top` to the night,
// clouds mixing `cloudA` and `cloudB`, a halo in `haloCol` and white dust.
// `variant` mirrors the clouds so cards of one template do not look alike.
void PaintPanel(Canvas& c, const CardTemplate& t, RGBA top, RGBA cloudA, RGBA cloudB, float cloudDensity, RGBA haloCol,
                float haloStrength, int variant) {
  // Bit 0 mirrors left to right and bit 1 top to bottom, so variant 3 does both and 4 looks like 0
  // again.
  bool fx = variant & 1, fy = variant & 2;
  for (int y = 0; y < H; ++y) {
    float g = float(y) / float(H);
    // Runs from top to a mix that is 60 percent night at 0.55 of the height, then on to ink. Both
    // halves share that mix, so they join without a step.
    RGBA base = g < 0.55f ? Mix(top, Mix(top, pal::kNight, 0.6f), g / 0.55f) : Mix(Mix(top, pal::kNight, 0.6f), pal::kInk, (g - 0.55f) / 0.45f);
    int sy = fy ? H - 1 - y : y;
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * size_t(W) + size_t(x);
      float a = t.cover[i];
      if (a <= 0) continue;
      // Clouds, hue and dust come from the mirrored pixel, while cover and halo keep using i,
      // because the panel and the number stay where they are. A mirrored pixel outside the panel
      // reads as 0.
      size_t j = size_t(sy) * size_t(W) + size_t(fx ? W - 1 - x : x);
      float cl = t.cloud[j] * cloudDensity;
      RGBA col = Mix(base, Mix(cloudA, cloudB, t.hue[j]), cl);
      float h = t.halo[i] * haloStrength, d = t.dust[j];
      // Light is added on top of the sky, the halo in its own colour and the dust equally in all
      // channels, then held at 1.
      col.r = std::min(1.0f, col.r + haloCol.r * h + d);
      col.g = std::min(1.0f, col.g + haloCol.g * h + d);
      col.b = std::min(1.0f, col.b + haloCol.b * h + d);
      // The panel is the first thing painted, so it is written, not blended.
      float* px = c.Pixel(x, y);
      // Canvas pixels hold colour already multiplied by alpha, hence the factor a. Anything drawn
      // here earlier would be lost, so PaintPanel has to run before the frame and the details.
      px[0] = col.r * a, px[1] = col.g * a, px[2] = col.b * a, px[3] = a;
    }
  }
}

// Lays the template's frame over the card in `accent`: grey 0.5 becomes the
// accent, lighter greys lighten towards white, darker ones darken to black.
void PaintFrame(Canvas& c, const CardTemplate& t, RGBA accent) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const float* s = t.frame.Pixel(x, y);
      // Clear pixels have nothing to add, and skipping them keeps the division below away from
      // zero.
      if (s[3] <= 1e-4f) continue;
      // Dividing by alpha gives back the plain grey. Red can stand for all channels because the
      // template frame was drawn in greys.
      float g = s[0] / s[3];
      // For an accent channel of 0.8, grey 0.25 gives 0.4, grey 0.5 gives 0.8 and grey 0.75 gives
      // 0.9, so the border keeps its light and shade in any colour.
      auto ramp = [g](float a) { return g < 0.5f ? a * 2 * g : 1 - (1 - a) * (2 - 2 * g); };
      c.Put(x, y, RGBA{ramp(accent.r), ramp(accent.g), ramp(accent.b), 1}, s[3], Blend::Over);
    }
}

// Builds one face from back to front: sky, frame, ring and stars, number, then the corner badges.
// Only the template is shared between faces.
eng::SpritePtr NumberFace(const CardTemplate& t, int value) {
  Canvas c(W, H);
  RGBA col = ValueColour(value);
  // The highest card swaps its own hue for gold on the border and gets two extra sparkles.
  bool top = value == 10;
  RGBA accent = top ? pal::kGold : Shade(col, -0.05f);
  Vec2 mid{W * 0.5f, H * 0.47f};
  PaintPanel(c, t, Mix(Shade(col, -0.72f), pal::kNightBlue, 0.2f), Shade(col, -0.2f), Mix(col, pal::kMana, 0.4f), 0.45f,
             col, 0.45f, value);
  PaintFrame(c, t, accent);

  // The orbit ring the number sits in, with `value` stars along its lower arc.
  c.Ring(mid, 92, 2.2f, Paint(Shade(col, 0.35f)).Alpha(0.55f));
  c.Ring(mid, 100, 1.0f, Paint(Shade(col, 0.6f)).Alpha(0.25f));
  for (int i = 0; i < value; ++i) {
    // A single star sits in the middle; without this case value - 1 would divide by zero.
    float t = value == 1 ? 0.5f : float(i) / float(value - 1);
    // Half a pi points straight down, as y grows downwards. The arc spans 1 radian up to five
    // stars and 1.7 above that, so ten stars still stand about 21 pixels apart.
    float a = kPi * 0.5f + (t - 0.5f) * (value <= 5 ? 1.0f : 1.7f);
    Vec2 q{mid.x + std::cos(a) * 112, mid.y + std::sin(a) * 112};
    c.Glow(q, 9, col, 0.7f);
    c.Circle(q, 4.2f, Paint(pal::kInk).Alpha(0.8f));
    c.Circle(q, 3.2f, Paint(Shade(col, 0.75f)));
  }

  // The number: dark outline, a coloured glow, white fill.
  std::string text = std::to_string(value);
  TextStyle big;
  // Two digits have to fit inside the same ring, so 10 is set smaller and thinner, with a little
  // space between the digits.
  big.size = value == 10 ? 118 : 138;
  big.stroke = value == 10 ? 21 : 24;
  big.tracking = value == 10 ? 0.12f : 0.0f;
  Paint numberFill = Paint::Linear({0, mid.y - big.size / 2}, {0, mid.y + big.size / 2}, RGBA{1, 1, 1},
                                   Mix(RGBA{1, 1, 1}, col, 0.28f));
  DrawLabel(c, text, mid, big, numberFill, pal::kInk, 6, col, 10);
  // A highlight on the upper half of the strokes.
  {
    TextStyle hi = big;
    // A thinner stroke, shifted up and left, keeps the shine within the white of the digits; its
    // paint fades out 10 pixels below the centre.
    hi.stroke = big.stroke * 0.35f;
    Paint shine = Paint::Linear({0, mid.y - big.size / 2}, {0, mid.y + 10}, RGBA{1, 1, 1, 0.6f}, RGBA{1, 1, 1, 0});
    DrawText(c, text, {mid.x - 2, mid.y - 3}, hi, shine);
  }

  // Corner values so a fanned or overlapped card still reads.
  TextStyle small;
  small.size = 30;
  small.stroke = 6.5f;
  small.tracking = 0.08f;
  // The badge is drawn once and placed in both corners.
  Canvas badge(56, 56);
  Vec2 bc{28, 28};
  badge.Circle(bc, 25, Paint::Radial(bc, 25, Shade(col, -0.3f), Shade(col, -0.75f)));
  badge.Ring(bc, 25, 2.0f, Paint(Shade(col, 0.3f)));
  DrawLabel(badge, text, bc, small, Paint(RGBA{1, 1, 1}), pal::kInk, 2.5f);
  c.Draw(badge, 10, 14, 56, 56);
  // With a badge 56 pixels wide, these offsets leave the same 10 pixels at the side and 14 at the
  // bottom as the first badge has at the left and top.
  c.Draw(badge, W - 66.0f, H - 70.0f, 56, 56);
  if (top) {
    // The sparkles take the top right and bottom left corners, the two without a badge.
    for (Vec2 q : {Vec2{W - 40.0f, 40}, Vec2{40, H - 40.0f}}) c.Sparkle(q, 16, pal::kGoldPale, 0.9f);
  }
  return MakeSprite("Face" + text, c);
}

// Every length is multiplied by s and measured from m, so the emblem can be drawn at any size.
// Parts are painted back to front, each covering the middle of the one before.
void DrawEmberEmblem(Canvas& c, Vec2 m, float s, RGBA glow, RGBA core) {
  // A flame in a diamond, the game's mark.
  c.Glow(m, 90 * s, glow, 0.45f);
  std::vector<Vec2> diamond = {{m.x, m.y - 70 * s}, {m.x + 52 * s, m.y}, {m.x, m.y + 70 * s}, {m.x - 52 * s, m.y}};
  c.Polygon(diamond, Paint::Linear({m.x, m.y - 70 * s}, {m.x, m.y + 70 * s}, pal::kGold, pal::kGoldDeep));
  // Smaller than the gold diamond, which stays visible around it as a rim.
  std::vector<Vec2> inner = {{m.x, m.y - 60 * s}, {m.x + 43 * s, m.y}, {m.x, m.y + 60 * s}, {m.x - 43 * s, m.y}};
  c.Polygon(inner, Paint::Radial(m, 60 * s, Shade(pal::kNightBlue, 0.1f), pal::kInk));
  // Flame: two curved sides meeting at a tip.
  std::vector<Vec2> flame;
  // These 21 points go round through the bottom, the left and the top to form the round body; the
  // three points after the loop add the tip, 44 units above the centre.
  for (int i = 0; i <= 20; ++i) {
    float t = float(i) / 20.0f;
    float a = kPi * (0.15f + 1.7f * t);
    flame.push_back({m.x + std::cos(a) * 20 * s, m.y + 14 * s + std::sin(a) * 20 * s});
  }
  flame.push_back({m.x - 6 * s, m.y - 20 * s});
  flame.push_back({m.x + 2 * s, m.y - 44 * s});
  flame.push_back({m.x + 14 * s, m.y - 16 * s});
  c.Glow({m.x, m.y + 4 * s}, 40 * s, core, 0.6f);
  c.Polygon(flame, Paint::Linear({m.x, m.y - 44 * s}, {m.x, m.y + 34 * s}, pal::kGoldPale, core));
  c.Circle({m.x, m.y + 16 * s}, 9 * s, Paint(pal::kGoldPale));
}

eng::SpritePtr CardBack(bool skill) {
  Canvas c(W, H);
  RGBA base = skill ? Hex(0x2a1446) : Hex(0x0f1d44);
  RGBA glow = skill ? Hex(0xb06cff) : Hex(0x3f8cff);
  Paint fill = Paint::Radial({W * 0.5f, H * 0.5f}, H * 0.6f, Shade(base, 0.1f), pal::kInk);
  // The frame comes first because it returns the panel rectangle that everything below is placed
  // by.
  CardPanel p = DrawCardFrame(c, pal::kGold, pal::kGoldDeep, fill);
  Vec2 m{W * 0.5f, H * 0.5f};
  // Clipped to the panel so that clouds and dust do not spill onto the metal border.
  InsidePanel(c, p, [&](Canvas& l) {
    DrawNebula(l, p.x, p.y, p.w, p.h, Shade(glow, -0.3f), Shade(base, 0.3f), skill ? 31u : 17u, 0.35f, 80);
    StarDust(l, p, skill ? 5 : 3, 60, 0.9f);
  });
  // Orbit lines and a fine inner border.
  c.RoundRectStroke(p.x + 10, p.y + 10, p.w - 20, p.h - 20, p.r, 1.5f, Paint(pal::kGold).Alpha(0.55f));
  // Three ellipses with radii of 70 by 40, 92 by 53 and 114 by 66, tilted by -0.5, 0 and 0.5
  // radians so that they cross.
  for (int i = 0; i < 3; ++i)
    c.EllipseRing(m, 70.0f + 22.0f * float(i), 40.0f + 13.0f * float(i), 1.3f, -0.5f + 0.5f * float(i),
                  Paint(Shade(glow, 0.4f)).Alpha(0.45f));
  // Corner ornaments.
  for (int i = 0; i < 4; ++i) {
    // The remainder picks left or right and the quotient top or bottom, so 0 to 3 visit top left,
    // top right, bottom left and bottom right.
    Vec2 q{i % 2 ? p.x + p.w - 24 : p.x + 24, i / 2 ? p.y + p.h - 24 : p.y + 24};
    c.Polygon(StarShape(q, 9, 3, 4), Paint(pal::kGold));
  }
  if (skill) {
    c.Glow(m, 90, glow, 0.4f);
    c.Polygon(StarShape(m, 66, 26, 8, 0), Paint::Linear({m.x, m.y - 66}, {m.x, m.y + 66}, pal::kGold, pal::kGoldDeep));
    // Each star is smaller than the one below it, which leaves a gold edge around the dark centre.
    c.Polygon(StarShape(m, 54, 22, 8, 0), Paint::Radial(m, 54, Shade(base, 0.3f), pal::kInk));
    c.Glow(m, 34, glow, 0.8f);
    c.Polygon(StarShape(m, 30, 9, 4, 0), Paint(pal::kGoldPale));
  } else {
    DrawEmberEmblem(c, m, 1.0f, glow, pal::kEmber);
  }
  return MakeSprite(skill ? "SkillCardBack" : "CardBack", c);
}

eng::SpritePtr CardGlow() {
  // The canvas is the card enlarged by kCardGlowScale, so the sprite lines up with a card only
  // when shown at that same scale.
  int gw = int(std::lround(W * kCardGlowScale)), gh = int(std::lround(H * kCardGlowScale));
  Canvas c(gw, gh);
  float cx = gw * 0.5f, cy = gh * 0.5f;
  c.ShadeBox(0, 0, gw, gh, [&](float x, float y) {
    // Measured from an outline 2 pixels inside the card's edge, so the brightest line lies just
    // within the card.
    float d = SdRoundRect(x, y, cx, cy, W * 0.5f - 2, H * 0.5f - 2, 20);
    float a;
    // Both formulas give 1 at d = 0, so the glow has no step at the outline. At 11 pixels outside
    // it is down to about 0.32.
    if (d > 0)
      a = std::exp(-d / 11.0f) * 0.85f + std::exp(-d / 3.0f) * 0.15f;
    else
      a = 0.16f + 0.84f * std::exp(d / 5.0f);  // a faint wash over the face, bright at the edge
    return RGBA{1, 1, 1, std::min(1.0f, a)};
  });
  return MakeSprite("CardGlow", c);
}

// --- Skill art -------------------------------------------------------------------

struct SkillLook {
  RGBA accent;
  std::string label;
};

void ManaGem(Canvas& c) {
  // The constants are fractions of the card: x and the radius of its width, y of its height.
  Vec2 g{kSkillManaGemX * W, kSkillManaGemY * H};
  float r = kSkillManaGemR * W;
  c.Glow(g, r * 1.8f, pal::kMana, 0.5f);
  c.Circle(g, r + 3, Paint(pal::kInk));
  // Stacked discs make the rims: ink shows for 3 pixels outside the gold, and the gold for 4
  // outside the blue.
  c.Circle(g, r, Paint::Linear({g.x, g.y - r}, {g.x, g.y + r}, pal::kGold, pal::kGoldDeep));
  c.Circle(g, r - 4, Paint::Radial({g.x - r * 0.3f, g.y - r * 0.35f}, r * 1.2f, Hex(0x6fd0ff), Hex(0x0b2a7a)));
  c.Ellipse({g.x - r * 0.25f, g.y - r * 0.45f}, r * 0.45f, r * 0.22f, Paint(RGBA{1, 1, 1}).Alpha(0.35f));
}

// Needs at least two points, and the last two must differ, because the head takes its direction
// from them and divides by their distance.
void Arrow(Canvas& c, const std::vector<Vec2>& path, float width, const Paint& p) {
  c.Polyline(path, width, p);
  Vec2 a = path[path.size() - 2], b = path.back();
  float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  dx /= len, dy /= len;
  // The head grows with the line: a width of 7 gives a base 28 pixels across and a tip 15.4 pixels
  // past the end of the path.
  float s = width * 2.0f;
  Vec2 tip{b.x + dx * s * 1.1f, b.y + dy * s * 1.1f};
  c.Polygon({tip, {b.x - dy * s, b.y + dx * s}, {b.x + dy * s, b.y - dx * s}}, p);
}

// Gives n + 1 points with both ends included. As y grows downwards, a rising angle turns clockwise
// on the screen.
std::vector<Vec2> ArcPts(Vec2 m, float r, float a0, float a1, int n = 24) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * float(i) / float(n);
    pts.push_back({m.x + std::cos(a) * r, m.y + std::sin(a) * r});
  }
  return pts;
}

// Each known id draws its picture and returns; an unknown one falls through and draws nothing, so
// the porthole behind stays empty.
void SkillIcon(Canvas& c, const std::string& id, Vec2 m, RGBA accent) {
  RGBA light = Shade(accent, 0.55f);
  Paint white = Paint::Linear({0, m.y - 60}, {0, m.y + 60}, RGBA{1, 1, 1}, light);
  auto modifier = [&](const std::string& text, float size) {
    TextStyle st;
    st.size = size;
    st.stroke = size * 0.17f;
    st.tracking = 0.06f;
    DrawLabel(c, text, m, st, white, pal::kInk, 5, accent, 9);
  };
  if (id == skill_ids::kPlus1Modifier) return modifier("+1", 96);
  if (id == skill_ids::kPlus2Modifier) return modifier("+2", 96);
  if (id == skill_ids::kPlus3Modifier) return modifier("+3", 96);
  if (id == skill_ids::kMinus1Modifier) return modifier("-1", 96);
  if (id == skill_ids::kMinus2Modifier) return modifier("-2", 96);
  if (id == skill_ids::kMinus3Modifier) return modifier("-3", 96);
  // The two choices sit on a diagonal, 1 at the upper left and 2 at the lower right, with a slash
  // between them.
  if (id == skill_ids::kPlus1Or2Modifier || id == skill_ids::kMinus1Or2Modifier) {
    bool plus = id == skill_ids::kPlus1Or2Modifier;
    TextStyle st;
    st.size = 62;
    st.stroke = 11;
    st.tracking = 0.04f;
    std::string sign = plus ? "+" : "-";
    DrawLabel(c, sign + "1", {m.x - 40, m.y - 26}, st, white, pal::kInk, 4, accent, 7);
    DrawLabel(c, sign + "2", {m.x + 40, m.y + 30}, st, white, pal::kInk, 4, accent, 7);
    c.Line({m.x + 22, m.y - 44}, {m.x - 22, m.y + 48}, 7, Paint(light));
    return;
  }
  if (id == skill_ids::kChaos) {
    // A spiral galaxy: arms of glowing dots.
    c.Glow(m, 70, accent, 0.7f);
    for (int arm = 0; arm < 3; ++arm)
      for (int i = 0; i < 40; ++i) {
        float t = float(i) / 40.0f;
        // 2.0944 is a third of a turn, which spaces the three arms evenly; each then winds through
        // about 4.2 radians.
        float a = float(arm) * 2.0944f + t * 4.2f;
        float r = 6 + t * 62;
        Vec2 q{m.x + std::cos(a) * r, m.y + std::sin(a) * r * 0.92f};
        // Dots shrink and move from white towards the accent as they get farther from the core.
        c.Glow(q, 7 - t * 4, Mix(RGBA{1, 1, 1}, light, t), 0.8f);
      }
    c.Glow(m, 18, RGBA{1, 1, 1}, 1.0f);
    TextStyle st;
    st.size = 26, st.stroke = 5;
    DrawLabel(c, "?", {m.x + 50, m.y - 50}, st, Paint(RGBA{1, 1, 1}), pal::kInk, 3);
    DrawLabel(c, "?", {m.x - 52, m.y + 46}, st, Paint(RGBA{1, 1, 1}), pal::kInk, 3);
    return;
  }
  if (id == skill_ids::kHandTableSwap) {
    MiniCard(c, {m.x - 28, m.y + 4}, 78, -0.2f, accent, pal::kGold);
    MiniCard(c, {m.x + 28, m.y - 4}, 78, 0.2f, Shade(accent, -0.3f), pal::kGold);
    Paint ap(RGBA{1, 1, 1});
    // This arc runs left to right over the top and the next right to left along the bottom, so the
    // pair reads as a clockwise exchange.
    Arrow(c, ArcPts(m, 66, kPi * 1.15f, kPi * 1.75f), 7, ap);
    Arrow(c, ArcPts(m, 66, kPi * 0.15f, kPi * 0.75f), 7, ap);
    return;
  }
  if (id == skill_ids::kHealthSap || id == skill_ids::kHealthDrain) {
    // The two skills share the heart: this one is red with a green cross, the other violet with a
    // crack and a drop.
    bool give = id == skill_ids::kHealthSap;
    RGBA heart = give ? Hex(0xff5470) : Hex(0x9c3cff);
    c.Glow(m, 80, give ? pal::kHeal : heart, 0.55f);
    auto shape = HeartShape({m.x, m.y + 4}, 118);
    // Slightly larger than the coloured heart and painted before it, so a dark outline is left
    // showing.
    c.Polygon(HeartShape({m.x, m.y + 4}, 128), Paint(pal::kInk));
    c.Polygon(shape, Paint::Radial({m.x - 18, m.y - 20}, 80, Shade(heart, 0.45f), Shade(heart, -0.45f)));
    c.Ellipse({m.x - 24, m.y - 18}, 14, 9, Paint(RGBA{1, 1, 1}).Alpha(0.45f));
    if (give) {
      // Both dark bars are drawn before both green ones; otherwise the second dark bar would cut
      // through the first green one.
      c.Line({m.x, m.y - 16}, {m.x, m.y + 28}, 12, Paint(pal::kInk));
      c.Line({m.x - 22, m.y + 6}, {m.x + 22, m.y + 6}, 12, Paint(pal::kInk));
      c.Line({m.x, m.y - 16}, {m.x, m.y + 28}, 7, Paint(pal::kHeal));
      c.Line({m.x - 22, m.y + 6}, {m.x + 22, m.y + 6}, 7, Paint(pal::kHeal));
    } else {
      // A crack and a falling drop.
      c.Polyline({{m.x + 4, m.y - 28}, {m.x - 8, m.y - 6}, {m.x + 8, m.y + 8}, {m.x - 2, m.y + 34}}, 5,
                 Paint(pal::kInk));
      std::vector<Vec2> drop;
      Vec2 d{m.x + 44, m.y + 52};
      // The arc leaves a gap at the top, and the point added after the loop closes it into the
      // drop's tip.
      for (int i = 0; i <= 20; ++i) {
        float a = kPi * (-0.25f + 1.5f * float(i) / 20.0f);
        drop.push_back({d.x + std::cos(a) * 10, d.y + std::sin(a) * 10});
      }
      drop.push_back({d.x, d.y - 22});
      c.Polygon(drop, Paint(Hex(0xd05cff)));
    }
    return;
  }
  if (id == skill_ids::kTransfer) {
    MiniCard(c, {m.x - 34, m.y + 20}, 76, -0.12f, Hex(0x3f8cff), pal::kGold);
    MiniCard(c, {m.x + 34, m.y - 20}, 76, 0.12f, Hex(0xff4d5e), pal::kGold);
    Paint ap(RGBA{1, 1, 1});
    Arrow(c, {{m.x - 40, m.y - 34}, {m.x - 10, m.y - 58}, {m.x + 16, m.y - 64}}, 7, ap);
    // The first arrow turned half round about the centre, so the two show cards going both ways.
    Arrow(c, {{m.x + 40, m.y + 34}, {m.x + 10, m.y + 58}, {m.x - 16, m.y + 64}}, 7, ap);
    return;
  }
  if (id == skill_ids::kSplit) {
    c.Glow(m, 70, accent, 0.6f);
    MiniCard(c, {m.x - 26, m.y}, 96, -0.22f, accent, pal::kGold);
    MiniCard(c, {m.x + 26, m.y}, 96, 0.22f, accent, pal::kGold);
    // The lightning crack that splits them.
    std::vector<Vec2> bolt = {{m.x + 6, m.y - 66}, {m.x - 8, m.y - 10}, {m.x + 8, m.y - 4}, {m.x - 6, m.y + 66}};
    // A wide dark line under a narrow white one gives the bolt an outline that stands out against
    // both cards.
    c.Polyline(bolt, 11, Paint(pal::kInk));
    c.Polyline(bolt, 5, Paint(RGBA{1, 1, 1}));
    c.Glow(m, 30, RGBA{1, 1, 1}, 0.5f);
    return;
  }
  if (id == skill_ids::kDelete) {
    // A black hole swallowing a card.
    c.Glow(m, 84, accent, 0.8f);
    for (int i = 0; i < 4; ++i)
      c.EllipseRing(m, 62.0f - float(i) * 9, 22.0f - float(i) * 3, 3.0f, -0.35f,
                    Paint(Mix(pal::kEmber, accent, float(i) / 3.0f)).Alpha(0.9f));
    MiniCard(c, {m.x + 36, m.y - 38}, 50, 0.6f, Hex(0x3f8cff), pal::kGold);
    // Painted after the rings and the card, so it hides the middle of the rings and any part of
    // the card that reaches it.
    c.Circle(m, 30, Paint(RGBA{0, 0, 0, 1}));
    c.Ring(m, 31, 2.5f, Paint(pal::kGoldPale).Alpha(0.9f));
    return;
  }
  if (id == skill_ids::kShield) {
    c.Glow(m, 80, accent, 0.6f);
    // Three shields, each smaller than the last, form a dark outline, a gold rim and the coloured
    // face.
    c.Polygon(ShieldShape({m.x, m.y + 2}, 124, 144), Paint(pal::kInk));
    c.Polygon(ShieldShape({m.x, m.y}, 112, 130), Paint::Linear({m.x, m.y - 65}, {m.x, m.y + 65}, pal::kGoldPale, pal::kGoldDeep));
    c.Polygon(ShieldShape({m.x, m.y + 2}, 92, 108), Paint::Radial({m.x - 14, m.y - 24}, 90, Shade(accent, 0.4f), Shade(accent, -0.6f)));
    c.Polygon(StarShape({m.x, m.y - 2}, 28, 11, 4), Paint(pal::kGoldPale));
    return;
  }
}

// Gives the colour and the plate text for an id. The plain modifiers share a look by sign, so only
// the icon tells +1 from +3. An id not listed gets grey and a general label, which still makes a
// complete card.
SkillLook LookFor(const std::string& id) {
  using namespace skill_ids;
  if (id == kPlus1Or2Modifier) return {Hex(0x8f6bff), "WILD RAISE"};
  if (id == kMinus1Or2Modifier) return {Hex(0xc4469a), "WILD LOWER"};
  if (id == kPlus1Modifier || id == kPlus2Modifier || id == kPlus3Modifier) return {Hex(0x2f9bff), "RAISE"};
  if (id == kMinus1Modifier || id == kMinus2Modifier || id == kMinus3Modifier) return {Hex(0xff4a4a), "LOWER"};
  if (id == kChaos) return {Hex(0xc43cff), "CHAOS"};
  if (id == kHandTableSwap) return {Hex(0x17c6b5), "SWAP"};
  if (id == kHealthSap) return {Hex(0x33d17a), "LIFE SAP"};
  if (id == kHealthDrain) return {Hex(0x8b2bd9), "LIFE DRAIN"};
  if (id == kTransfer) return {Hex(0xff8a2b), "TRANSFER"};
  if (id == kSplit) return {Hex(0x3ad6ff), "SPLIT"};
  if (id == kDelete) return {Hex(0x7a3cff), "DELETE"};
  if (id == kShield) return {Hex(0x5aa8ff), "SHIELD"};
  return {Hex(0x8888aa), "SKILL"};
}

// Follows the same order as a number face: the sky first because it overwrites, then the frame,
// the porthole with its icon, the name plate and the gem. variant only chooses how the clouds are
// mirrored.
eng::SpritePtr SkillArt(const CardTemplate& t, const std::string& id, int variant) {
  Canvas c(W, H);
  SkillLook look = LookFor(id);
  PaintPanel(c, t, Mix(Shade(look.accent, -0.75f), pal::kNightBlue, 0.3f), Shade(look.accent, -0.3f),
             Shade(look.accent, 0.1f), 0.4f, look.accent, 0.3f, variant);
  PaintFrame(c, t, pal::kGold);
  // The art window: a round porthole in the accent colour.
  Vec2 m{W * 0.5f, H * 0.46f};
  c.Glow(m, 110, look.accent, 0.35f);
  c.Circle(m, 90, Paint(pal::kInk).Alpha(0.6f));
  c.Circle(m, 86, Paint::Radial({m.x, m.y - 20}, 100, Shade(look.accent, -0.35f), Shade(look.accent, -0.85f)));
  c.Ring(m, 87, 4, Paint::Linear({m.x, m.y - 90}, {m.x, m.y + 90}, pal::kGoldPale, pal::kGoldDeep));
  SkillIcon(c, id, m, look.accent);
  // Name plate.
  float py = H - 78.0f;
  c.RoundRect(30, py - 22, W - 60.0f, 44, 12, Paint(pal::kInk).Alpha(0.9f));
  c.RoundRect(32, py - 20, W - 64.0f, 40, 10,
              Paint::Linear({0, py - 20}, {0, py + 20}, Shade(look.accent, -0.2f), Shade(look.accent, -0.7f)));
  c.RoundRectStroke(32, py - 20, W - 64.0f, 40, 10, 2, Paint(pal::kGold));
  TextStyle st;
  st.size = 19;
  st.stroke = 4.2f;
  st.tracking = 0.16f;
  float tw = TextWidth(look.label, st);
  // A label too long for the plate has size and stroke cut by the same factor, so its letters keep
  // their weight: at twice the room, size 19 becomes 9.5.
  if (tw > W - 84.0f) {
    float k = (W - 84.0f) / tw;
    st.size *= k, st.stroke *= k;
  }
  DrawLabel(c, look.label, {W * 0.5f, py}, st, Paint(RGBA{1, 1, 1}), pal::kInk, 2);
  // Drawn last so that neither the frame nor the porthole's glow covers it.
  ManaGem(c);
  return MakeSprite(id, c);
}

// Built on the first call. C++ runs the set-up of a local static once even when several threads
// arrive together, which matters because builders can run side by side; after that the template is
// only read.
const CardTemplate& Template() {
  // Pure function of constants, so one copy serves every registration.
  static const CardTemplate t = BuildTemplate();
  return t;
}

}  // namespace

void RegisterCards(Sink& res) {
  std::vector<eng::SpritePtr> faces;
  // The set is in order of value, so the face for value v is at index v - 1.
  for (int v = 1; v <= 10; ++v) faces.push_back(NumberFace(Template(), v));
  res.AddSprites(kNumberCardSprites, std::move(faces));
  res.AddSprite(kCardBack, CardBack(false));
  res.AddSprite(kSkillCardBack, CardBack(true));
  res.AddSprite(kCardGlow, CardGlow());
}

void RegisterSkillArt(Sink& res, int part, int parts) {
  const auto& ids = SkillIds();
  // Takes every parts-th id: with 3 shares, share 1 makes ids 1, 4, 7 and so on. Shares 0 to parts
  // - 1 together cover each id once. The max keeps a parts of 0 from looping for ever, and passing
  // the index in the full list keeps a picture the same however the work is split.
  for (size_t i = size_t(part); i < ids.size(); i += size_t(std::max(1, parts)))
    res.AddSprite(SkillArtPath(ids[i]), SkillArt(Template(), ids[i], int(i)));
}

}  // namespace ember::procgen::detail
