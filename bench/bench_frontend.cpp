// The SDL2 front end with the software renderer, offscreen, at the default
// window size (90% of a 1080-pixel display: 449 x 972):
// - start-up to the first drawn frame: back end, fonts, engine, a scene, one frame;
// - one frame of a busy screen: a background, 300 images (40 card-sized, the
//   rest icon-sized; some turned, filled or nine-sliced), 60 texts and about
//   450 particles: about three times the screen's area drawn;
// - the same with all 300 images card-sized: ten times the screen's area, a
//   stress case well beyond any screen of the game.
// - one frame of the game's battle screen while the bot plays battle after
//   battle (captures, exchanges, end screens), averaged over many frames.
// Frames are drawn by the CPU path (no GPU offscreen), on one thread and on
// the threads the back end picks (up to four).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/content.h"
#include "engine/app_context.h"
#include "scenes/game_setup.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/ui/ui.h"

namespace {

using namespace eng;

SpritePtr CardSprite(int seed) {
  // Card-sized art with soft gradients and rounded transparent corners, as the generated art is.
  const int w = 300, h = 420;
  auto img = std::make_shared<Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int dx = std::max(0, std::max(24 - x, x - (w - 25))), dy = std::max(0, std::max(24 - y, y - (h - 25)));
      bool outside = dx * dx + dy * dy > 24 * 24;
      uint32_t r = uint32_t((x * 255) / w), g = uint32_t((y * 255) / h), b = uint32_t((seed * 40 + x + y) & 0xFF);
      img->at(x, y) = outside ? 0u : (r << 24 | g << 16 | b << 8 | 0xFF);
    }
  auto s = std::make_shared<Sprite>();
  s->name = "Card" + std::to_string(seed);
  s->image = img;
  return s;
}

SpritePtr PanelSprite() {
  auto img = std::make_shared<Image>(64, 64, 0x303040E0u);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (x < 12 || y < 12 || x >= 52 || y >= 52) img->at(x, y) = 0xE0C080FFu;
  auto s = std::make_shared<Sprite>();
  s->image = img;
  for (float& b : s->border) b = 12;
  return s;
}

GameObject* Ui(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->transform().SetAnchoredPosition(pos);
  go->transform().SetSizeDelta(size);
  return go;
}

void BuildScene(bool allCards) {
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<Canvas>();
  Transform* root = &canvas->transform();
  auto bg = Ui("Background", root, {0, 0}, {1125, 2436})->AddComponent<UIImage>();
  bg->sprite = CardSprite(9);
  std::vector<SpritePtr> cards;
  for (int i = 0; i < 6; ++i) cards.push_back(CardSprite(i));
  SpritePtr panel = PanelSprite();
  for (int i = 0; i < 300; ++i) {
    float x = float((i * 97) % 1000) - 500, y = float((i * 151) % 2200) - 1100;
    const bool card = allCards || i % 15 == 0;
    GameObject* go = Ui("Card" + std::to_string(i), root, {x, y}, card ? Vec2(250, 350) : Vec2(100, 100));
    auto* img = go->AddComponent<UIImage>();
    if (i % 10 == 0) {
      img->sprite = panel;
      img->type = ImageType::Sliced;
      go->transform().SetSizeDelta(card ? Vec2(420, 180) : Vec2(180, 80));
    } else {
      img->sprite = cards[size_t(i) % cards.size()];
    }
    if (i % 10 == 3) go->transform().SetLocalEulerAngles({0, 50, 0});  // mid-flip
    if (i % 10 == 6) go->transform().SetLocalEulerAngles({0, 0, 12});
    if (i % 10 == 8) {
      img->type = ImageType::Filled;
      img->fillMethod = FillMethod::Radial360;
      img->fillAmount = 0.7f;
    }
  }
  for (int i = 0; i < 60; ++i) {
    float x = float((i * 211) % 900) - 450, y = float((i * 173) % 2200) - 1100;
    auto* t = Ui("Text" + std::to_string(i), root, {x, y}, {420, 140})->AddComponent<Text>();
    t->text = i % 3 == 0 ? "Attack " + std::to_string(i) : i % 3 == 1 ? std::to_string(i % 10 + 1) : "Capture\nfor 12";
    t->fontSize = i % 3 == 1 ? 96 : 44;
    t->bold = i % 2 == 0;
  }
  for (int i = 0; i < 3; ++i) {
    auto* ps = Ui("Sparks" + std::to_string(i), root, {-300.0f + 300 * i, 0}, {10, 10})->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->burstCount = 150;
    ps->startLifetime = 10;
    ps->startSpeed = 150;
    ps->startSize = 30;
  }
}

