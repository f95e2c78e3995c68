#include "engine/backend/sdl/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/fx.h"
#include "engine/log.h"

namespace eng::sdl {

namespace {

constexpr int kMaxLevels = 6;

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
      img.at(x, y) = 0xFFFFFF00u | uint32_t(std::lround(a * 255));
    }
  return img;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* r) : renderer_(r), text_(r) {}

FrameRenderer::~FrameRenderer() {
  text_.Clear();
  for (auto& [k, st] : sprites_)
    for (SDL_Texture* t : st.levels)
      if (t) SDL_DestroyTexture(t);
  if (dot_) SDL_DestroyTexture(dot_);
}

bool FrameRenderer::Init(std::string* error) {
  if (!text_.LoadFonts(error)) return false;
  dot_ = Upload(SoftDot(64));
  return true;
}

SDL_Texture* FrameRenderer::Upload(const Image& img) {
  if (img.width <= 0 || img.height <= 0) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!t) {
    Log::Error(std::string("Couldn't create a texture: ") + SDL_GetError());
    return nullptr;
  }
  // Images are packed RGBA; the output surface is ARGB, the renderers' fast path.
  std::vector<uint32_t> argb(img.pixels.size());
  for (size_t i = 0; i < argb.size(); ++i) {
    uint32_t p = img.pixels[i];
    argb[i] = (p >> 8) | (p << 24);
  }
  SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

SDL_Texture* FrameRenderer::Texture(const SpritePtr& sprite, float texelsPerPixel) {
  if (!sprite || !sprite->image || sprite->image->width <= 0 || sprite->image->height <= 0) return nullptr;
  SpriteTex& st = sprites_[sprite.get()];
  // A freed sprite's address can come back for a new one: check the owner too.
  if (st.owner.lock() != sprite || st.version != sprite->version || st.image != sprite->image.get()) {
    for (SDL_Texture* t : st.levels)
      if (t) SDL_DestroyTexture(t);
    st = SpriteTex{};
    st.owner = sprite;
    st.version = sprite->version;
    st.image = sprite->image.get();
  }
  st.lastUsed = frame_;
  int level = 0;
  const Image& full = *sprite->image;
  while (level + 1 < kMaxLevels && texelsPerPixel >= 2.0f && (full.width >> (level + 1)) >= 8 &&
         (full.height >> (level + 1)) >= 8) {
    texelsPerPixel *= 0.5f;
    ++level;
  }
  if (int(st.levels.size()) <= level) {
    size_t have = st.levels.size();
    st.levels.resize(size_t(level) + 1, nullptr);
    if (have == 0) st.levels[0] = Upload(full);
    if (size_t(level) >= std::max<size_t>(have, 1)) {
      Image cur = Halve(full);
      for (size_t l = 1; l <= size_t(level); ++l) {
        if (l >= have) st.levels[l] = Upload(cur);
        if (l < size_t(level)) cur = Halve(cur);
      }
    }
  }
  return st.levels[size_t(level)] ? st.levels[size_t(level)] : st.levels[0];
}

