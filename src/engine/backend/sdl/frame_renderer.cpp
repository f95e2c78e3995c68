#include "engine/backend/sdl/frame_renderer.h"

#include "engine/backend/sdl/draw_hash.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"

namespace eng::sdl {

namespace {

constexpr int kMaxLevels = 6;
// A sprite's textures go when it was not drawn for this many frames: on the
// CPU two seconds (a backdrop drawn from its layer picture needs none), on a
// GPU ten.
constexpr int kCpuTextureFrames = 120, kGpuTextureFrames = 600;
// Layer pictures: items covering at least this share of the viewport, drawn
// with this many pixels to spare around it so a small move needs no redraw.
constexpr float kLayerShare = 0.1f;
constexpr int kLayerMargin = 24;
// Still runs: this many items at least, still for this many frames before
// they get a picture, this many pictures at most.
constexpr size_t kMinRun = 2;
constexpr int kRunStillFrames = 20;
constexpr size_t kMaxRuns = 4;

SDL_Color ToColor(Color c) {
  auto b = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float Len3(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float Len2(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Half size, averaging 2x2 blocks in premultiplied alpha so transparent
// pixels do not darken the edges.
Image Halve(const Image& src) {
  Image out(std::max(1, (src.width + 1) / 2), std::max(1, (src.height + 1) / 2));
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      uint32_t r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // At an odd edge the last pixel is read twice instead of reading past the picture, so n
          // is 4 for each output pixel.
          int sx = std::min(src.width - 1, 2 * x + dx), sy = std::min(src.height - 1, 2 * y + dy);
          uint32_t p = src.at(sx, sy);
          uint32_t pa = p & 0xFF;
          r += (p >> 24) * pa;
          g += ((p >> 16) & 0xFF) * pa;
          b += ((p >> 8) & 0xFF) * pa;
          a += pa;
          ++n;
        }
      uint32_t oa = (a + uint32_t(n) / 2) / uint32_t(n);
      // Dividing by the summed alpha undoes the premultiplying. One opaque white pixel among three
      // transparent ones gives alpha (255 + 2) / 4 = 64 and a colour still 255; a fully
      // transparent block skips the division by zero.
      uint32_t orr = a ? (r + a / 2) / a : 0, og = a ? (g + a / 2) / a : 0, ob = a ? (b + a / 2) / a : 0;
      out.at(x, y) = (orr << 24) | (og << 16) | (ob << 8) | oa;
    }
  return out;
}

Image SoftDot(int size) {
  Image img(size, size);
  float c = (size - 1) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c)) / (size / 2.0f);
      float a = Clamp01(1 - d);
      a = a * a * (3 - 2 * a);  // smooth edge, bright core
      // The colour is white throughout and only alpha falls off, so a particle's own colour tints
      // the dot evenly.
      img.at(x, y) = 0xFFFFFF00u | uint32_t(std::lround(a * 255));
    }
  return img;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* r, bool cpu) : renderer_(r), cpu_(cpu) {}

FrameRenderer::~FrameRenderer() {
  // Textures go before the renderer that made them.
  text_.Clear();
  sprites_.clear();
}

bool FrameRenderer::Init(std::string* error) {
  if (!text_.LoadFonts(error)) return false;
  auto dot = std::make_shared<Sprite>();
  dot->name = "SoftDot";
  dot->image = std::make_shared<Image>(SoftDot(64));
  dot_ = dot;
  return true;
}

