#pragma once
// A picture in memory: straight (not premultiplied) alpha, one uint32 per pixel
// packed 0xRRGGBBAA, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image() = default;
  Image(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
  uint32_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A sprite is a picture plus how it is placed: pivot and nine-slice borders
// (left, bottom, right, top in pixels) for stretchable panels.
struct Sprite {
  std::string name;
  std::shared_ptr<const Image> image;
  Vec2 pivot{0.5f, 0.5f};
  float border[4] = {0, 0, 0, 0};
  float pixelsPerUnit = 100.0f;
  // Bumped when the picture is replaced so a renderer can refresh its copy.
  uint64_t version = 0;

  int width() const { return image ? image->width : 0; }
  int height() const { return image ? image->height : 0; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace eng
