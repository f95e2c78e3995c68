// The real battle frame, drawn offscreen at the default window size
// (90% of a 1080-pixel display), two ways in one run:
// - BM_BareSdlCombatFrame: a plain SDL2 loop on SDL's software renderer
//   drawing the same items as the game (count, sizes, tints, rotations and
//   layer order, one texture per picture), the yardstick;
// - BM_GameCombatFrame: the game's own frame (draw list and drawing).
// Argument: drawing threads of the game (the bare loop always uses one).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/game_setup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/ui/ui.h"

namespace {

using namespace eng;

// A battle that has dealt its cards and sits waiting for the player.
std::unique_ptr<Engine> CombatEngine(int threads) {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / "emberlode-bench-combat";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
  }();
  AppPaths::SetPersistentDataPath(dir);
  SdlBackend::Options o;
  o.offscreen = true;
  o.audio = false;
  o.drawThreads = threads;
  std::string why;
  auto b = SdlBackend::Create(o, &why);
  if (!b) return nullptr;
  auto engine = std::make_unique<Engine>(std::move(b));
  EventSystem::Install(*engine);
  ember::ConfigureGame({false, false, false});
  ember::RegisterContent();
  engine->LoadSceneNow("CombatScene");
  for (int i = 0; i < 240; ++i) engine->Step(1.0f / 60.0f);
  return engine;
}

// One draw of the bare loop: a texture, where it goes and how it is tinted.
struct BareItem {
  SDL_Texture* tex = nullptr;
  SDL_FRect dst{};
  double angle = 0;
  SDL_Color tint{255, 255, 255, 255};
};

struct BareScene {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::map<const Image*, SDL_Texture*> textures;
  std::vector<BareItem> items;
  ~BareScene() {
    for (auto& [img, t] : textures) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Texture* Texture(const Image& img) {
    auto& t = textures[&img];
    if (t) return t;
    std::vector<uint32_t> argb(img.pixels.size());
    for (size_t i = 0; i < argb.size(); ++i) argb[i] = (img.pixels[i] >> 8) | (img.pixels[i] << 24);
    t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  }
  void Add(SDL_Texture* tex, const Mat4& m, Vec2 a, Vec2 b, Color c, float screenH) {
    const Vec3 p0 = m.MultiplyPoint({a.x, a.y, 0}), px = m.MultiplyPoint({b.x, a.y, 0}),
               py = m.MultiplyPoint({a.x, b.y, 0});
    const float w = std::hypot(px.x - p0.x, px.y - p0.y), h = std::hypot(py.x - p0.x, py.y - p0.y);
    const Vec3 centre = m.MultiplyPoint({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
    BareItem it;
    it.tex = tex;
    it.dst = {centre.x - w / 2, screenH - centre.y - h / 2, w, h};
    it.angle = -std::atan2(px.y - p0.y, px.x - p0.x) * 180.0 / 3.14159265358979;
    auto u8 = [](float v) { return Uint8(std::lround(Clamp01(v) * 255)); };
    it.tint = {u8(c.r), u8(c.g), u8(c.b), u8(c.a)};
    items.push_back(it);
  }
};

// The game's draw list as plain SDL copies, drawn by SDL's software renderer.
std::unique_ptr<BareScene> BareFrom(const std::vector<DrawItem>& list, int w, int h) {
  auto s = std::make_unique<BareScene>();
  s->surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  s->renderer = SDL_CreateSoftwareRenderer(s->surface);
  if (!s->renderer) return nullptr;
  // Text and particles without art stand in as pictures of the same size.
  static Image glyphs(256, 64, 0xFFFFFF00u);
  for (int y = 0; y < glyphs.height; ++y)
    for (int x = 0; x < glyphs.width; ++x)
      if ((x / 8 + y / 8) % 3 == 0) glyphs.at(x, y) = 0xFFFFFFFFu;
  static Image dot(64, 64, 0xFFFFFF80u);
  const float H = float(h);
  for (const DrawItem& item : list) {
    const Rect r = item.rect;
    switch (item.kind) {
      case DrawItem::Kind::Image: {
        const auto& img = static_cast<const UIImage&>(*item.graphic);
        if (!img.sprite || !img.sprite->image || item.color.a <= 0) break;
        const Rect d = img.DrawRect(r);
        s->Add(s->Texture(*img.sprite->image), item.toScreen, {d.x, d.y}, {d.xMax(), d.yMax()}, item.color, H);
        break;
      }
      case DrawItem::Kind::Text:
        if (static_cast<const Text&>(*item.graphic).text.empty()) break;
        s->Add(s->Texture(glyphs), item.toScreen, {r.x, r.y}, {r.xMax(), r.yMax()}, item.color, H);
        break;
      case DrawItem::Kind::Polyline:
        s->Add(s->Texture(dot), item.toScreen, {r.x, r.y}, {r.xMax(), r.yMax()}, item.color, H);
        break;
      case DrawItem::Kind::Particles:
        if (!item.particles) break;
        for (const auto& p : item.particles->particles()) {
          const Image* art = item.particles->sprite && item.particles->sprite->image ? item.particles->sprite->image.get() : &dot;
          const float hs = p.size / 2;
          s->Add(s->Texture(*art), item.toScreen, {p.position.x - hs, p.position.y - hs},
                 {p.position.x + hs, p.position.y + hs}, p.color * item.color, H);
        }
        break;
    }
  }
  return s;
}

void BM_BareSdlCombatFrame(benchmark::State& state) {
  auto engine = CombatEngine(1);
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return;
  }
  auto& sdl = static_cast<SdlBackend&>(engine->backend());
  const int w = int(sdl.ScreenSize().x), h = int(sdl.ScreenSize().y);
  auto bare = BareFrom(BuildDrawList(), w, h);
  if (!bare) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  for (auto _ : state) {
    SDL_SetRenderDrawColor(bare->renderer, 10, 10, 18, 255);
    SDL_RenderClear(bare->renderer);
    for (const BareItem& it : bare->items) {
      SDL_SetTextureColorMod(it.tex, it.tint.r, it.tint.g, it.tint.b);
      SDL_SetTextureAlphaMod(it.tex, it.tint.a);
      SDL_RenderCopyExF(bare->renderer, it.tex, nullptr, &it.dst, it.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(bare->renderer);
  }
  state.counters["items"] = double(bare->items.size());
  state.counters["width"] = w;
  state.counters["height"] = h;
}
BENCHMARK(BM_BareSdlCombatFrame)->Unit(benchmark::kMillisecond);

// The frame the game steps and draws (offscreen draws every frame here).
void BM_GameCombatFrame(benchmark::State& state) {
  auto engine = CombatEngine(int(state.range(0)));
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return;
  }
  auto& sdl = static_cast<SdlBackend&>(engine->backend());
  for (auto _ : state) engine->Step(1.0f / 60.0f);
  state.counters["threads"] = sdl.frameRenderer().drawThreads();
  state.counters["kept_layers"] = double(sdl.frameRenderer().keptLayers());
  state.counters["items"] = double(BuildDrawList().size());
  state.counters["width"] = sdl.ScreenSize().x;
  state.counters["height"] = sdl.ScreenSize().y;
}
BENCHMARK(BM_GameCombatFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