void FrameRenderer::SweepCache() {
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    SpriteTex& st = it->second;
    if (st.owner.expired() || frame_ - st.lastUsed > 600) {
      for (SDL_Texture* t : st.levels)
        if (t) SDL_DestroyTexture(t);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameRenderer::Vertex(const Mat4& m, Vec2 local, SDL_Color c, float u, float v) {
  Vec3 s = m.MultiplyPoint({local.x, local.y, 0});
  SDL_Vertex vx;
  vx.position = ToPixel(s);
  vx.color = c;
  vx.tex_coord = {u, v};
  verts_.push_back(vx);
}

void FrameRenderer::Flush(SDL_Texture* tex) {
  if (verts_.empty() || indices_.empty()) {
    verts_.clear();
    indices_.clear();
    return;
  }
  ++calls_;
  if (SDL_RenderGeometry(renderer_, tex, verts_.data(), int(verts_.size()), indices_.data(), int(indices_.size())) != 0 &&
      !warnedGeometry_) {
    warnedGeometry_ = true;
    Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
  }
  verts_.clear();
  indices_.clear();
}

void FrameRenderer::Draw(const std::vector<DrawItem>& items, const Viewport& vp, Color background) {
  ++frame_;
  calls_ = 0;
  vp_ = vp;
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_Rect r{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderSetViewport(renderer_, &r);
  SDL_Color bg = ToColor(background);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderFillRect(renderer_, nullptr);
  // Untextured geometry (plain quads, lines) blends with the draw blend mode.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  for (const DrawItem& item : items) {
    switch (item.kind) {
      case DrawItem::Kind::Image: DrawImage(item); break;
      case DrawItem::Kind::Text: DrawText(item); break;
      case DrawItem::Kind::Polyline: DrawPolyline(item); break;
      case DrawItem::Kind::Particles: DrawParticles(item); break;
    }
  }
  if (frame_ % 300 == 0) SweepCache();
}

void FrameRenderer::DrawImage(const DrawItem& item) {
  const auto& img = static_cast<const UIImage&>(*item.graphic);
  const Mat4& m = item.toScreen;
  SDL_Color col = ToColor(item.color);
  if (col.a == 0) return;
  Rect rect = item.rect;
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
  SDL_Texture* tex = Texture(img.sprite, img.type == ImageType::Sliced ? 1.0f : texels);
  if (img.type == ImageType::Sliced && img.sprite &&
      (img.sprite->border[0] > 0 || img.sprite->border[1] > 0 || img.sprite->border[2] > 0 || img.sprite->border[3] > 0)) {
    DrawSliced(item, img, tex, col);
    return;
  }
  img.FillShape(rect, fan_);
  if (fan_.size() < 3) return;
  for (const auto& v : fan_) Vertex(m, v.pos, col, v.uv.x, 1 - v.uv.y);
  for (int i = 1; i + 1 < int(fan_.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  Flush(tex);
}

void FrameRenderer::DrawSliced(const DrawItem& item, const UIImage& img, SDL_Texture* tex, SDL_Color col) {
  const Sprite& sp = *img.sprite;
  const Rect r = item.rect;
  const float W = float(sp.width()), H = float(sp.height());
  // Borders are sprite pixels at the canvas's 100 pixels per unit.
  const float k = sp.pixelsPerUnit > 0 ? 100.0f / sp.pixelsPerUnit : 1.0f;
  float L = sp.border[0] * k, B = sp.border[1] * k, R = sp.border[2] * k, T = sp.border[3] * k;
  float ax = std::fabs(r.width), ay = std::fabs(r.height);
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
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) Vertex(item.toScreen, {xs[i], ys[j]}, col, us[i], vs[j]);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
      int a = j * 4 + i, b = a + 1, c = a + 4, d = a + 5;
      indices_.insert(indices_.end(), {a, b, d, a, d, c});
    }
  Flush(tex);
}

void FrameRenderer::DrawText(const DrawItem& item) {
  const auto& t = static_cast<const Text&>(*item.graphic);
  if (t.text.empty()) return;
  const Mat4& m = item.toScreen;
  const float pxScale = Len3(m.MultiplyVector({0, 1, 0}));
  if (!(pxScale > 0)) return;
  const Rect r = item.rect;
  TextStyle style;
  style.bold = t.bold;
  style.lineSpacing = t.lineSpacing;
  int col = int(t.alignment) % 3, row = int(t.alignment) / 3;
  style.align = col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
  const int boxW = int(std::ceil(std::fabs(r.width) * pxScale));
  const int boxH = int(std::ceil(std::fabs(r.height) * pxScale));
  style.wrapPx = t.wrap ? std::max(1, boxW + 1) : 0;
  if (t.autoSize)
    style.px = text_.FitSize(t.text, style, t.inlineSprites, boxW + 1, boxH + 1, int(std::lround(t.fontSizeMin * pxScale)),
                             int(std::lround(t.fontSizeMax * pxScale)));
  else
    style.px = int(std::lround(t.fontSize * pxScale));
  if (style.px < 2) return;
  const TextBlock* block = text_.Get(t.text, style, t.inlineSprites);
  if (!block || block->w <= 0 || block->h <= 0) return;

  const float bw = block->w / pxScale, bh = block->h / pxScale;
  float x0 = col == 0 ? r.x : col == 1 ? r.center().x - bw / 2 : r.xMax() - bw;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + bh / 2 : r.y + bh;
  // Upright, unrotated text lands on whole pixels so the glyphs stay sharp.
  const bool upright = std::fabs(m.m[1]) < 1e-4f && std::fabs(m.m[4]) < 1e-4f && std::fabs(m.m[2]) < 1e-4f &&
                       std::fabs(m.m[6]) < 1e-4f && m.m[0] > 0 && m.m[5] > 0;
  if (upright) {
    Vec3 p = m.MultiplyPoint({x0, top, 0});
    float px = std::round(p.x), py = std::round(p.y);
    x0 += (px - p.x) / m.m[0];
    top += (py - p.y) / m.m[5];
  }
  SDL_Color c = ToColor(item.color);
  if (block->texture) {
    Vertex(m, {x0, top - bh}, c, 0, 1);
    Vertex(m, {x0, top}, c, 0, 0);
    Vertex(m, {x0 + bw, top}, c, 1, 0);
    Vertex(m, {x0 + bw, top - bh}, c, 1, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush(block->texture);
  }
  // Inline sprites keep their own colours and take the text's alpha.
  SDL_Color sc{255, 255, 255, c.a};
  for (const auto& slot : block->sprites) {
    const SpritePtr& sp = t.inlineSprites[size_t(slot.index)];
    float sx = x0 + slot.x / pxScale, sy = top - slot.y / pxScale;
    float sw = slot.w / pxScale, sh = slot.h / pxScale;
    SDL_Texture* tex = Texture(sp, sp && slot.h > 0 ? sp->height() / slot.h : 1);
    Vertex(m, {sx, sy - sh}, sc, 0, 1);
    Vertex(m, {sx, sy}, sc, 0, 0);
    Vertex(m, {sx + sw, sy}, sc, 1, 0);
    Vertex(m, {sx + sw, sy - sh}, sc, 1, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    Flush(tex);
  }
}

void FrameRenderer::DrawPolyline(const DrawItem& item) {
  const auto& pl = static_cast<const Polyline&>(*item.graphic);
  const auto& pts = pl.points;
  const size_t n = pts.size();
  if (n < 2 || !(pl.thickness > 0)) return;
  const bool closed = pl.closed && n > 2;
  const float half = pl.thickness / 2;
  SDL_Color c = ToColor(item.color);
  auto normal = [](Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float l = d.Length();
    return l > 1e-6f ? Vec2(-d.y / l, d.x / l) : Vec2(0, 0);
  };
  // A mitred strip: each point is offset along the mean of its segments'
  // normals, lengthened to keep the width, capped at sharp turns.
  for (size_t i = 0; i < n; ++i) {
    Vec2 nPrev, nNext;
    bool hasPrev = i > 0 || closed, hasNext = i + 1 < n || closed;
    if (hasPrev) nPrev = normal(pts[(i + n - 1) % n], pts[i]);
    if (hasNext) nNext = normal(pts[i], pts[(i + 1) % n]);
    if (!hasPrev) nPrev = nNext;
    if (!hasNext) nNext = nPrev;
    Vec2 mdir = nPrev + nNext;
    float ml = mdir.Length();
    Vec2 off;
    if (ml < 1e-4f) {
      off = nNext * half;
    } else {
      mdir = mdir / ml;
      float d = mdir.x * nNext.x + mdir.y * nNext.y;
      off = mdir * (half / std::max(d, 0.5f));
    }
    Vertex(item.toScreen, pts[i] + off, c, 0, 0);
    Vertex(item.toScreen, pts[i] - off, c, 0, 0);
  }
  const size_t segs = closed ? n : n - 1;
  for (size_t s = 0; s < segs; ++s) {
    int a = int(2 * s), b = a + 1, cidx = int(2 * ((s + 1) % n)), d = cidx + 1;
    indices_.insert(indices_.end(), {a, b, d, a, d, cidx});
  }
  Flush(nullptr);
}

void FrameRenderer::DrawParticles(const DrawItem& item) {
  const ParticleSystem* ps = item.particles;
  if (!ps) return;
  const Mat4& m = item.toScreen;
  const float scale = (Len3(m.MultiplyVector({1, 0, 0})) + Len3(m.MultiplyVector({0, 1, 0}))) / 2;
  SDL_Texture* tex = dot_;
  if (ps->sprite) {
    float biggest = 0;
    for (const auto& p : ps->particles()) biggest = std::max(biggest, p.size * scale);
    tex = Texture(ps->sprite, biggest > 0 ? float(ps->sprite->width()) / biggest : 1);
    if (!tex) tex = dot_;
  }
  int base = 0;
  for (const auto& p : ps->particles()) {
    Color pc = p.color * item.color;
    if (pc.a <= 0 || p.size <= 0) continue;
    SDL_Color c = ToColor(pc);
    SDL_FPoint centre = ToPixel(m.MultiplyPoint(p.position));
    float h = p.size * scale / 2;
    float rad = -p.rotation * kDeg2Rad;  // counter-clockwise on screen; pixel y runs down
    float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
    const float cx[4] = {-1, -1, 1, 1}, cy[4] = {1, -1, -1, 1};
    const float uu[4] = {0, 0, 1, 1}, vv[4] = {1, 0, 0, 1};
    for (int k = 0; k < 4; ++k) {
      SDL_Vertex v;
      v.position = {centre.x + cx[k] * cs - cy[k] * sn, centre.y + cx[k] * sn + cy[k] * cs};
      v.color = c;
      v.tex_coord = {uu[k], vv[k]};
      verts_.push_back(v);
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    base += 4;
  }
  Flush(tex);
}

}  // namespace eng::sdl