std::unique_ptr<Tex> FrameRenderer::MakeTex(const Image& img) {
  if (img.width <= 0 || img.height <= 0) return nullptr;
  auto t = std::make_unique<Tex>();
  t->w = img.width;
  t->h = img.height;
  // The CPU copy is premultiplied; the GPU copy below keeps straight alpha, as SDL_BLENDMODE_BLEND
  // expects.
  if (cpu_) {
    t->cpu = Premultiply(img);
    return t;
  }
  t->gpu = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!t->gpu) {
    Log::Error(std::string("Couldn't create a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Images are packed RGBA; ARGB is every renderer's native order.
  std::vector<uint32_t> argb(img.pixels.size());
  for (size_t i = 0; i < argb.size(); ++i) {
    uint32_t p = img.pixels[i];
    // 0xRRGGBBAA becomes 0xAARRGGBB: 0x11223344 turns into 0x44112233.
    argb[i] = (p >> 8) | (p << 24);
  }
  SDL_UpdateTexture(t->gpu, nullptr, argb.data(), img.width * 4);
  SDL_SetTextureBlendMode(t->gpu, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t->gpu, SDL_ScaleModeLinear);
  return t;
}

// The returned pointer belongs to the cache and holds until the sprite's picture changes or
// SweepCache drops the entry, so use it within the frame. Null means there is nothing to sample.
const Tex* FrameRenderer::Texture(const SpritePtr& sprite, float texelsPerPixel) {
  if (!sprite || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) return nullptr;
  SpriteTex& st = sprites_[sprite.get()];
  // A freed sprite's address can come back for a new one: check the owner too.
  if (st.owner.lock() != sprite || st.version != sprite->version || st.image != sprite->image.get()) {
    // Starting over drops the sizes made from the old picture, which would otherwise reappear when
    // the sprite changes scale.
    st = SpriteTex{};
    st.owner = sprite;
    st.version = sprite->version;
    st.image = sprite->image.get();
  }
  st.lastUsed = frame_;
  const Image& full = *sprite->image;
  // Halve while the copy still has two texels per pixel: the copy drawn is
  // never enlarged, so the CPU path can sample it by the nearest texel.
  const float threshold = 2.0f;
  int level = 0;
  // With 5 texels per pixel the loop goes 5, 2.5, 1.25 and stops at level 2. It also stops before
  // either side would fall below 4 pixels.
  while (level + 1 < kMaxLevels && texelsPerPixel >= threshold && (full.width >> (level + 1)) >= 4 &&
         (full.height >> (level + 1)) >= 4) {
    texelsPerPixel *= 0.5f;
    ++level;
  }
  // Only the sizes drawn are made: a card drawn at half its size needs no
  // full-size copy next to the picture itself.
  if (int(st.levels.size()) <= level) st.levels.resize(size_t(level) + 1);
  if (!st.levels[size_t(level)]) {
    if (level == 0) {
      st.levels[0] = MakeTex(full);
    } else {
      Image cur = Halve(full);
      for (int l = 1; l < level; ++l) cur = Halve(cur);
      st.levels[size_t(level)] = MakeTex(cur);
    }
  }
  if (const Tex* t = st.levels[size_t(level)].get()) return t;
  if (!st.levels[0]) st.levels[0] = MakeTex(full);
  return st.levels[0].get();
}

void FrameRenderer::SweepCache() {
  for (auto it = layers_.begin(); it != layers_.end();) {
    if (frame_ - it->second.lastUsed > 120) it = layers_.erase(it);
    else ++it;
  }
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    SpriteTex& st = it->second;
    if (st.owner.expired() || frame_ - st.lastUsed > (cpu_ ? kCpuTextureFrames : kGpuTextureFrames)) {
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameRenderer::Vertex(const Mat4& m, Vec2 local, float u, float v) {
  // Local points lie in the item's plane, z = 0; ToPixel then turns the upward y into pixel rows
  // that run down.
  SDL_FPoint p = ToPixel(m.MultiplyPoint({local.x, local.y, 0}));
  verts_.push_back({p.x, p.y, u, v});
}

void FrameRenderer::Flush(const Tex* tex, Color c, bool coverage) {
  if (!verts_.empty() && !indices_.empty()) {
    ++calls_;
    SDL_Color col = ToColor(c);
    if (cpu_) {
      uint32_t rgba = uint32_t(col.r) << 24 | uint32_t(col.g) << 16 | uint32_t(col.b) << 8 | col.a;
      out_->Draw(tex ? &tex->cpu : nullptr, rgba, verts_.data(), indices_.data(), int(indices_.size()), coverage);
    } else {
      gpuVerts_.resize(verts_.size());
      for (size_t i = 0; i < verts_.size(); ++i) {
        SDL_Color vc = col;
        if (coverage) vc.a = Uint8(std::lround(col.a * Clamp01(verts_[i].u)));
        gpuVerts_[i] = {{verts_[i].x, verts_[i].y}, vc, {coverage ? 0 : verts_[i].u, coverage ? 0 : verts_[i].v}};
      }
      if (coverage) tex = nullptr;
      if (SDL_RenderGeometry(renderer_, tex ? tex->gpu : nullptr, gpuVerts_.data(), int(gpuVerts_.size()),
                             indices_.data(), int(indices_.size())) != 0 &&
          !warnedGeometry_) {
        warnedGeometry_ = true;
        Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
      }
    }
  }
  verts_.clear();
  indices_.clear();
}

void FrameRenderer::Draw(const std::vector<DrawItem>& items, const Viewport& vp, Color background) {
  ++frame_;
  calls_ = 0;
  vp_ = vp;
  SDL_Color bg = ToColor(background);
  const uint32_t bgArgb = 0xFF000000u | uint32_t(bg.r) << 16 | uint32_t(bg.g) << 8 | bg.b;
  size_t from = 0;
  rows_.assign(items.size(), {0, 0});
  wholeFrame_ = false;
  if (cpu_) {
    // Letterbox bars; a viewport that fills the output is painted over whole.
    if (vp.x > 0 || vp.y > 0 || vp.x + vp.w < raster_.width() || vp.y + vp.h < raster_.height())
      raster_.Clear(0xFF000000u);
    raster_.SetViewport(vp.x, vp.y, vp.w, vp.h);
    from = StartCpuFrame(items, bgArgb);
  } else {
    Fingerprints(items, hashes_);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetViewport(renderer_, &r);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    // Untextured geometry (plain quads, lines) blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  if (cpu_) DrawItemsKeepingRuns(items, from);
  else DrawItems(items, from, items.size());
  if (cpu_) {
    std::vector<std::pair<int, int>> dirty;
    if (ChangedRows(from, dirty)) raster_.Finish(&dirty);
    else raster_.Finish();
    lastRows_ = rows_;
  }
  if (!newLayers_.empty()) {
    // Drawn from a picture from now on: fingerprinted as such, so the next
    // frame does not count as changed for it.
    std::vector<uint64_t> drawn = hashes_;
    DrawnFingerprints(items);
    for (size_t i : newLayers_) drawn[i] = hashes_[i];
    hashes_.swap(drawn);
    newLayers_.clear();
    // Pictures are drawn seldom: the scratch screen need not stay.
    std::vector<uint32_t>().swap(layerScratch_);
  }
  lastHashes_.swap(hashes_);
  lastView_ = CurrentView(bgArgb);
  lastDrawFrame_ = GameFrame();
  keepAlive_.clear();
  if (frame_ % 60 == 0) SweepCache();
}

bool FrameRenderer::SameAsLastFrame(const std::vector<DrawItem>& items, const Viewport& vp) {
  if (vp.x != lastView_.x || vp.y != lastView_.y || vp.w != lastView_.w || vp.h != lastView_.h) return false;
  vp_ = vp;
  DrawnFingerprints(items);
  return hashes_ == lastHashes_ && !lastHashes_.empty();
}

size_t FrameRenderer::StartCpuFrame(const std::vector<DrawItem>& items, uint32_t bg) {
  DrawnFingerprints(items);
  const View view = CurrentView(bg);
  auto samePrefix = [&](const std::vector<uint64_t>& other) {
    size_t n = 0;
    while (n < other.size() && n < hashes_.size() && other[n] == hashes_[n]) ++n;
    return n;
  };
  // The bottom layers (a backdrop of full-screen pictures) rarely change:
  // kept as one picture, they cost a copy instead of being sampled again.
  if (view == keptView_ && !keptHashes_.empty() && samePrefix(keptHashes_) == keptHashes_.size()) {
    raster_.CopyToViewport(kept_.data());
    keptLayers_ = keptHashes_.size();
    return keptLayers_;
  }
  raster_.FillViewport(bg);
  keptHashes_.clear();
  keptLayers_ = 0;
  // Layers that stood still since the last frame are likely to stay: keep them.
  constexpr size_t kWorthKeeping = 2;
  const size_t still = view == lastView_ ? samePrefix(lastHashes_) : 0;
  if (still < kWorthKeeping) return 0;
  DrawItems(items, 0, still);
  raster_.Finish();
  wholeFrame_ = true;
  raster_.ReadViewport(kept_);
  keptHashes_.assign(hashes_.begin(), hashes_.begin() + long(still));
  keptView_ = view;
  return still;
}

bool FrameRenderer::ChangedRows(size_t from, std::vector<std::pair<int, int>>& dirty) {
  // The target still shows the last frame, item for item the same list.
  if (wholeFrame_ || lastRows_.size() != rows_.size() || hashes_.size() != rows_.size() ||
      lastHashes_.size() != hashes_.size() || !(CurrentView(lastView_.bg) == lastView_))
    return false;
  for (size_t i = 0; i < from; ++i) {
    if (hashes_[i] != lastHashes_[i]) return false;
    rows_[i] = lastRows_[i];  // drawn from the kept picture, where they were
  }
  for (size_t i = from; i < hashes_.size(); ++i) {
    if (hashes_[i] == lastHashes_[i]) continue;
    // Where it was and where it is now.
    for (const auto& r : {rows_[i], lastRows_[i]})
      if (r.first < r.second) dirty.push_back(r);
  }
  std::sort(dirty.begin(), dirty.end());
  size_t w = 0;
  int total = 0;
  for (const auto& r : dirty) {
    if (w > 0 && r.first <= dirty[w - 1].second) dirty[w - 1].second = std::max(dirty[w - 1].second, r.second);
    else dirty[w++] = r;
  }
  dirty.resize(w);
  for (const auto& r : dirty) total += r.second - r.first;
  // Most of the screen changed: the whole frame costs no more and wakes the helpers.
  return total <= vp_.h * 6 / 10;
}

void FrameRenderer::DrawItems(const std::vector<DrawItem>& items, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const DrawItem& item = items[i];
    drawingItem_ = i;
    const size_t firstCall = out_->commandCount();
    switch (item.kind) {
      case DrawItem::Kind::Image: DrawImage(item); break;
      case DrawItem::Kind::Text: DrawText(item); break;
      case DrawItem::Kind::Polyline: DrawPolyline(item); break;
      case DrawItem::Kind::Particles: DrawParticles(item); break;
    }
    if (cpu_ && i < rows_.size()) rows_[i] = out_->RowsSince(firstCall);
  }
}

void FrameRenderer::DrawItemsKeepingRuns(const std::vector<DrawItem>& items, size_t from) {
  const size_t n = items.size();
  const bool comparable = cpu_ && lastHashes_.size() == n && hashes_.size() == n && vp_.x == lastView_.x &&
                          vp_.y == lastView_.y && vp_.w == lastView_.w && vp_.h == lastView_.h;
  lastRunsSeen_.swap(runsSeen_);
  runsSeen_.clear();
  stillRuns_ = 0;
  for (size_t i = from; i < n;) {
    size_t j = i + 1;
    if (comparable && hashes_[i] == lastHashes_[i]) {
      while (j < n && hashes_[j] == lastHashes_[j]) ++j;
      if (j - i >= kMinRun && DrawRun(items, i, j)) {
        i = j;
        continue;
      }
    }
    DrawItems(items, i, j);
    i = j;
  }
  runs_.erase(std::remove_if(runs_.begin(), runs_.end(), [&](const RunPicture& r) { return frame_ - r.lastUsed > 2; }),
              runs_.end());
}

int FrameRenderer::GameFrame() const { return Engine::Exists() ? Engine::Get().frameCount() : frame_; }

bool FrameRenderer::DrawRun(const std::vector<DrawItem>& items, size_t a, size_t b) {
  uint64_t key = 0x84222325CBF29CE4ull ^ uint64_t(b - a);
  for (size_t i = a; i < b; ++i) key = (key ^ hashes_[i]) * 0x100000001B3ull, key ^= key >> 31;
  // Still since the frame drawn before it was first seen, counted in the
  // game's frames: a window that skips frames where nothing moved and a
  // replay that draws them all then use the picture from the same frame on,
  // and show the same pixels.
  auto last = std::find_if(lastRunsSeen_.begin(), lastRunsSeen_.end(), [&](const auto& r) { return r.first == key; });
  const int since = last == lastRunsSeen_.end() ? lastDrawFrame_ : last->second;
  runsSeen_.push_back({key, since});
  // A run that only just stood still may break up again at once (as
  // between the title's turning layers): its picture would not pay.
  if (GameFrame() - since < kRunStillFrames) return false;
  auto found = std::find_if(runs_.begin(), runs_.end(), [&](const RunPicture& r) { return r.key == key; });
  if (found == runs_.end()) {
    if (runs_.size() >= kMaxRuns) return false;
    RunPicture& run = runs_.emplace_back();
    run.key = key;
    const int w = vp_.w, h = vp_.h;
    runScratch_.assign(size_t(w) * size_t(h), 0);
    runRaster_.SetTarget(runScratch_.data(), w, h, w);
    out_ = &runRaster_;
    DrawItems(items, a, b);
    out_ = &raster_;
    runRaster_.Finish();
    run.rows.resize(b - a);
    for (size_t i = a; i < b; ++i) {
      const auto r = rows_[i];
      run.rows[i - a] = r.first < r.second ? std::make_pair(r.first + vp_.y, r.second + vp_.y) : std::make_pair(0, 0);
    }
    int cx0 = w, cx1 = -1, cy0 = h, cy1 = -1;
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = runScratch_.data() + size_t(y) * size_t(w);
      int first = 0;
      while (first < w && row[first] == 0) ++first;
      if (first == w) continue;
      int last = w - 1;
      while (row[last] == 0) --last;
      cx0 = std::min(cx0, first), cx1 = std::max(cx1, last);
      cy0 = std::min(cy0, y), cy1 = y;
    }
    if (cx1 >= 0) {
      run.x = cx0, run.y = cy0, run.w = cx1 - cx0 + 1, run.h = cy1 - cy0 + 1;
      run.px.resize(size_t(run.w) * size_t(run.h));
      for (int y = 0; y < run.h; ++y)
        std::copy_n(runScratch_.data() + size_t(cy0 + y) * size_t(w) + size_t(cx0), size_t(run.w),
                    run.px.data() + size_t(y) * size_t(run.w));
    }
    std::vector<uint32_t>().swap(runScratch_);
    found = runs_.end() - 1;
  }
  RunPicture& run = *found;
  run.lastUsed = frame_;
  ++stillRuns_;
  if (run.w > 0) raster_.Composite(run.px.data(), run.w, run.h, run.x, run.y, 256);
  ++calls_;
  std::copy(run.rows.begin(), run.rows.end(), rows_.begin() + long(a));
  // Their textures stay: the run breaks as soon as one of them changes.
  for (size_t i = a; i < b; ++i) {
    if (items[i].kind != DrawItem::Kind::Image) continue;
    const auto& sprite = static_cast<const UIImage&>(*items[i].graphic).sprite;
    if (auto it = sprites_.find(sprite.get()); it != sprites_.end()) it->second.lastUsed = frame_;
  }
  return true;
}

void FrameRenderer::DrawImage(const DrawItem& item) {
  const auto& img = static_cast<const UIImage&>(*item.graphic);
  const Mat4& m = item.toScreen;
  if (item.color.a <= 0) return;
  const Rect rect = item.rect;
  if (rect.width == 0 || rect.height == 0) return;
  // Texels per output pixel along the image's better-shown axis.
  float texels = 1;
  if (img.sprite && img.sprite->width() > 0) {
    float wx = Len2(m.MultiplyVector({rect.width, 0, 0}));
    float hy = Len2(m.MultiplyVector({0, rect.height, 0}));
    float tx = wx > 0 ? img.sprite->width() / wx : 1e9f;
    float ty = hy > 0 ? img.sprite->height() / hy : 1e9f;
    texels = std::min(tx, ty);
  }
  const bool sliced = img.type == ImageType::Sliced && img.sprite &&
                      (img.sprite->border[0] > 0 || img.sprite->border[1] > 0 || img.sprite->border[2] > 0 ||
                       img.sprite->border[3] > 0);
  if (sliced) {
    // Borders are drawn at one sprite pixel per layout unit.
    float unit = Len3(m.MultiplyVector({1, 0, 0}));
    DrawSliced(item, img, Texture(img.sprite, unit > 0 ? 1 / unit : 1));
    return;
  }
  img.FillShape(rect, fan_);
  if (fan_.size() < 3) return;
  for (const auto& v : fan_) Vertex(m, v.pos, v.uv.x, 1 - v.uv.y);
  for (int i = 1; i + 1 < int(fan_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  // Drawn from its layer picture, the sprite's texture is not needed (and
  // goes from the cache when it stays unneeded).
  const bool textured = img.sprite && img.sprite->image && img.sprite->image->width > 0 && img.sprite->image->height > 0;
  if (textured && DrawAsLayer(item, [&] { return Texture(img.sprite, texels); })) return;
  Flush(Texture(img.sprite, texels), item.color);
}

bool FrameRenderer::DrawAsLayer(const DrawItem& item, const std::function<const Tex*()>& texture) {
  if (!cpu_ || verts_.empty() || vp_.w <= 0 || vp_.h <= 0) return false;
  float x0 = verts_[0].x, x1 = x0, y0 = verts_[0].y, y1 = y0;
  for (const RasterVertex& v : verts_) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  const float cover = (std::min(x1, float(vp_.w)) - std::max(x0, 0.0f)) * (std::min(y1, float(vp_.h)) - std::max(y0, 0.0f));
  if (!(cover >= kLayerShare * float(vp_.w) * float(vp_.h))) return false;
  const uint64_t look = ImageLookFingerprint(item);
  LayerPicture& layer = layers_[item.graphic];
  layer.lastUsed = frame_;
  const float tx = item.toScreen.m[12], ty = float(vp_.h) - item.toScreen.m[13];
  if (layer.look != look) {
    // A new look is drawn as usual; kept only once it holds for a second frame.
    layer = LayerPicture{};
    layer.look = look;
    layer.lastUsed = frame_;
    return false;
  }
  long sx = 0, sy = 0;
  uint32_t a = 0;
  if (!LayerPlacement(item, look, layer, &sx, &sy, &a)) {
    const Tex* tex = texture();
    if (!tex) return false;
    DrawLayerPicture(layer, item, tex, tx, ty);
    LayerPlacement(item, look, layer, &sx, &sy, &a);
    newLayers_.push_back(drawingItem_);
  }
  out_->Composite(layer.px.data(), layer.w, layer.h, layer.x + int(sx), layer.y + int(sy), a + (a >> 7));
  ++calls_;
  verts_.clear();
  indices_.clear();
  return true;
}

bool FrameRenderer::LayerPlacement(const DrawItem& item, uint64_t look, const LayerPicture& layer, long* sx,
                                   long* sy, uint32_t* alpha) const {
  if (!layer.ready || layer.look != look) return false;
  *sx = std::lround(item.toScreen.m[12] - layer.tx);
  *sy = std::lround(float(vp_.h) - item.toScreen.m[13] - layer.ty);
  if (std::labs(*sx) > kLayerMargin || std::labs(*sy) > kLayerMargin) return false;
  // A slow fade steps in 64 levels instead of 256: the step cannot be seen on
  // a backdrop, and three frames in four of a fade then draw nothing new.
  const uint32_t a = ToColor(item.color).a;
  *alpha = a >= 254 ? 255 : (a + 2) & ~3u;
  return true;
}

void FrameRenderer::DrawnFingerprints(const std::vector<DrawItem>& items) {
  Fingerprints(items, hashes_);
  if (!cpu_ || layers_.empty()) return;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Image) continue;
    auto it = layers_.find(item.graphic);
    if (it == layers_.end() || !it->second.ready) continue;
    long sx = 0, sy = 0;
    uint32_t a = 0;
    const uint64_t look = ImageLookFingerprint(item);
    if (!LayerPlacement(item, look, it->second, &sx, &sy, &a)) continue;
    // The picture itself counts too: it is redrawn when it moved too far.
    hashes_[i] = look ^ (uint64_t(uint32_t(sx)) * 0x9E3779B97F4A7C15ull) ^
                 (uint64_t(uint32_t(sy)) * 0xC2B2AE3D27D4EB4Full) ^ (uint64_t(a) << 52) ^
                 (it->second.drawing * 0x165667B19E3779F9ull);
  }
}

void FrameRenderer::DrawLayerPicture(LayerPicture& layer, const DrawItem& item, const Tex* tex, float tx, float ty) {
  const int m = kLayerMargin, w = vp_.w + 2 * m, h = vp_.h + 2 * m;
  layerScratch_.assign(size_t(w) * size_t(h), 0);
  layerRaster_.SetTarget(layerScratch_.data(), w, h, w);
  for (RasterVertex& v : verts_) v.x += float(m), v.y += float(m);
  // Opaque here; the fade is applied when it is blended in.
  const SDL_Color c = ToColor(item.color);
  const uint32_t rgba = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | 0xFFu;
  layerRaster_.Draw(&tex->cpu, rgba, verts_.data(), indices_.data(), int(indices_.size()));
  layerRaster_.Finish();
  // Cropped to the pixels it covers: cloud layers cover a part of the screen.
  int cx0 = w, cx1 = -1, cy0 = h, cy1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = layerScratch_.data() + size_t(y) * size_t(w);
    int first = 0;
    while (first < w && row[first] == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while (row[last] == 0) --last;
    cx0 = std::min(cx0, first), cx1 = std::max(cx1, last);
    cy0 = std::min(cy0, y), cy1 = y;
  }
  layer.ready = true;
  layer.drawing = ++layerDrawings_;
  layer.tx = tx, layer.ty = ty;
  if (cx1 < 0) {
    layer.w = layer.h = 0;
    layer.px.clear();
    return;
  }
  layer.x = cx0 - m, layer.y = cy0 - m, layer.w = cx1 - cx0 + 1, layer.h = cy1 - cy0 + 1;
  layer.px.assign(size_t(layer.w) * size_t(layer.h), 0);
  layer.px.shrink_to_fit();
  for (int y = 0; y < layer.h; ++y)
    std::copy_n(layerScratch_.data() + size_t(cy0 + y) * size_t(w) + size_t(cx0), size_t(layer.w),
                layer.px.data() + size_t(y) * size_t(layer.w));
}

void FrameRenderer::DrawSliced(const DrawItem& item, const UIImage& img, const Tex* tex) {
  const Sprite& sp = *img.sprite;
  const Rect r = item.rect;
  const float W = float(sp.width()), H = float(sp.height());
  // Borders are sprite pixels at the canvas's 100 pixels per unit.
  const float k = sp.pixelsPerUnit > 0 ? 100.0f / sp.pixelsPerUnit : 1.0f;
  float L = sp.border[0] * k, B = sp.border[1] * k, R = sp.border[2] * k, T = sp.border[3] * k;
  const float ax = std::fabs(r.width), ay = std::fabs(r.height);
  if (L + R > ax && L + R > 0) {
    float s = ax / (L + R);
    L *= s;
    R *= s;
  }
  if (B + T > ay && B + T > 0) {
    float s = ay / (B + T);
    B *= s;
    T *= s;
  }
  const float xs[4] = {r.x, r.x + L, r.xMax() - R, r.xMax()};
  const float ys[4] = {r.y, r.y + B, r.yMax() - T, r.yMax()};
  const float us[4] = {0, sp.border[0] / W, 1 - sp.border[2] / W, 1};
  const float vs[4] = {1, 1 - sp.border[1] / H, sp.border[3] / H, 0};  // texture v runs down
  // Filtering an enlarged cell would blend the frame into the stretched
  // middle across a whole texel; each cell keeps half a texel clear of its neighbours.
  const float hu = tex ? 0.5f / float(tex->w) : 0, hv = tex ? 0.5f / float(tex->h) : 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      const float u0 = us[i] + (i > 0 ? hu : 0), u1 = us[i + 1] - (i < 2 ? hu : 0);
      const float v0 = vs[j] - (j > 0 ? hv : 0), v1 = vs[j + 1] + (j < 2 ? hv : 0);
      const int a = int(verts_.size());
      Vertex(item.toScreen, {xs[i], ys[j]}, u0, v0);
      Vertex(item.toScreen, {xs[i], ys[j + 1]}, u0, v1);
      Vertex(item.toScreen, {xs[i + 1], ys[j + 1]}, u1, v1);
      Vertex(item.toScreen, {xs[i + 1], ys[j]}, u1, v0);
      indices_.insert(indices_.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
    }
  if (tex && DrawAsLayer(item, [tex] { return tex; })) return;
  Flush(tex, item.color);
}

bool FrameRenderer::PlaceText(const DrawItem& item, PlacedText& out) {
  const auto& t = static_cast<const Text&>(*item.graphic);
  if (t.text.empty()) return false;
  const Mat4& m = item.toScreen;
  const float pxScale = Len3(m.MultiplyVector({0, 1, 0}));
  if (!(pxScale > 0)) return false;
  const Rect r = item.rect;
  TextStyle style;
  style.bold = t.bold;
  style.lineSpacing = t.lineSpacing;
  const int col = int(t.alignment) % 3, row = int(t.alignment) / 3;
  style.align = col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
  const int boxW = int(std::ceil(std::fabs(r.width) * pxScale));
  const int boxH = int(std::ceil(std::fabs(r.height) * pxScale));
  style.wrapPx = t.wrap ? std::max(1, boxW + 1) : 0;
  if (t.autoSize)
    style.px = text_.FitSize(t.text, style, t.inlineSprites, boxW + 1, boxH + 1, int(std::lround(t.fontSizeMin * pxScale)),
                             int(std::lround(t.fontSizeMax * pxScale)));
  else
    style.px = int(std::lround(t.fontSize * pxScale));
  if (style.px < 2) return false;
  const TextBlock* block = text_.Get(t.text, style, t.inlineSprites);
  if (!block || block->w <= 0 || block->h <= 0) return false;

  const float bw = block->w / pxScale, bh = block->h / pxScale;
  float x0 = col == 0 ? r.x : col == 1 ? r.center().x - bw / 2 : r.xMax() - bw;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + bh / 2 : r.y + bh;
  // Upright, unrotated text lands on whole pixels so the glyphs stay sharp.
  out.upright = std::fabs(m.m[1]) < 1e-4f && std::fabs(m.m[4]) < 1e-4f && std::fabs(m.m[2]) < 1e-4f &&
                std::fabs(m.m[6]) < 1e-4f && m.m[0] > 0 && m.m[5] > 0;
  if (out.upright) {
    Vec3 p = m.MultiplyPoint({x0, top, 0});
    x0 += (std::round(p.x) - p.x) / m.m[0];
    top += (std::round(p.y) - p.y) / m.m[5];
  }
  out.block = block;
  out.px = style.px;
  out.x0 = x0;
  out.top = top;
  out.w = bw;
  out.h = bh;
  out.pxScale = pxScale;
  return true;
}

void FrameRenderer::DrawText(const DrawItem& item) {
  PlacedText placed;
  if (!PlaceText(item, placed)) return;
  const auto& t = static_cast<const Text&>(*item.graphic);
  const Mat4& m = item.toScreen;
  const TextBlock* block = placed.block;
  const float x0 = placed.x0, top = placed.top, bw = placed.w, bh = placed.h, pxScale = placed.pxScale;
  if (block->image.width > 0) {
    if (!block->drawn) block->drawn = std::shared_ptr<Tex>(MakeTex(block->image));
    keepAlive_.push_back(block->drawn);  // a later text may evict this block before the frame is drawn
    Vertex(m, {x0, top - bh}, 0, 1);
    Vertex(m, {x0, top}, 0, 0);
    Vertex(m, {x0 + bw, top}, 1, 0);
    Vertex(m, {x0 + bw, top - bh}, 1, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush(static_cast<const Tex*>(block->drawn.get()), item.color);
  }
  // Inline sprites keep their own colours and take the text's alpha.
  for (const auto& slot : block->sprites) {
    const SpritePtr& sp = t.inlineSprites[size_t(slot.index)];
    const float sx = x0 + slot.x / pxScale, sy = top - slot.y / pxScale;
    const float sw = slot.w / pxScale, sh = slot.h / pxScale;
    const Tex* tex = Texture(sp, sp && slot.h > 0 ? sp->height() / slot.h : 1);
    Vertex(m, {sx, sy - sh}, 0, 1);
    Vertex(m, {sx, sy}, 0, 0);
    Vertex(m, {sx + sw, sy}, 1, 0);
    Vertex(m, {sx + sw, sy - sh}, 1, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush(tex, Color(1, 1, 1, item.color.a));
  }
}

void FrameRenderer::DrawPolyline(const DrawItem& item) {
  const auto& pl = static_cast<const Polyline&>(*item.graphic);
  const auto& pts = pl.points;
  const size_t n = pts.size();
  if (n < 2 || !(pl.thickness > 0)) return;
  const bool closed = pl.closed && n > 2;
  const float half = pl.thickness / 2;
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float l = d.Length();
    // Repeated points have no direction and give a zero normal rather than a division by zero.
    return l > 1e-6f ? Vec2(-d.y / l, d.x / l) : Vec2(0, 0);
  };
  // A mitred strip: each point is offset along the mean of its segments'
  // normals, lengthened to keep the width, capped at sharp turns. Each side
  // gets a one-pixel soft edge; a line thinner than a pixel fades instead.
  const float unit = Len2(item.toScreen.MultiplyVector({1, 0, 0})) * 0.5f +
                     Len2(item.toScreen.MultiplyVector({0, 1, 0})) * 0.5f;  // pixels per layout unit
  const float px = unit > 0 ? 1 / unit : 1;
  // A 4-pixel line is solid to 1.5 pixels from its centre and fades out at 2.5. A 0.5-pixel line
  // has inner 0, outer 0.75 and core 0.5, so it shows at half strength.
  const float inner = std::max(0.0f, half - 0.5f * px), outer = half + 0.5f * px;
  const float core = std::min(1.0f, pl.thickness / px);  // coverage in the middle
  for (size_t i = 0; i < n; ++i) {
    Vec2 nPrev, nNext;
    const bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
    if (hasPrev) nPrev = normal(pts[(i + n - 1) % n], pts[i]);
    if (hasNext) nNext = normal(pts[i], pts[(i + 1) % n]);
    if (!hasPrev) nPrev = nNext;
    if (!hasNext) nNext = nPrev;
    Vec2 mdir = nPrev + nNext;
    const float ml = mdir.Length();
    float stretch = 1;
    // The line turns back on itself and the two normals cancel, so the next segment's normal
    // stands in.
    if (ml < 1e-4f) {
      mdir = nNext;
    } else {
      mdir = mdir / ml;
      // The dot product is the cosine of half the turn: a right angle gives 0.707 and a stretch of
      // 1.41. The floor of 0.5 limits the stretch to 2, so a sharp corner cannot shoot out in a
      // spike.
      stretch = 1 / std::max(mdir.x * nNext.x + mdir.y * nNext.y, 0.5f);
    }
    // Left edge, left core, right core, right edge.
    Vertex(item.toScreen, pts[i] + mdir * (outer * stretch), 0, 0);
    Vertex(item.toScreen, pts[i] + mdir * (inner * stretch), core, 0);
    Vertex(item.toScreen, pts[i] - mdir * (inner * stretch), core, 0);
    Vertex(item.toScreen, pts[i] - mdir * (outer * stretch), 0, 0);
  }
  const size_t segs = closed ? n : n - 1;
  for (size_t s = 0; s < segs; ++s) {
    // Each point owns four consecutive vertices. The remainder joins the last point to the first
    // on a closed line; on an open one s + 1 stays below n.
    const int a = int(4 * s), b = int(4 * ((s + 1) % n));
    for (int k = 0; k < 3; ++k) indices_.insert(indices_.end(), {a + k, a + k + 1, b + k + 1, a + k, b + k + 1, b + k});
  }
  Flush(nullptr, item.color, true);
}

void FrameRenderer::DrawParticles(const DrawItem& item) {
  const ParticleSystem* ps = item.particles;
  if (!ps || ps->particles().empty()) return;
  const Mat4& m = item.toScreen;
  // Particles are squares facing the screen: the item's matrix moves and sizes them but does not
  // turn them.
  const float scale = (Len3(m.MultiplyVector({1, 0, 0})) + Len3(m.MultiplyVector({0, 1, 0}))) / 2;
  float biggest = 0;
  for (const auto& p : ps->particles()) biggest = std::max(biggest, p.size * scale);
  if (!(biggest > 0)) return;
  const Tex* tex = nullptr;
  // One texture serves the whole system, its level chosen for the biggest particle, so the GPU
  // needs a single call.
  if (ps->sprite) tex = Texture(ps->sprite, float(ps->sprite->width()) / biggest);
  if (!tex) tex = Texture(dot_, float(dot_->width()) / biggest);
  const float cx[4] = {-1, -1, 1, 1}, cy[4] = {1, -1, -1, 1};
  const float uu[4] = {0, 0, 1, 1}, vv[4] = {1, 0, 0, 1};
  gpuVerts_.clear();
  int base = 0;
  for (const auto& p : ps->particles()) {
    const Color pc = p.color * item.color;
    if (pc.a <= 0 || p.size <= 0) continue;
    const SDL_FPoint centre = ToPixel(m.MultiplyPoint(p.position));
    const float h = p.size * scale / 2;
    const float rad = -p.rotation * kDeg2Rad;  // counter-clockwise on screen; pixel y runs down
    // Corners turn about the centre. At 90 degrees cs is 0 and sn is -h, so the top right corner
    // (1, -1) goes to (-h, -h), the top left.
    const float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
    for (int k = 0; k < 4; ++k)
      verts_.push_back({centre.x + cx[k] * cs - cy[k] * sn, centre.y + cx[k] * sn + cy[k] * cs, uu[k], vv[k]});
    if (cpu_) {
      indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
      Flush(tex, pc);  // each particle has its own colour
      continue;
    }
    const SDL_Color c = ToColor(pc);
    for (int k = 0; k < 4; ++k) {
      const RasterVertex& v = verts_[size_t(k)];
      gpuVerts_.push_back({{v.x, v.y}, c, {v.u, v.v}});
    }
    // verts_ is only scratch here, while indices_ grows for the single call after the loop. base
    // advances only for particles kept, so skipped ones leave no gap.
    verts_.clear();
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    base += 4;
  }
  if (!cpu_ && !gpuVerts_.empty()) {
    ++calls_;
    SDL_RenderGeometry(renderer_, tex ? tex->gpu : nullptr, gpuVerts_.data(), int(gpuVerts_.size()), indices_.data(),
                       int(indices_.size()));
  }
  // The GPU branch does not go through Flush, so its indices are cleared here, or the next item
  // would draw with them.
  verts_.clear();
  indices_.clear();
}

}  // namespace eng::sdl
