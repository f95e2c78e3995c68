/*
 * Reduces draw items to 64-bit numbers that the frame renderer compares with the last frame's to
 * find what changed. Each call starts a fresh Hasher and feeds it the shared placement and colour,
 * then the fields of that kind of graphic. Nothing is kept between calls. Addresses go into the
 * hash, so results compare only within one run of the program.
 */
#include "engine/backend/sdl/draw_hash.h"

#include <cstring>
#include <string_view>

#include "engine/fx/fx.h"

namespace eng::sdl {

namespace {

// Eight bytes a step, multiply and fold: a battle hashes thousands of
// particle values a frame. A collision would only cost one stale frame.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Word(uint64_t w) {
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    // The multiply carries differences only towards higher bits; the shift brings them back down
    // to the low ones.
    h ^= h >> 29;
  }
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t w;
      std::memcpy(&w, b, 8);
      Word(w);
    }
    if (n) {
      uint64_t w = 0;
      std::memcpy(&w, b, n);
      // The tail's length goes into the top byte, which one to seven bytes leave free on a
      // little-endian machine: the tails 05 and 05 00 both load as 5, yet hash differently.
      Word(w ^ (uint64_t(n) << 56));
    }
  }
  template <class T>
  void Value(const T& v) {
    // Takes the raw bytes, so pass plain fields one at a time: a struct's padding could differ
    // between equal values.
    Bytes(&v, sizeof v);
  }
  void Text(std::string_view s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
};

// Pixels are not read: an edit in place shows only through a new version.
void AddSprite(Hasher& h, const SpritePtr& s) {
  h.Value(s.get());
  if (!s) return;
  h.Value(s->version);
  h.Value(s->image.get());
}

}  // namespace

// A property the renderer starts to draw must be hashed here too, or a change in it alone leaves
// the old picture standing.
uint64_t ItemFingerprint(const DrawItem& item) {
  Hasher h;
  h.Value(item.kind);
  h.Value(item.graphic);
  h.Bytes(item.toScreen.m, sizeof item.toScreen.m);
  h.Value(item.rect.x), h.Value(item.rect.y), h.Value(item.rect.width), h.Value(item.rect.height);
  h.Value(item.color.r), h.Value(item.color.g), h.Value(item.color.b), h.Value(item.color.a);
  switch (item.kind) {
    case DrawItem::Kind::Image: {
      const auto& img = static_cast<const UIImage&>(*item.graphic);
      AddSprite(h, img.sprite);
      h.Value(img.type), h.Value(img.fillMethod), h.Value(img.fillOrigin), h.Value(img.fillClockwise);
      h.Value(img.fillAmount), h.Value(img.preserveAspect);
      break;
    }
    case DrawItem::Kind::Text: {
      const auto& t = static_cast<const Text&>(*item.graphic);
      h.Text(t.text);
      h.Value(t.fontSize), h.Value(t.bold), h.Value(t.alignment), h.Value(t.wrap), h.Value(t.lineSpacing);
      h.Value(t.autoSize), h.Value(t.fontSizeMin), h.Value(t.fontSizeMax);
      for (const SpritePtr& s : t.inlineSprites) AddSprite(h, s);
      break;
    }
    case DrawItem::Kind::Polyline: {
      const auto& p = static_cast<const Polyline&>(*item.graphic);
      h.Value(p.points.size());
      if (!p.points.empty()) h.Bytes(p.points.data(), p.points.size() * sizeof p.points[0]);
      h.Value(p.thickness), h.Value(p.closed);
      break;
    }
    case DrawItem::Kind::Particles: {
      h.Value(item.particles);
      if (!item.particles) break;
      AddSprite(h, item.particles->sprite);
      for (const auto& p : item.particles->particles()) {
        // Packed by hand so only what is drawn counts: 36 bytes, four whole words and a four-byte
        // tail.
        const float v[9] = {p.position.x, p.position.y, p.position.z, p.size, p.rotation, p.color.r, p.color.g, p.color.b, p.color.a};
        h.Bytes(v, sizeof v);
      }
      break;
    }
  }
  return h.h;
}

uint64_t ImageLookFingerprint(const DrawItem& item) {
  Hasher h;
  h.Value(item.graphic);
  // The matrix without its translation (m[12], m[13], m[14]).
  h.Bytes(item.toScreen.m, 12 * sizeof item.toScreen.m[0]);
  h.Value(item.toScreen.m[15]);
  h.Value(item.rect.x), h.Value(item.rect.y), h.Value(item.rect.width), h.Value(item.rect.height);
  // Alpha stays out, as the layer picture is drawn opaque and faded when blended in.
  h.Value(item.color.r), h.Value(item.color.g), h.Value(item.color.b);
  // The kind is not checked here, so callers must pass picture items only.
  const auto& img = static_cast<const UIImage&>(*item.graphic);
  AddSprite(h, img.sprite);
  h.Value(img.type), h.Value(img.fillMethod), h.Value(img.fillOrigin), h.Value(img.fillClockwise);
  h.Value(img.fillAmount), h.Value(img.preserveAspect);
  return h.h;
}

void Fingerprints(const std::vector<DrawItem>& items, std::vector<uint64_t>& out) {
  out.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) out[i] = ItemFingerprint(items[i]);
}

}  // namespace eng::sdl
