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
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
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
  float x, y;  // pixels, origin top-left
  float u, v;  // 0..1 across the texture, v down
};

// Draw calls are recorded and carried out by Finish, split into bands of
// rows over a few threads; each pixel is drawn by one thread in call order, so
// the picture does not depend on the thread count.
class SoftRaster {
 public:
  SoftRaster();
  ~SoftRaster();
  SoftRaster(const SoftRaster&) = delete;
  SoftRaster& operator=(const SoftRaster&) = delete;

  // 0 picks up to four from the cores the process may use, and draws a
  // cheap frame on the caller's thread alone (waking helpers costs more
  // than it saves there); 1 draws on the caller's thread.
  void SetThreads(int n);
  int threads() const { return threads_; }

  // Drawing goes to `pixels` (ARGB8888, `pitch` in pixels). Vertices are
  // relative to the viewport, which also clips.
  void SetTarget(uint32_t* pixels, int width, int height, int pitch);
  void SetViewport(int x, int y, int w, int h);
  void Clear(uint32_t argb);         // the whole target
  void FillViewport(uint32_t argb);  // opaque fill of the viewport
  // Copies a picture of the viewport's size over it (rows top to bottom,
  // `src` alive until Finish), as a recorded call like the others.
  void CopyToViewport(const uint32_t* src);
  // Blends a premultiplied picture (`w` x `h`, rows top to bottom, alive
  // until Finish) over the viewport with its top-left corner at (x, y) of the
  // viewport, faded by `alpha` out of 256, as a recorded call.
  void Composite(const uint32_t* src, int w, int h, int x, int y, uint32_t alpha);
  // The viewport's pixels as they stand (call after Finish).
  void ReadViewport(std::vector<uint32_t>& out) const;

  // Triangles by index triples. `tex` null draws the colour alone; `rgba` is
  // straight colour (0xRRGGBBAA) multiplied with every texel. `tex` must
  // stay alive until Finish. `coverage`: untextured, and each vertex's `u`
  // is a 0..1 coverage interpolated across the triangle (soft edges).
  void Draw(const Pixmap* tex, uint32_t rgba, const RasterVertex* v, const int* indices, int count,
            bool coverage = false);
  // Carries out everything recorded since the last Finish; with `rows`
  // (sorted, apart), only on those rows of the target [first, second): the
  // rest keeps what it shows.
  void Finish(const std::vector<std::pair<int, int>>* rows = nullptr);
  // Recorded calls so far, and the target rows [first, second) the calls
  // from `first` on can touch ({0, 0}: none).
  size_t commandCount() const { return cmds_.size(); }
  std::pair<int, int> RowsSince(size_t first) const;

  int width() const { return w_; }
  int height() const { return h_; }

 private:
  struct Cmd {
    bool fill = false;
    const uint32_t* copy = nullptr;  // a whole-viewport picture to copy in
    const uint32_t* over = nullptr;  // a picture to blend in: at (ox, oy) of the target, `ow` wide
    int ox = 0, oy = 0, ow = 0;
    const Pixmap* tex = nullptr;
    uint32_t solid = 0;  // fill colour, or the premultiplied tint of an untextured draw
    uint32_t mr = 256, mg = 256, mb = 256, ma = 256;  // tint as multipliers out of 256
    bool plain = true;   // white and opaque: texels go through untouched
    bool coverage = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // clip
    int first = 0, count = 0;            // vertices in tris_
  };
  void Triangle(const Cmd& c, int clipY0, int clipY1, const RasterVertex& a, const RasterVertex& b,
                const RasterVertex& d) const;
  void RunBand(int y0, int y1);
  void TakeBands();
  void Worker();

  uint32_t* px_ = nullptr;
  int w_ = 0, h_ = 0, pitch_ = 0;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  int ox_ = 0, oy_ = 0;
  std::vector<Cmd> cmds_;
  std::vector<RasterVertex> tris_;  // three per triangle, in target pixels

  int threads_ = 1;
  bool autoThreads_ = false;
  int used_ = 1;
  double lastCostMs_ = 0;  // the last frame's drawing time times its threads
  std::vector<std::thread> workers_;
  std::mutex poolMutex_;
  std::condition_variable wake_, done_;
  int generation_ = 0, busy_ = 0;
  bool stop_ = false;
  std::atomic<int> nextBand_{0};
  int bandCount_ = 0, bandRows_ = 32;
};

}  // namespace eng::sdl