void BuildBusyScene() { BuildScene(false); }
void BuildStressScene() { BuildScene(true); }

std::unique_ptr<Engine> MakeEngine(int threads = 0) {
  SdlBackend::Options o;
  o.offscreen = true;
  o.drawThreads = threads;
  o.audio = false;  // width and height left at 0: the default window
  std::string why;
  auto b = SdlBackend::Create(o, &why);
  if (!b) return nullptr;
  return std::make_unique<Engine>(std::move(b));
}

// An engine showing `build`'s scene, past its first frame (textures and text
// made once, as on the first frame of a scene); none, with the benchmark
// skipped, where there is no SDL back end.
std::unique_ptr<Engine> ShowScene(benchmark::State& state, void (*build)(), int threads = 0) {
  auto engine = MakeEngine(threads);
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return nullptr;
  }
  engine->NewEmptyScene("Busy");
  engine->Build(build);
  engine->Step(1.0f / 60.0f);
  return engine;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = ShowScene(state, BuildBusyScene);
    if (!engine) return;
    benchmark::DoNotOptimize(engine.get());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void RunFrames(benchmark::State& state, void (*build)()) {
  auto engine = ShowScene(state, build, int(state.range(0)));
  if (!engine) return;
  auto& sdl = static_cast<SdlBackend&>(engine->backend());
  int calls = 0;
  for (auto _ : state) {
    engine->Step(1.0f / 60.0f);
    calls = sdl.frameRenderer().drawCalls();
  }
  state.counters["threads"] = sdl.frameRenderer().drawThreads();
  state.counters["draw_calls"] = calls;
  state.counters["items"] = double(BuildDrawList().size());
  state.counters["width"] = sdl.ScreenSize().x;
  state.counters["height"] = sdl.ScreenSize().y;
}

// Argument: drawing threads (0: as many as the back end picks, up to four).
void BM_BusyFrame(benchmark::State& state) { RunFrames(state, BuildBusyScene); }
BENCHMARK(BM_BusyFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_OverdrawStressFrame(benchmark::State& state) { RunFrames(state, BuildStressScene); }
BENCHMARK(BM_OverdrawStressFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BattleFrameDrawn(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "ember-bench-battle-drawn";
  std::filesystem::remove_all(dir);
  AppContext run;  // this benchmark's own run, made before its engine
  AppPaths::SetPersistentDataPath(dir.string());
  Random::InitState(7);
  auto engine = MakeEngine(int(state.range(0)));
  if (!engine) {
    state.SkipWithError("no SDL back end");
    return;
  }
  EventSystem::Install(*engine);
  ember::ConfigureGame({true, false, false});
  ember::RegisterContent();
  engine->LoadSceneNow("CombatScene");
  for (int i = 0; i < 300; ++i) engine->Step(1.0f / 60.0f);
  for (auto _ : state) engine->Step(1.0f / 60.0f);
  state.counters["items"] = double(BuildDrawList().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BattleFrameDrawn)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3000);

void BM_BuildDrawListOnly(benchmark::State& state) {
  auto engine = ShowScene(state, BuildBusyScene);
  if (!engine) return;
  for (auto _ : state) benchmark::DoNotOptimize(BuildDrawList().size());
}
BENCHMARK(BM_BuildDrawListOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
