#pragma once
// Draws the UI draw list: images as textured triangles from their four
// projected corners (so any rotation, including the turn about the vertical
// axis of a card flip, and any scale come for free), nine-slices, fills,
// text, polylines and particles, tinted and faded by the item's colour.
//
// Two paths share everything but the last step: with a GPU renderer the
// triangles go to SDL_RenderGeometry; without one (offscreen, or a window on
// SDL's software renderer) they go to SoftRaster on a CPU pixel buffer.
// Textures are cached per sprite (pointer and version), with halved copies
// for sprites drawn far below their size.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/screen_map.h"
#include "engine/backend/sdl/soft_raster.h"
#include "engine/backend/sdl/text_renderer.h"
#include "engine/ui/ui.h"

namespace eng::sdl {

// A picture ready to draw on one of the two paths.
struct Tex {
  SDL_Texture* gpu = nullptr;
  Pixmap cpu;
  int w = 0, h = 0;
  Tex() = default;
  Tex(const Tex&) = delete;
  Tex& operator=(const Tex&) = delete;
  ~Tex() {
    if (gpu) SDL_DestroyTexture(gpu);
  }
};

class FrameRenderer {
 public:
  // `cpu`: draw with SoftRaster into the buffer given by SetCpuTarget.
  FrameRenderer(SDL_Renderer* r, bool cpu);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Loads the UI fonts; false with a readable reason.
  bool Init(std::string* error);
  void SetCpuTarget(uint32_t* pixels, int width, int height, int pitch) {
    if (pixels != target_ || width != raster_.width() || height != raster_.height()) lastRows_.clear();
    target_ = pixels;
    raster_.SetTarget(pixels, width, height, pitch);
  }

  // Clears the output (letterbox bars black, the picture `background`) and
  // draws `items` into the viewport. Does not present.
  void Draw(const std::vector<DrawItem>& items, const Viewport& vp, Color background = Color(0.04f, 0.04f, 0.07f, 1));

  // Whether `items` in `vp` would draw exactly the picture the last Draw drew.
  bool SameAsLastFrame(const std::vector<DrawItem>& items, const Viewport& vp);
  // CPU path: how many items at the bottom of the last frame came from the
  // kept picture of unchanging layers instead of being drawn again.
  size_t keptLayers() const { return keptLayers_; }
  // CPU path: runs of still items the last frame blended in from their picture.
  size_t stillRuns() const { return stillRuns_; }

  bool cpu() const { return cpu_; }
  // Threads of the CPU path: 0 picks from the machine's cores.
  void SetDrawThreads(int n) { raster_.SetThreads(n); }
  int drawThreads() const { return raster_.threads(); }
  TextRenderer& text() { return text_; }
  int drawCalls() const { return calls_; }

  // Where a text item's laid-out block lands, in the item's local space (the
  // same placement drawing uses); false when nothing would be drawn.
  struct PlacedText {
    const TextBlock* block = nullptr;  // valid until the next text is laid out
    int px = 0;                        // font size in output pixels
    float x0 = 0, top = 0, w = 0, h = 0;
    float pxScale = 1;
    bool upright = false;
  };
  bool PlaceText(const DrawItem& item, PlacedText& out);

 private:
  struct SpriteTex {
    std::weak_ptr<const Sprite> owner;
    const Image* image = nullptr;
    uint64_t version = 0;
    std::vector<std::unique_ptr<Tex>> levels;  // [0] full size, each next one half
    int lastUsed = 0;
  };
  std::unique_ptr<Tex> MakeTex(const Image& img);
  // The texture of a sprite for `texelsPerPixel` texels per output pixel.
  const Tex* Texture(const SpritePtr& sprite, float texelsPerPixel);
  void SweepCache();

  void DrawImage(const DrawItem& item);
  void DrawSliced(const DrawItem& item, const UIImage& img, const Tex* tex);
  void DrawText(const DrawItem& item);
  void DrawPolyline(const DrawItem& item);
  void DrawParticles(const DrawItem& item);
  void Vertex(const Mat4& m, Vec2 local, float u, float v);
  // `coverage`: untextured, with each vertex's u a 0..1 coverage (soft edges).
  void Flush(const Tex* tex, Color c, bool coverage = false);

