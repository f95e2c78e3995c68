#pragma once
// Draws the UI draw list with an SDL renderer: images as textured triangles
// from their four projected corners (so any rotation, including the turn
// about the vertical axis of a card flip, and any scale come for free),
// nine-slices, fills, text, polylines and particles, tinted and faded by the
// item's colour. Textures are cached per sprite (pointer and version), with
// smaller copies for sprites drawn far below their size.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/screen_map.h"
#include "engine/backend/sdl/text_renderer.h"
#include "engine/ui/ui.h"

namespace eng::sdl {

class FrameRenderer {
 public:
  explicit FrameRenderer(SDL_Renderer* r);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Loads the UI fonts; false with a readable reason.
  bool Init(std::string* error);

  // Clears the output (letterbox bars black, the picture `background`) and
  // draws `items` into the viewport. Does not present.
  void Draw(const std::vector<DrawItem>& items, const Viewport& vp, Color background = Color(0.04f, 0.04f, 0.07f, 1));

  TextRenderer& text() { return text_; }
  size_t cachedSprites() const { return sprites_.size(); }
  int geometryCalls() const { return calls_; }

  // A screen point (origin bottom-left) to a pixel of the viewport (origin top-left).
  SDL_FPoint ToPixel(Vec3 screen) const { return {screen.x, float(vp_.h) - screen.y}; }

 private:
  struct SpriteTex {
    std::weak_ptr<const Sprite> owner;
    const Image* image = nullptr;
    uint64_t version = 0;
    std::vector<SDL_Texture*> levels;  // [0] full size, each next one half
    int lastUsed = 0;
  };
  // The texture of a sprite for `texelsPerPixel` texels per output pixel.
  SDL_Texture* Texture(const SpritePtr& sprite, float texelsPerPixel);
  SDL_Texture* Upload(const Image& img);
  void SweepCache();

  void DrawImage(const DrawItem& item);
  void DrawSliced(const DrawItem& item, const UIImage& img, SDL_Texture* tex, SDL_Color col);
  void DrawText(const DrawItem& item);
  void DrawPolyline(const DrawItem& item);
  void DrawParticles(const DrawItem& item);
  void Flush(SDL_Texture* tex);
  void Vertex(const Mat4& m, Vec2 local, SDL_Color c, float u, float v);

  SDL_Renderer* renderer_;
  TextRenderer text_;
  Viewport vp_;
  std::unordered_map<const Sprite*, SpriteTex> sprites_;
  SDL_Texture* dot_ = nullptr;
  int frame_ = 0;
  int calls_ = 0;
  bool warnedGeometry_ = false;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  std::vector<UIImage::FillVertex> fan_;
};

}  // namespace eng::sdl
