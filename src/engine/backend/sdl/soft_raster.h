#pragma once
// The CPU drawing path: textured, tinted triangles blended into a 32-bit ARGB
// buffer. SDL's own software renderer slows to a crawl as soon as a picture
// is scaled, rotated or tinted, which is nearly everything a UI draws, so
// without a GPU the frame is drawn here instead.
//
// Textures are premultiplied ARGB. Triangles are filled by pixel centres with
// half-open edges, so the two triangles of a quad never blend their shared
// diagonal twice. Sampling is nearest-texel; the caller picks a texture size
// near the drawn size (smaller copies of big sprites), which keeps it clean.
#include <cstdint>
#include <vector>

#include "engine/image.h"

namespace eng::sdl {

struct Pixmap {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // premultiplied ARGB, rows top to bottom
};

// From the engine's straight-alpha RGBA picture.
Pixmap Premultiply(const Image& img);

struct RasterVertex {
  float x, y;  // pixels of the target, origin top-left
  float u, v;  // 0..1 across the texture, v down
};

class SoftRaster {
 public:
  // Drawing goes to `pixels` (ARGB8888, `pitch` in pixels) inside the
  // clip rectangle; vertex (0, 0) lands on (originX, originY).
  void SetTarget(uint32_t* pixels, int width, int height, int pitch);
  void SetViewport(int x, int y, int w, int h);
  void Clear(uint32_t argb);         // the whole target
  void FillViewport(uint32_t argb);  // opaque fill of the viewport

  // Triangles by index triples. `tex` null draws the colour alone; `rgba` is
  // straight colour (0xRRGGBBAA) multiplied with every texel.
  void Draw(const Pixmap* tex, uint32_t rgba, const RasterVertex* v, const int* indices, int count);

  int width() const { return w_; }
  int height() const { return h_; }
  uint32_t* pixels() const { return px_; }
  int pitch() const { return pitch_; }

 private:
  void Triangle(const Pixmap* tex, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

  uint32_t* px_ = nullptr;
  int w_ = 0, h_ = 0, pitch_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  int ox_ = 0, oy_ = 0;
  // The tint of the current draw, as multipliers out of 256.
  uint32_t mr_ = 256, mg_ = 256, mb_ = 256, ma_ = 256;
  bool plain_ = true;  // white and opaque: texels go through untouched
};

}  // namespace eng::sdl