  // CPU path: a big picture whose look holds from frame to frame (it only
  // moves or fades, as backdrop layers do) is drawn once into a picture of
  // its own and blended in from there, moved by whole pixels; sampling a
  // scaled picture costs many times that blend. False: draw it as usual.
  // Expects the item's triangles in verts_ and indices_.
  // `texture` is called only when the picture must be drawn.
  bool DrawAsLayer(const DrawItem& item, const std::function<const Tex*()>& texture);
  struct LayerPicture {
    uint64_t look = 0;
    bool ready = false;
    float tx = 0, ty = 0;            // the item's translation in pixels when drawn
    int x = 0, y = 0, w = 0, h = 0;  // the picture (cropped to what it covers) in the viewport then
    std::vector<uint32_t> px;
    int lastUsed = 0;
    uint64_t drawing = 0;  // which drawing of a picture this is, renderer-wide
  };
  void DrawLayerPicture(LayerPicture& layer, const DrawItem& item, const Tex* tex, float tx, float ty);
  // The whole-pixel move of a layer picture for `item`, and the opacity it is
  // blended with; false when the item will not be drawn from its picture.
  bool LayerPlacement(const DrawItem& item, uint64_t look, const LayerPicture& layer, long* sx, long* sy,
                      uint32_t* alpha) const;
  // Fingerprints of what each item draws: for items drawn from a layer
  // picture, its look, move and opacity, so a layer that moved less than a
  // pixel counts as standing still.
  void DrawnFingerprints(const std::vector<DrawItem>& items);

  SDL_FPoint ToPixel(Vec3 screen) const { return {screen.x, float(vp_.h) - screen.y}; }
  void DrawItems(const std::vector<DrawItem>& items, size_t from, size_t to);
  // CPU path: a run of items that stood still for a few frames, lying over
  // or between items that move, is kept as one picture and blended in as one:
  // a frame that redraws the rows of something moving then does not draw
  // every still item over it again.
  void DrawItemsKeepingRuns(const std::vector<DrawItem>& items, size_t from);
  // False: the run [a, b) is drawn item by item this time.
  bool DrawRun(const std::vector<DrawItem>& items, size_t a, size_t b);
  struct RunPicture {
    uint64_t key = 0;
    int x = 0, y = 0, w = 0, h = 0;         // in the viewport
    std::vector<uint32_t> px;               // premultiplied, cropped to what the run covers
    std::vector<std::pair<int, int>> rows;  // each item's target rows
    int lastUsed = 0;
  };
  std::vector<RunPicture> runs_;
  // Runs seen this frame and the last, with the game frame each is still since.
  std::vector<std::pair<uint64_t, int>> runsSeen_, lastRunsSeen_;
  int lastDrawFrame_ = 0;
  int GameFrame() const;
  SoftRaster runRaster_;
  std::vector<uint32_t> runScratch_;
  SoftRaster* out_ = &raster_;
  size_t stillRuns_ = 0;  // where draw calls go: the frame, or a run's picture
  // CPU path: clears the viewport to `bg`, or to the kept picture of the
  // bottom layers when they have not changed; returns the first item left to draw.
  size_t StartCpuFrame(const std::vector<DrawItem>& items, uint32_t bg);

  // What was on screen last frame, and the bottom layers kept as a picture.
  struct View {
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t bg = 0;
    bool operator==(const View&) const = default;
  };
  View CurrentView(uint32_t bg) const { return {vp_.x, vp_.y, vp_.w, vp_.h, bg}; }
  std::vector<uint64_t> hashes_, lastHashes_, keptHashes_;
  View lastView_, keptView_;
  std::vector<uint32_t> kept_;
  size_t keptLayers_ = 0;

  SDL_Renderer* renderer_;
  bool cpu_;
  SoftRaster raster_;
  TextRenderer text_;
  Viewport vp_;
  std::unordered_map<const Sprite*, SpriteTex> sprites_;
  SpritePtr dot_;  // what particles without a sprite look like
  int frame_ = 0;
  int calls_ = 0;
  bool warnedGeometry_ = false;
  std::vector<RasterVertex> verts_;
  std::vector<int> indices_;
  std::vector<SDL_Vertex> gpuVerts_;
  std::vector<UIImage::FillVertex> fan_;
  std::vector<std::shared_ptr<void>> keepAlive_;
  std::unordered_map<const Graphic*, LayerPicture> layers_;
  SoftRaster layerRaster_;
  std::vector<uint32_t> layerScratch_;
  uint64_t layerDrawings_ = 0;
  size_t drawingItem_ = 0;            // index of the item being drawn
  // CPU path: the target rows each item touched this frame and the last; a
  // frame in which a few items changed redraws only their rows.
  std::vector<std::pair<int, int>> rows_, lastRows_;
  uint32_t* target_ = nullptr;
  bool wholeFrame_ = false;  // the target was painted over whole this frame
  bool ChangedRows(size_t from, std::vector<std::pair<int, int>>& dirty);
  std::vector<size_t> newLayers_;     // items whose layer picture was drawn this frame
};

}  // namespace eng::sdl
