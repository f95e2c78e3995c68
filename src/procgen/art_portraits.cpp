// Enemy portraits, a roster of creatures per planet, and the player's
// pilot. Each portrait is built from a seed: a kind of creature, its
// colours from the planet's theme, and its features.
#include <cmath>
#include <cstddef>
#include <iterator>

#include "procgen/art.h"

namespace ember::procgen::detail {
namespace {

// Paints 256-pixel character pictures in layers on one canvas and hands them to the sink as
// sprites. Portrait turns a planet and a roster index into seeds, a kind and colours, then paints
// backdrop, shoulders, head, a crown for a boss and a vignette before cutting the picture round.
// The head painters share one signature and are picked from a table by kind. A single generator
// runs from SkinFor through DrawCreature into the head painter, so adding, removing or moving a
// draw changes what comes after it. Pilot reuses the backdrop and the round cut but paints its
// figure from fixed shapes.
constexpr float kPi = 3.14159265f;
constexpr int S = 256;

// The values index kCreatureDrawers and drive the rotation in Portrait, so a new kind goes before
// Count and needs a drawer at the same position in the table.
enum class Kind { Blob, Robot, Crystal, Hooded, Insect, Cyclops, Jelly, Count };

// Covers the whole square, so it has to run before anything else is painted. It has its own
// generator, made from the seed argument, so changing the number of stars leaves the creature's
// features as they are.
void Backdrop(Canvas& c, RGBA theme, uint64_t seed, bool boss) {
  Vec2 m{S * 0.5f, S * 0.42f};
  c.ShadeBox(0, 0, S, S, [&](float x, float y) {
    float dx = (x - m.x) / S, dy = (y - m.y) / S;
    float r = std::sqrt(dx * dx + dy * dy);
    RGBA inner = Mix(Shade(theme, -0.2f), pal::kNightBlue, 0.3f);
    // The distance r is in picture widths, measured from a centre a little above the middle. The
    // lower corners lie sqrt(0.5² + 0.58²), about 0.77, away, so the fade to ink ends just before
    // them.
    return Mix(inner, pal::kInk, Smoothstep(0.0f, 0.75f, r));
  });
  Rng rng(seed);
  for (int i = 0; i < 26; ++i)
    c.Glow({rng.Range(0, float(S)), rng.Range(0, float(S))}, rng.Range(0.8f, 2.2f), RGBA{1, 1, 1}, rng.Range(0.3f, 0.8f));
  if (boss) {
    // A blazing aura behind a boss.
    c.Glow({m.x, m.y + 10}, 150, pal::kEmber, 0.55f);
    // Sixteen rays stand 22.5 degrees apart. They are 140 pixels long while the side of the
    // picture is only 128 away, so the gradient has to reach zero alpha at the tip or the sideways
    // rays would look chopped off.
    for (int i = 0; i < 16; ++i) {
      float a = float(i) / 16.0f * 2 * kPi;
      Vec2 tip{m.x + std::cos(a) * 140, m.y + 10 + std::sin(a) * 140};
      c.Line({m.x, m.y + 10}, tip, 14, Paint::Linear({m.x, m.y + 10}, tip, Hex(0xffd070, 0.5f), Hex(0xff4010, 0.0f)), Blend::Add, 3);
    }
  } else {
    c.Glow({m.x, m.y + 10}, 120, Shade(theme, 0.3f), 0.3f);
  }
}

// Shading over what was just painted: light from the upper left, shadow below.
void ShadeBody(Canvas& c, Vec2 centre, float r) {
  // Both circles fade to nothing at their own radius, so neither leaves a visible edge. For r = 70
  // the light sits 24.5 left and 28 up with radius 63, and the shadow 28 right and 38.5 down with
  // radius 77.
  c.Circle({centre.x - r * 0.35f, centre.y - r * 0.4f}, r * 0.9f, Paint::Radial({centre.x - r * 0.35f, centre.y - r * 0.4f}, r * 0.9f, RGBA{1, 1, 1, 0.22f}, RGBA{1, 1, 1, 0}), Blend::Atop, 2);
  c.Circle({centre.x + r * 0.4f, centre.y + r * 0.55f}, r * 1.1f, Paint::Radial({centre.x + r * 0.4f, centre.y + r * 0.55f}, r * 1.1f, RGBA{0, 0, 0.05f, 0.45f}, RGBA{0, 0, 0, 0}), Blend::Atop, 2);
}

void Eye(Canvas& c, Vec2 p, float rx, float ry, RGBA iris, bool glowing, float look) {
  // The glowing style returns early: it has no outline or pupil and ignores look. Bosses get it
  // through their flag, and DrawJelly asks for it outright.
  if (glowing) {
    c.Glow(p, rx * 2.2f, iris, 0.8f);
    c.Ellipse(p, rx, ry, Paint::Radial(p, std::max(rx, ry), RGBA{1, 1, 1}, iris));
    return;
  }
  c.Ellipse(p, rx + 2.5f, ry + 2.5f, Paint(pal::kInk));
  c.Ellipse(p, rx, ry, Paint::Radial({p.x, p.y - ry * 0.3f}, std::max(rx, ry) * 1.2f, RGBA{1, 1, 1}, Hex(0xc8d0e0)));
  // Keeps the iris inside the white at full turn. With rx 17 and ry 21 the iris radius is 10.5 and
  // the shift at look = 1 is 4.25, which together stay under 17. Larger factors here or in the
  // next line can push it over the rim.
  Vec2 ip{p.x + look * rx * 0.25f, p.y + ry * 0.1f};
  float ir = std::min(rx, ry) * 0.62f;
  c.Circle(ip, ir, Paint::Radial(ip, ir, Shade(iris, 0.3f), Shade(iris, -0.5f)));
  c.Circle(ip, ir * 0.45f, Paint(pal::kInk));
  c.Circle({ip.x - ir * 0.35f, ip.y - ir * 0.4f}, ir * 0.28f, Paint(RGBA{1, 1, 1}).Alpha(0.9f));
}

void Shoulders(Canvas& c, RGBA body, RGBA trimCol, Kind kind) {
  // The centre lies 28 pixels below the picture, so only the top of each ellipse shows: the
  // outline begins at y = 284 - 92 = 192. The other parts are placed relative to this point.
  Vec2 b{S * 0.5f, S + 28.0f};
  c.Ellipse(b, 118, 92, Paint(pal::kInk));
  c.Ellipse(b, 112, 86, Paint::Linear({0, S - 60.0f}, {0, float(S)}, body, Shade(body, -0.6f)));
  // Robots and crystals get a pad on each shoulder; the other kinds keep the plain slope.
  if (kind == Kind::Robot || kind == Kind::Crystal) {
    c.Ellipse({b.x - 74, b.y - 66}, 30, 18, Paint(Shade(body, 0.2f)));
    c.Ellipse({b.x + 74, b.y - 66}, 30, 18, Paint(Shade(body, 0.2f)));
  }
  // Highlight along the top of the shoulders, a dark neckline and a gem.
  c.Ellipse({b.x - 30, b.y - 62}, 60, 14, Paint(RGBA{1, 1, 1}).Alpha(0.12f), Blend::Atop, 6);
  c.Ellipse({b.x, b.y - 80}, 46, 13, Paint(Shade(body, -0.65f)));
  std::vector<Vec2> trim;
  for (int i = 0; i <= 16; ++i) {
    // The angle runs from 0.1 to 0.9 of pi. With y growing downwards that is the lower arc of a
    // flat ellipse, so the trim hangs like the front of a collar, lowest at y = 284 - 80 + 16 =
    // 220.
    float a = kPi * (0.1f + 0.8f * float(i) / 16.0f);
    trim.push_back({b.x + std::cos(a) * 50, b.y - 80 + std::sin(a) * 16});
  }
  c.Polyline(trim, 3, Paint(trimCol).Alpha(0.8f));
  c.Glow({b.x, b.y - 54}, 12, trimCol, 0.6f);
  // The diamond's top corner, at b.y - 64 = 220, meets the lowest point of the trim, so the gem
  // seems to hang from it. Move the two together.
  c.Polygon({{b.x, b.y - 64}, {b.x + 7, b.y - 54}, {b.x, b.y - 44}, {b.x - 7, b.y - 54}}, Paint(Shade(trimCol, 0.4f)));
}

// What every creature's drawer reads: where the head is and how it looks.
struct Creature {
  // Head centre in canvas pixels. DrawCreature leaves it at this default, so the kinds share one
  // head position over the fixed shoulders.
  Vec2 h{S * 0.5f, S * 0.46f};
  // Enlarges the head outline only. Features given in plain pixels, such as the eyes and the
  // mouths, keep their size on a boss.
  float scale = 1.0f;
  RGBA skin, accent, eyeColour;
  float look = 0;  // where the eyes turn, -1 left to 1 right
  bool boss = false;
};

// The bright centre is moved up and left by about 0.46 r, which puts the far edge of a round head
// 1.46 r away. The gradient radius of 1.5 r therefore reaches its darkest tone right at the lower
// right rim.
Paint HeadFill(const Creature& k, float r) {
  const Vec2 h = k.h;
  return Paint::Radial({h.x - r * 0.3f, h.y - r * 0.35f}, r * 1.5f, Shade(k.skin, 0.25f), Shade(k.skin, -0.45f));
}

// A round head with two antennae and two eyes.
void DrawBlob(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA skin = k.skin, accent = k.accent, eyeColour = k.eyeColour;
  const bool boss = k.boss;
  const float look = k.look;
  float rx = rng.Range(62, 74) * scale, ry = rng.Range(56, 66) * scale;
  for (int s = -1; s <= 1; s += 2) {  // antennae
    // The foot of the antenna lies inside the head ellipse: at 0.4 rx the rim is 0.92 ry up, and
    // the foot only 0.8 ry. The head is painted later and hides the joint.
    Vec2 base{h.x + float(s) * rx * 0.4f, h.y - ry * 0.8f};
    Vec2 tip{base.x + float(s) * rng.Range(12, 30), base.y - rng.Range(30, 44)};
    // Outlines here come from painting a shape twice, first wide in ink and then narrower in
    // colour. The other head painters do the same, so the ink pass must stay first.
    c.Line(base, tip, 8, Paint(pal::kInk));
    c.Line(base, tip, 4, Paint(Shade(skin, -0.2f)));
    c.Glow(tip, 14, accent, 0.8f);
    c.Circle(tip, 6, Paint(Shade(accent, 0.4f)));
  }
  c.Ellipse(h, rx + 4, ry + 4, Paint(pal::kInk));
  c.Ellipse(h, rx, ry, HeadFill(k, rx));
  ShadeBody(c, h, rx);
  // Even the narrowest unscaled head, rx = 62, keeps the eyes apart: the centres are 23.6 from the
  // middle, and 17 of eye plus 2.5 of outline leaves about 4 pixels on each side.
  float ex = rx * 0.38f;
  Eye(c, {h.x - ex, h.y - 6}, 17, 21, eyeColour, boss, look);
  Eye(c, {h.x + ex, h.y - 6}, 17, 21, eyeColour, boss, look);
  c.Polyline({{h.x - 16, h.y + 30}, {h.x, h.y + 36}, {h.x + 16, h.y + 30}}, 4.5f, Paint(pal::kInk));
}

// A rounded box with an aerial and a glowing visor.
void DrawRobot(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA skin = k.skin, eyeColour = k.eyeColour;
  // These are the full width and height of the box, not radii as in the other head painters, hence
  // the halves below.
  float w = rng.Range(124, 142) * scale, hh = rng.Range(100, 116) * scale;
  c.Line({h.x, h.y - hh * 0.5f}, {h.x + 6, h.y - hh * 0.5f - 34}, 6, Paint(pal::kInk));
  c.Glow({h.x + 6, h.y - hh * 0.5f - 36}, 14, Hex(0xff4a4a), 0.9f);
  c.Circle({h.x + 6, h.y - hh * 0.5f - 36}, 5, Paint(Hex(0xffb0a0)));
  c.RoundRect(h.x - w / 2 - 4, h.y - hh / 2 - 4, w + 8, hh + 8, 30, Paint(pal::kInk));
  c.RoundRect(h.x - w / 2, h.y - hh / 2, w, hh, 26, Paint::Linear({h.x - w / 2, h.y - hh / 2}, {h.x + w / 2, h.y + hh / 2}, Shade(skin, 0.35f), Shade(skin, -0.5f)));
  // Visor.
  c.RoundRect(h.x - w * 0.4f, h.y - 18, w * 0.8f, 34, 16, Paint(pal::kInk));
  // The glow goes between the dark slot and the lit strip. It spills over the metal around the
  // visor while the strip stays crisp on top.
  c.Glow(h, w * 0.45f, eyeColour, 0.6f);
  c.RoundRect(h.x - w * 0.36f, h.y - 12, w * 0.72f, 22, 11, Paint::Linear({0, h.y - 12}, {0, h.y + 10}, Shade(eyeColour, 0.6f), eyeColour));
  c.Line({h.x - w * 0.28f, h.y - 5}, {h.x - w * 0.05f, h.y - 5}, 3, Paint(RGBA{1, 1, 1}).Alpha(0.7f));
  for (int s = -1; s <= 1; s += 2) c.Circle({h.x + float(s) * w * 0.38f, h.y + hh * 0.32f}, 4.5f, Paint(Shade(skin, -0.6f)));
  c.RoundRect(h.x - 22, h.y + hh * 0.25f, 44, 8, 4, Paint(Shade(skin, -0.6f)));
}

// A six-sided head under three spikes, with glowing cracks and slit eyes.
void DrawCrystal(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA accent = k.accent, eyeColour = k.eyeColour;
  float r = rng.Range(64, 74) * scale;
  std::vector<Vec2> head;
  for (int i = 0; i < 6; ++i) {
    // The extra pi / 6 turns the hexagon so that it stands on a corner. As y grows downwards, the
    // corners run clockwise on screen: 0 lower right, 1 bottom, 2 lower left, 3 upper left, 4 top,
    // 5 upper right.
    float a = float(i) / 6.0f * 2 * kPi + kPi / 6;
    head.push_back({h.x + std::cos(a) * r * (i % 3 == 1 ? 0.85f : 1.0f), h.y + std::sin(a) * r});
  }
  for (int i = 0; i < 3; ++i) {  // spikes
    float x = h.x + float(i - 1) * r * 0.5f;
    // The middle spike is stretched by 1.4, so a draw of 30 gives 42 pixels there and 30 at the
    // sides. The spikes start inside the head's outline and are painted first, so the head covers
    // their feet.
    float top = h.y - r * 0.8f - rng.Range(28, 46) * (i == 1 ? 1.4f : 1.0f);
    std::vector<Vec2> spike = {{x - 12, h.y - r * 0.6f}, {x, top}, {x + 12, h.y - r * 0.6f}};
    c.Polygon(spike, Paint(pal::kInk), Blend::Over, 3.0f);
    c.Polygon(spike, Paint::Linear({x - 12, 0}, {x + 12, 0}, Shade(accent, 0.6f), Shade(accent, -0.3f)));
  }
  c.Polygon(head, Paint(pal::kInk), Blend::Over, 4.0f);
  c.Polygon(head, HeadFill(k, r));
  // Facets are picked by corner number: top to upper right is lightened here, and bottom to lower
  // left darkened next. Changing the start angle or the number of corners moves them.
  c.Polygon({head[4], head[5], h}, Paint(RGBA{1, 1, 1}).Alpha(0.15f));
  c.Polygon({head[1], head[2], h}, Paint(RGBA{0, 0, 0}).Alpha(0.2f));
  // Glowing cracks and slit eyes.
  c.Polyline({{h.x - r * 0.2f, h.y - r * 0.7f}, {h.x - r * 0.05f, h.y - r * 0.35f}, {h.x - r * 0.25f, h.y - r * 0.15f}}, 3, Paint(Shade(accent, 0.5f)));
  for (int s = -1; s <= 1; s += 2) {
    Vec2 e{h.x + float(s) * r * 0.36f, h.y + 2};
    c.Glow(e, 18, eyeColour, 0.9f);
    // Multiplying by s mirrors the slant, so on both eyes the upper inner corner sits 3 pixels
    // higher than the eye's centre and the outer one 3 lower.
    c.Polygon({{e.x - 14, e.y - 3 * float(s)}, {e.x + 14, e.y + 3 * float(s)}, {e.x + 10, e.y + 7}, {e.x - 12, e.y + 4}}, Paint(Shade(eyeColour, 0.6f)));
  }
  c.Line({h.x - 18, h.y + r * 0.5f}, {h.x + 18, h.y + r * 0.5f}, 4, Paint(pal::kInk));
}

// A hood around a dark face with two glowing eyes and a star.
void DrawHooded(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA skin = k.skin, accent = k.accent, eyeColour = k.eyeColour;
  float r = rng.Range(70, 80) * scale;
  std::vector<Vec2> hood;
  for (int i = 0; i <= 24; ++i) {
    // Sweeps from 0.85 to 2.15 of pi, which passes over the top from lower left to lower right.
    // The two hem corners follow, right one first, so that the outline closes without crossing
    // itself.
    float a = kPi * (0.85f + 1.3f * float(i) / 24.0f);
    hood.push_back({h.x + std::cos(a) * r, h.y + 10 + std::sin(a) * r * 1.05f});
  }
  hood.push_back({h.x + r * 0.9f, h.y + r * 1.1f});
  hood.push_back({h.x - r * 0.9f, h.y + r * 1.1f});
  c.Polygon(hood, Paint(pal::kInk), Blend::Over, 4.0f);
  c.Polygon(hood, Paint::Linear({h.x - r, h.y - r}, {h.x + r, h.y + r}, Shade(skin, 0.05f), Shade(skin, -0.7f)));
  // The dark face inside.
  c.Ellipse({h.x, h.y + 18}, r * 0.62f, r * 0.72f, Paint::Radial({h.x, h.y + 30}, r * 0.8f, Hex(0x05030a), Shade(skin, -0.85f)));
  for (int s = -1; s <= 1; s += 2) {
    Vec2 e{h.x + float(s) * r * 0.24f, h.y + 14};
    c.Glow(e, 20, eyeColour, 0.9f);
    c.Ellipse(e, 9, 5, Paint(Shade(eyeColour, 0.7f)));
  }
  c.Polygon(StarShape({h.x, h.y - r * 0.55f}, 10, 4, 4), Paint(Shade(accent, 0.5f)));
  c.Glow({h.x, h.y - r * 0.55f}, 16, accent, 0.6f);
}

// A long head with feelers, faceted eyes and mandibles.
void DrawInsect(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA skin = k.skin, accent = k.accent, eyeColour = k.eyeColour;
  float rx = rng.Range(48, 56) * scale, ry = rng.Range(70, 80) * scale;
  for (int s = -1; s <= 1; s += 2) {
    std::vector<Vec2> ant;
    for (int i = 0; i <= 10; ++i) {
      float t = float(i) / 10.0f;
      // The feeler leans outwards while its climb slows down. At t = 1 it is 82 pixels to the side
      // and 60 - 24 = 36 above its foot, still rising slightly, so the tip doesn't droop.
      ant.push_back({h.x + float(s) * (12 + t * 50 + t * t * 20), h.y - ry * 0.7f - t * 60 + t * t * 24});
    }
    c.Polyline(ant, 6, Paint(pal::kInk));
    c.Polyline(ant, 3, Paint(Shade(skin, -0.2f)));
    c.Glow(ant.back(), 10, accent, 0.7f);
  }
  c.Ellipse(h, rx + 4, ry + 4, Paint(pal::kInk));
  // The fill is sized by ry because this head is taller than wide; with rx the gradient would run
  // out before reaching the chin.
  c.Ellipse(h, rx, ry, HeadFill(k, ry));
  ShadeBody(c, h, rx);
  for (int s = -1; s <= 1; s += 2) {
    Vec2 e{h.x + float(s) * rx * 0.55f, h.y - 10};
    c.Ellipse(e, 22, 30, Paint(pal::kInk));
    c.Ellipse(e, 19, 27, Paint::Radial({e.x - 5, e.y - 8}, 30, Shade(eyeColour, 0.5f), Shade(eyeColour, -0.6f)));
    // Facets.
    for (int k = 0; k < 5; ++k) c.Circle({e.x + float((k % 3) - 1) * 8, e.y + float(k / 3) * 12 - 6}, 2.2f, Paint(RGBA{1, 1, 1}).Alpha(0.35f));
  }
  for (int s = -1; s <= 1; s += 2) {
    // Three points make a hook: 8 pixels out, then 22, then back to 6, with the tip just below the
    // chin at 1.02 ry.
    std::vector<Vec2> mand = {{h.x + float(s) * 8, h.y + ry * 0.55f}, {h.x + float(s) * 22, h.y + ry * 0.75f}, {h.x + float(s) * 6, h.y + ry * 1.02f}};
    c.Polyline(mand, 8, Paint(pal::kInk));
    c.Polyline(mand, 4, Paint(Shade(accent, -0.2f)));
  }
}

// A horned head with one eye and a toothed grin.
void DrawCyclops(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA eyeColour = k.eyeColour;
  const bool boss = k.boss;
  const float look = k.look;
  float rx = rng.Range(72, 82) * scale, ry = rng.Range(58, 66) * scale;
  for (int s = -1; s <= 1; s += 2) {  // horns
    std::vector<Vec2> horn;
    for (int i = 0; i <= 12; ++i) {
      float t = float(i) / 12.0f;
      horn.push_back({h.x + float(s) * (rx * 0.55f + t * 34), h.y - ry * 0.6f - t * 50 + t * t * 10});
    }
    // Walks back from tip to base to close the horn. The added (1 - t) terms make it 24 pixels
    // wide at the base and nothing at t = 1, where both passes meet in the same point.
    for (int i = 12; i >= 0; --i) {
      float t = float(i) / 12.0f;
      horn.push_back({h.x + float(s) * (rx * 0.55f + t * 34 + (1 - t) * 24), h.y - ry * 0.6f - t * 50 + t * t * 10 + (1 - t) * 10});
    }
    c.Polygon(horn, Paint(pal::kInk), Blend::Over, 3.0f);
    c.Polygon(horn, Paint::Linear({0, h.y - ry - 50}, {0, h.y - ry * 0.4f}, Hex(0xfff0d8), Hex(0x9a8a78)));
  }
  c.Ellipse(h, rx + 4, ry + 4, Paint(pal::kInk));
  c.Ellipse(h, rx, ry, HeadFill(k, rx));
  ShadeBody(c, h, rx);
  Eye(c, {h.x, h.y - 8}, 30, 26, eyeColour, boss, look);
  // Grin with teeth.
  std::vector<Vec2> mouth = {{h.x - 34, h.y + 26}, {h.x + 34, h.y + 26}, {h.x + 22, h.y + 44}, {h.x - 22, h.y + 44}};
  c.Polygon(mouth, Paint(pal::kInk));
  for (int i = 0; i < 5; ++i) {
    // Teeth stand 13 pixels apart and are 10 wide, so 3 pixels of dark show between them. The row
    // spans -31 to 31, inside the mouth's upper edge of -34 to 34.
    float x = h.x - 26 + float(i) * 13;
    c.Polygon({{x - 5, h.y + 27}, {x + 5, h.y + 27}, {x, h.y + 36}}, Paint(RGBA{1, 1, 1}));
  }
}

// A see-through dome over trailing tendrils.
void DrawJelly(Canvas& c, Rng& rng, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  const RGBA skin = k.skin, accent = k.accent, eyeColour = k.eyeColour;
  float r = rng.Range(66, 76) * scale;
  // Trailing tendrils behind the dome.
  for (int i = 0; i < 6; ++i) {
    float x0 = h.x - r * 0.7f + float(i) * r * 0.28f;
    std::vector<Vec2> t;
    for (int k = 0; k <= 10; ++k) {
      float u = float(k) / 10.0f;
      // Adding i to the phase makes neighbouring tendrils sway out of step, each by up to 8 pixels
      // to either side.
      t.push_back({x0 + std::sin(u * 5 + float(i)) * 8, h.y + r * 0.3f + u * 90});
    }
    c.Polyline(t, 7 - float(i % 2) * 2, Paint(Shade(accent, 0.2f)).Alpha(0.75f));
  }
  std::vector<Vec2> dome;
  for (int i = 0; i <= 30; ++i) {
    float a = kPi + kPi * float(i) / 30.0f;
    dome.push_back({h.x + std::cos(a) * r, h.y + 14 + std::sin(a) * r * 1.05f});
  }
  // The wavy hem runs back from right to left to close the dome. Eight steps over two full waves
  // land exactly on the zeros and peaks: 0, 7, 0, -7 and again. Fewer steps would miss the peaks.
  for (int i = 0; i <= 8; ++i) {
    float t = float(i) / 8.0f;
    dome.push_back({h.x + r - t * 2 * r, h.y + 14 + std::sin(t * kPi * 4) * 7 + 12});
  }
  c.Glow({h.x, h.y}, r * 1.3f, accent, 0.5f);
  // The alpha stays below 1, from 0.92 to 0.8, so the tendrils and the glow painted before it
  // shine through.
  c.Polygon(dome, Paint::Radial({h.x - r * 0.3f, h.y - r * 0.4f}, r * 1.6f, Shade(skin, 0.5f).WithAlpha(0.92f), Shade(skin, -0.2f).WithAlpha(0.8f)));
  c.Glow({h.x, h.y - 6}, r * 0.5f, RGBA{1, 1, 1}, 0.35f);
  Eye(c, {h.x - r * 0.3f, h.y - 2}, 12, 14, eyeColour, true, 0);
  Eye(c, {h.x + r * 0.3f, h.y - 2}, 12, 14, eyeColour, true, 0);
  c.Ellipse({h.x - r * 0.35f, h.y - r * 0.55f}, r * 0.3f, r * 0.14f, Paint(RGBA{1, 1, 1}).Alpha(0.4f));
}

// A crown of gold spikes over a boss.
void DrawCrown(Canvas& c, const Creature& k) {
  const Vec2 h = k.h;
  const float scale = k.scale;
  // Bosses have scale 1.08, so the crown's base, 22 below top, lies 62 above the head centre. The
  // smallest boss cyclops is 62.6 high there, so the crown still touches the head.
  float top = h.y - 78 * scale;
  std::vector<Vec2> crown = {{h.x - 48, top + 22}, {h.x - 44, top - 8}, {h.x - 26, top + 8}, {h.x - 12, top - 22}, {h.x, top + 4},
                             {h.x + 12, top - 22}, {h.x + 26, top + 8}, {h.x + 44, top - 8}, {h.x + 48, top + 22}};
  c.Polygon(crown, Paint(pal::kInk), Blend::Over, 4.0f);
  c.Polygon(crown, Paint::Linear({0, top - 22}, {0, top + 22}, pal::kGoldPale, pal::kGoldDeep));
  c.Circle({h.x, top + 10}, 5, Paint(Hex(0xff3a4a)));
  c.Sparkle({h.x + 12, top - 20}, 16, RGBA{1, 1, 1}, 0.9f);
}

using CreatureDrawer = void (*)(Canvas&, Rng&, const Creature&);
// One drawer per Kind, in the enum's order.
constexpr CreatureDrawer kCreatureDrawers[] = {DrawBlob, DrawRobot, DrawCrystal, DrawHooded, DrawInsect, DrawCyclops, DrawJelly};
// Catches a missing or extra drawer but not a wrong order; two swapped entries would compile and
// paint the wrong creature.
static_assert(std::size(kCreatureDrawers) == size_t(Kind::Count));

void DrawCreature(Canvas& c, Kind kind, Rng& rng, RGBA skin, RGBA accent, bool boss) {
  Creature k;
  k.scale = boss ? 1.08f : 1.0f;
  k.skin = skin;
  k.accent = accent;
  k.eyeColour = boss ? Hex(0xffb020) : accent;
  // Drawn for each kind, even those whose painter doesn't read it. Making it conditional would
  // shift the later draws and change their heads.
  k.look = rng.Range(-1.0f, 1.0f);
  k.boss = boss;
  // Shoulders go first so the head overlaps the neckline, and the crown goes last so it sits on
  // top of the head.
  Shoulders(c, Shade(skin, -0.35f), accent, kind);
  kCreatureDrawers[size_t(kind)](c, rng, k);
  if (boss) DrawCrown(c, k);
}

RGBA SkinFor(int planet, int index, Rng& rng) {
  static const uint32_t accents[] = {0x7fd0ff, 0xff7ad0, 0x8aff9a, 0xffc04a, 0xb08aff, 0xff6a5a, 0x5affe0};
  RGBA theme = PlanetRgb(planet);
  // Since 3 and 7 share no factor, seven successive indices get seven different accents. For
  // planet 2 the picks are 2, 5, 1, 4, 0, 3, 6.
  RGBA accent = Hex(accents[(index * 3 + planet) % 7]);
  return Mix(Shade(theme, 0.35f), accent, rng.Range(0.2f, 0.45f));
}

// Portraits sit in round frames: everything outside the circle is cleared.
void RoundOff(Canvas& c) {
  const float r = S * 0.5f - 1.0f;
  c.ShadeBox(0, 0, S, S, [&](float x, float y) {
    float dx = x - S * 0.5f, dy = y - S * 0.5f;
    // The erasing strength rises from 0 at radius 125.5 to 1 at 127.5, which gives a soft
    // two-pixel rim that still ends inside the 128-pixel half width. Anything painted after this
    // could fill the corners again.
    return RGBA{0, 0, 0, Smoothstep(r - 1.5f, r + 0.5f, std::sqrt(dx * dx + dy * dy))};
  }, Blend::Erase);
}

eng::SpritePtr Portrait(int planet, int index) {
  Canvas c(S, S);
  // The last roster slot is the boss; it changes the backdrop, scale, eye colour and kind, and
  // adds the crown.
  bool boss = index == kRosterSize - 1;
  // Seeds of different portraits stay apart while index * 37 is below 1000, that is for indices up
  // to 27. Planet 2, index 3 gives 2000 + 111 + 11 = 2122.
  Rng rng(uint64_t(planet) * 1000 + uint64_t(index) * 37 + 11);
  RGBA theme = PlanetRgb(planet);
  Backdrop(c, theme, uint64_t(planet) * 50 + uint64_t(index), boss);
  // Kinds rotate so neighbouring nodes differ; each planet starts at its own kind.
  int kinds = int(Kind::Count);
  // Planet 3, index 4 gives (4 + 6) % 7 = 3, which is Hooded. For a boss the next line replaces
  // the result: Cyclops on even planets, Hooded on odd ones.
  Kind kind = Kind((index + planet * 2) % kinds);
  if (boss) kind = Kind(planet % 2 == 0 ? int(Kind::Cyclops) : int(Kind::Hooded));
  // Takes one draw from the shared generator, so it must stay ahead of DrawCreature.
  RGBA skin = SkinFor(planet, index, rng);
  static const uint32_t eyes[] = {0xffe04a, 0x4affc0, 0xff4a6a, 0x6ab8ff, 0xc06aff, 0xffa040};
  // This accent colours trim, glows and ordinary eyes. It is separate from the accent SkinFor
  // mixes into the skin, and comes from its own list of six.
  RGBA accent = Hex(eyes[size_t(index + planet) % 6]);
  DrawCreature(c, kind, rng, skin, accent, boss);
  // Vignette pulls the eye to the face.
  c.ShadeBox(0, 0, S, S, [&](float x, float y) {
    float dx = (x - S * 0.5f) / S, dy = (y - S * 0.45f) / S;
    // Starts 0.42 widths from a point near the head's centre, so the face stays clear. Inside the
    // round frame it is strongest at the foot, about 0.55 away, where it darkens by roughly a
    // quarter.
    return RGBA{0, 0, 0.02f, Smoothstep(0.42f, 0.75f, std::sqrt(dx * dx + dy * dy)) * 0.7f};
  });
  RoundOff(c);
  // The roster must have an entry for this index, since the sprite takes its name from there.
  return MakeSprite(Roster(planet)[size_t(index)].name, c);
}

eng::SpritePtr Pilot() {
  Canvas c(S, S);
  Backdrop(c, Hex(0x3a5aa0), 42, false);
  Vec2 h{S * 0.5f, S * 0.44f};
  // Suit and shoulders.
  Vec2 b{S * 0.5f, S + 30.0f};
  // As with the creatures' shoulders, the centre is below the picture and only the top of the suit
  // shows. The helmet is painted later and covers the neck.
  c.Ellipse(b, 120, 96, Paint(pal::kInk));
  c.Ellipse(b, 114, 90, Paint::Linear({0, S - 70.0f}, {0, float(S)}, Hex(0xe8ecf8), Hex(0x7a86a8)));
  c.Line({b.x - 100, b.y - 56}, {b.x - 40, b.y - 84}, 6, Paint(pal::kEmber));
  c.Line({b.x + 100, b.y - 56}, {b.x + 40, b.y - 84}, 6, Paint(pal::kEmber));
  c.Circle({b.x + 60, b.y - 52}, 10, Paint(pal::kGold));
  // Helmet and visor.
  c.Circle(h, 82, Paint(pal::kInk));
  c.Circle(h, 78, Paint::Radial({h.x - 26, h.y - 30}, 120, RGBA{1, 1, 1}, Hex(0x8a96b8)));
  c.Ellipse({h.x, h.y + 6}, 60, 48, Paint(pal::kInk));
  c.Ellipse({h.x, h.y + 6}, 56, 44, Paint::Linear({0, h.y - 40}, {0, h.y + 50}, Hex(0x1a2a6a), Hex(0x050818)));
  // Reflections: an ember glow and a few stars on the glass.
  c.Glow({h.x + 20, h.y + 24}, 40, pal::kEmber, 0.45f);
  c.Ellipse({h.x - 22, h.y - 14}, 22, 10, Paint(RGBA{1, 1, 1}).Alpha(0.35f));
  c.Sparkle({h.x + 26, h.y - 10}, 12, RGBA{1, 1, 1}, 0.8f);
  c.Glow({h.x - 8, h.y + 20}, 2, RGBA{1, 1, 1}, 0.8f);
  c.Glow({h.x + 34, h.y + 8}, 1.5f, RGBA{1, 1, 1}, 0.8f);
  // A small block from 86 to 72 above the helmet's centre. It straddles the rim, which lies at 78
  // to 82, so it must come after the helmet.
  c.RoundRect(h.x - 12, h.y - 86, 24, 14, 5, Paint(pal::kGold));
  RoundOff(c);
  return MakeSprite("Player", c);
}

}  // namespace

// Paints one planet's whole roster, boss included. Each portrait has its own canvas and generator,
// so the order of the loop doesn't affect the pictures.
void BuildPortraits(int planet, Sink& res) {
  for (int i = 0; i < kRosterSize; ++i) res.AddSprite(PortraitArtPath(planet, i), Portrait(planet, i));
}

void RegisterPilot(Sink& res) { res.AddSprite(kPlayerPortrait, Pilot()); }

}  // namespace ember::procgen::detail
