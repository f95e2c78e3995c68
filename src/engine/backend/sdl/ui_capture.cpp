/*
 * Measures UI texts as the SDL back end places them and writes the collected elements out as JSON.
 * WriteUiDump calls CaptureUiFrame, which hands CollectUiElements a measurer that asks the frame
 * renderer where each text lands. The measurer holds a raw pointer to the back end, which must
 * outlive it.
 */
#include "engine/backend/sdl/ui_capture.h"

#include <cmath>
#include <fstream>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace eng {

TextMeasurer DrawnTextMeasurer(SdlBackend* sdl) {
  if (!sdl) return {};
  return [sdl](const DrawItem& item) -> std::optional<DrawnText> {
    sdl::FrameRenderer::PlacedText p;
    if (!sdl->frameRenderer().PlaceText(item, p)) return std::nullopt;
    const Vec2 screen = sdl->ScreenSize();
    const Mat4& m = item.toScreen;
    DrawnText d;
    d.fontPx = float(p.px);
    // Maps all four corners, so a rotated item still gets a box around its whole area.
    auto bounds = [&](float x0, float y0, float x1, float y1) {
      const Vec3 a = m.MultiplyPoint({x0, y0, 0}), b = m.MultiplyPoint({x1, y1, 0});
      const Vec3 c = m.MultiplyPoint({x0, y1, 0}), e = m.MultiplyPoint({x1, y0, 0});
      const float lx = std::min({a.x, b.x, c.x, e.x}), hx = std::max({a.x, b.x, c.x, e.x});
      const float ly = std::min({a.y, b.y, c.y, e.y}), hy = std::max({a.y, b.y, c.y, e.y});
      return Rect{lx, ly, hx - lx, hy - ly};
    };
    d.block = bounds(p.x0, p.top - p.h, p.x0 + p.w, p.top);
    d.ink = d.block;
    const Image& g = p.block->image;
    if (g.width > 0 && g.height > 0) {
      int x0 = g.width, y0 = g.height, x1 = -1, y1 = -1;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          if ((g.at(x, y) & 0xFF) >= 32) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      if (x1 >= x0) {
        // Block pixels (top-left origin) to the item's local space.
        const float s = p.pxScale, bx = float(g.width) / float(p.block->w), by = float(g.height) / float(p.block->h);
        // With an image 200 wide for a block 100 wide, bx is 2; column 10 at pxScale 2 lies 10 / 2
        // / 2 = 2.5 units right of p.x0. The +1 takes in the last pixel's far edge.
        d.ink = bounds(p.x0 + float(x0) / bx / s, p.top - float(y1 + 1) / by / s, p.x0 + float(x1 + 1) / bx / s,
                       p.top - float(y0) / by / s);
      }
      // Glyphs are handed over only when image pixels match block pixels one to one.
      if (p.upright && g.width == p.block->w && g.height == p.block->h) {
        d.glyphs = std::make_shared<Image>(g);
        const Vec3 corner = m.MultiplyPoint({p.x0, p.top, 0});
        d.glyphsAt = {std::round(corner.x), std::round(screen.y - corner.y)};
      }
    }
    return d;
  };
}

UiFrame CaptureUiFrame(SdlBackend* sdl) {
  const Vec2 screen = Engine::Get().backend().ScreenSize();
  return CollectUiElements(screen, DrawnTextMeasurer(sdl));
}

bool WriteUiDump(SdlBackend* sdl, const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  out << UiDumpJson(CaptureUiFrame(sdl));
  // Flushing first lets one check catch a failed open, write or flush.
  out.flush();
  if (!out) {
    Log::Error("Couldn't write the UI dump " + path);
    return false;
  }
  Log::Info("Wrote the UI dump " + path);
  return true;
}

}  // namespace eng
