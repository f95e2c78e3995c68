// The real battle frame, drawn offscreen at the default window size
// (90% of a 1080-pixel display), two ways in one run:
// - BM_BareSdlCombatFrame: a plain SDL2 loop on SDL's software renderer
//   drawing the same items as the game (count, sizes, tints, rotations and
//   layer order, one texture per picture), the yardstick;
// - BM_GameCombatFrame: the game's own frame (draw list and drawing).
// Argument: drawing threads of the game (the bare loop always uses one).
// The "Busy" pair adds what a lively moment shows: the nebula and the comet
// crossing mid-screen and a capture's burst and stream flying every half
// second, over the backdrop that always moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/match/match_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace {

using namespace eng;

// A scene stepped (and drawn) for `frames` frames of 1/60 s.
std::unique_ptr<Engine> SceneEngine(int threads, const char* scene, int frames) {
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
  // The same deal every run, so two builds draw the same battle.
  SetRunSeed(1);
  engine->LoadSceneNow(scene);
  for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
  return engine;
}

// A battle that has dealt its cards and sits waiting for the player.
std::unique_ptr<Engine> CombatEngine(int threads) { return SceneEngine(threads, "CombatScene", 240); }

// Takes the nebula and the comet off their timers so they cross the middle
// of the screen, and lets a capture's particles fly now and then.
class Busy {
 public:
  explicit Busy(Engine& e) : engine_(e) {
    nebula_ = Named("ScrollingNebula");
    comet_ = Named("Comet");
    match_ = FindObjectOfType<ember::MatchManager>(true);
  }
  void Frame() {
    ++frame_;
    const float t = float(frame_) / 60.0f;
    if (nebula_) nebula_->SetAnchoredPosition({300.0f * std::sin(t * 0.7f), 200.0f * std::cos(t * 0.5f)});
    if (comet_) comet_->SetAnchoredPosition({400.0f * std::sin(t * 0.9f), 300.0f + 200.0f * std::cos(t * 0.6f)});
    if (match_ && frame_ % 30 == 1) {
      const Vec3 at{Screen::width() / 2, Screen::height() / 2, 0};
      if (match_->MatchExplosion) engine_.Instantiate(match_->MatchExplosion, at, Quat(), Parent());
      // The stream lives as long as its flight to the counter does in a capture.
      if (match_->MatchParticles)
        Destroy(engine_.Instantiate(match_->MatchParticles, at, Quat(), Parent()), ember::MatchManager::kParticleLifetime);
    }
  }

 private:
  Transform* Named(const char* name) {
    GameObject* go = engine_.Find(name);
    if (!go) return nullptr;
    for (auto& c : go->components())
      if (c.get() != &go->transform()) c->SetEnabled(false);
    engine_.StopRoutinesOfObject(go);
    tween::Kill(&go->transform());
    return &go->transform();
  }
  Transform* Parent() {
    auto* canvas = match_->GetComponentInParent<Canvas>();
    return canvas ? &canvas->transform() : nullptr;
  }
  Engine& engine_;
  Transform* nebula_ = nullptr;
  Transform* comet_ = nullptr;
  ember::MatchManager* match_ = nullptr;
  int frame_ = 0;
};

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

void BareCombatFrame(benchmark::State& state, bool busy) {
  auto engine = CombatEngine(1);
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return;
  }
  if (busy) {
    // A moment of the busy case, burst and stream in flight.
    Busy b(*engine);
    for (int i = 0; i < 45; ++i) {
      b.Frame();
      engine->Step(1.0f / 60.0f);
    }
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
void BM_BareSdlCombatFrame(benchmark::State& state) { BareCombatFrame(state, false); }
void BM_BareSdlCombatFrameBusy(benchmark::State& state) { BareCombatFrame(state, true); }
BENCHMARK(BM_BareSdlCombatFrameBusy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSdlCombatFrame)->Unit(benchmark::kMillisecond);

// The frame the game steps and draws (offscreen draws every frame here).
void GameCombatFrame(benchmark::State& state, bool busy) {
  auto engine = CombatEngine(int(state.range(0)));
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return;
  }
  auto& sdl = static_cast<SdlBackend&>(engine->backend());
  std::unique_ptr<Busy> b;
  if (busy) b = std::make_unique<Busy>(*engine);
  for (auto _ : state) {
    if (b) b->Frame();
    engine->Step(1.0f / 60.0f);
  }
  state.counters["threads"] = sdl.frameRenderer().drawThreads();
  state.counters["kept_layers"] = double(sdl.frameRenderer().keptLayers());
  state.counters["items"] = double(BuildDrawList().size());
  state.counters["width"] = sdl.ScreenSize().x;
  state.counters["height"] = sdl.ScreenSize().y;
}
void BM_GameCombatFrame(benchmark::State& state) { GameCombatFrame(state, false); }
void BM_GameCombatFrameBusy(benchmark::State& state) { GameCombatFrame(state, true); }
BENCHMARK(BM_GameCombatFrameBusy)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameCombatFrame)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// With EMBER_BENCH_SHOTS=DIR: pictures of frames drawn one after another (as
// a window draws them, layer pictures and all) at a few moments of the
// battle, the busy battle, the map and the title, to hold two builds' looks
// side by side. Offscreen screenshots draw only their own frame.
int Shots(const std::string& dir) {
  auto shoot = [&](const char* scene, bool busy, const std::vector<int>& at, const std::string& name) {
    auto engine = SceneEngine(1, scene, 0);
    if (!engine) return false;
    std::unique_ptr<Busy> b;
    if (busy) b = std::make_unique<Busy>(*engine);
    auto& sdl = static_cast<SdlBackend&>(engine->backend());
    for (int frame = 1; frame <= at.back(); ++frame) {
      if (b) b->Frame();
      engine->Step(1.0f / 60.0f);
      if (std::find(at.begin(), at.end(), frame) != at.end())
        sdl.SaveScreenshot(dir + "/" + name + "-" + std::to_string(frame) + ".png");
    }
    return true;
  };
  bool ok = shoot("CombatScene", false, {240, 600}, "battle");
  ok = shoot("CombatScene", true, {100, 300}, "busy") && ok;
  ok = shoot("MapScene", false, {180, 600}, "map") && ok;
  ok = shoot("TitleScene", false, {120, 600}, "title") && ok;
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* dir = std::getenv("EMBER_BENCH_SHOTS")) return Shots(dir);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
