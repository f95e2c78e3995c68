#include "engine/backend/sdl/app_options.h"

#include <SDL.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/app_context.h"
#include "engine/audio/audio.h"
#include "engine/audio/clip_cache.h"
#include "engine/backend/sdl/app_tools.h"
#include "engine/backend/sdl/frame_pacer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/data_folder_lock.h"
#include "engine/memory.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/ui/ui.h"

#ifndef EMBER_VERSION
#define EMBER_VERSION "0.1.0"
#endif

namespace eng {

namespace {

// Holds the defaults until RunApp copies its options in, which it does only after the help and
// version exits.
AppOptions& Current() {
  static AppOptions o;
  return o;
}

// strtof stops at the first character it can't use, so comparing the end pointer refuses "2x". The
// finite check refuses "nan", "inf" and an overflow such as "1e99". On failure `out` keeps its old
// value.
bool ParseNumber(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A whole 32-bit number; a message when it is not one.
std::string ParseSeed(const std::string& s, std::optional<int>& out) {
  // from_chars skips no spaces and takes no plus sign: "-5" passes, while "+5", " 5" and "5.0" are
  // refused. A number too big for int comes back as an error code, not as a wrapped value.
  int v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end) return "--seed needs a whole number, not '" + s + "'";
  out = v;
  return {};
}

// %g drops trailing zeros, so messages say "2" or "1.5" instead of "2.000000".
std::string FormatSeconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(s));
  return buf;
}

// Parses as strictly as ParseSeed and also refuses 0 and negative numbers; `out` changes only on
// success.
std::string ParseJourneys(const std::string& s, int& out) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, v);
  if (s.empty() || ec != std::errc() || ptr != end || v < 1)
    return "--journeys needs a whole number of at least 1, not '" + s + "'";
  out = v;
  return {};
}

bool IsPngName(const std::string& file) {
  const std::string ext = std::filesystem::path(file).extension().string();
  return ext.size() == 4 && ext[0] == '.' && std::tolower(ext[1]) == 'p' && std::tolower(ext[2]) == 'n' &&
         std::tolower(ext[3]) == 'g';
}

// Why `file` cannot be written (its folder is missing or not one), or empty.
std::string OutputFolderProblem(const std::string& file) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  if (!std::filesystem::exists(folder, ec)) return "there is no folder " + folder.string();
  if (!std::filesystem::is_directory(folder, ec)) return folder.string() + " is not a folder";
  return {};
}

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) out.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return out;
}

}  // namespace

std::string AppVersion() { return EMBER_VERSION; }

// Empty when no scene is registered; AppUsage then leaves its scenes line out.
static std::string SceneList() {
  std::string out;
  for (const std::string& name : Engine::SceneNames()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

namespace {

// One option as it was typed: "--name value" or "--name=value".
struct OptionArg {
  const std::vector<std::string>& args;
  size_t& i;
  std::string name;
  std::string value;
  bool inlineValue = false;

  // Takes the value, from "=" or the next argument.
  bool Value() {
    if (inlineValue) return true;
    // "--log --headless" forgot the file; the next option is not its value.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
    value = args[++i];
    return true;
  }
};

struct ParseState {
  AppOptions& options;
  bool screenshotAtGiven = false;
};

// Reads one option into the state; a message when it is wrong.
using OptionReader = std::function<std::string(OptionArg&, ParseState&)>;

OptionReader Flag(bool AppOptions::*field) {
  return [field](OptionArg& a, ParseState& st) -> std::string {
    if (a.inlineValue) return a.name + " takes no value";
    st.options.*field = true;
    return {};
  };
}

OptionReader Text(std::string AppOptions::*field) {
  return [field](OptionArg& a, ParseState& st) -> std::string {
    if (!a.Value() || a.value.empty()) return a.name + " needs a value";
    st.options.*field = a.value;
    return {};
  };
}

// A number above `min` (`minOpen`) or at least `min`.
std::string ReadNumber(OptionArg& a, float& target, float min, bool minOpen) {
  if (!a.Value()) return a.name + " needs a number";
  float v;
  if (!ParseNumber(a.value, v)) return a.name + " needs a number, not '" + a.value + "'";
  if (minOpen ? !(v > min) : !(v >= min))
    return a.name + " must be " + (minOpen ? "more than " : "at least ") + std::to_string(int(min));
  target = v;
  return {};
}

OptionReader Number(float AppOptions::*field, float min, bool minOpen) {
  return [=](OptionArg& a, ParseState& st) { return ReadNumber(a, st.options.*field, min, minOpen); };
}

std::string ReadScreenshotAt(OptionArg& a, ParseState& st) {
  st.screenshotAtGiven = true;
  return ReadNumber(a, st.options.screenshotAt, 0, false);
}

std::string ReadLayoutTour(OptionArg& a, ParseState& st) {
  if (!a.Value() || a.value.empty()) return a.name + " needs a value";
  st.options.layoutTour = SplitNames(a.value);
  return {};
}

std::string ReadAnalytics(OptionArg& a, ParseState& st) {
  if (!a.Value()) return "--analytics needs on or off";
  if (a.value != "on" && a.value != "off") return "--analytics needs on or off, not '" + a.value + "'";
  st.options.analytics = a.value == "on";
  return {};
}

std::string ReadSeed(OptionArg& a, ParseState& st) {
  return ParseSeed(a.Value() ? a.value : std::string(), st.options.seed);
}

std::string ReadJourneys(OptionArg& a, ParseState& st) {
  return ParseJourneys(a.Value() ? a.value : std::string(), st.options.journeys);
}

struct KnownOption {
  const char* name;
  const char* alias;  // another spelling, left out of the usage
  const char* arg;    // the value's placeholder in the usage; empty for a flag
  const char* help;   // continuation lines after '\n'
  OptionReader read;
};

// The command line, in the order the usage lists it.
const std::vector<KnownOption>& Options() {
  static const std::vector<KnownOption> kTable = {
      {"--data-dir", "", "DIR",
       "folder of the save file and preferences\n"
       "(default: $EMBERLODE_DATA_DIR, else ~/.local/share/emberlode)",
       Text(&AppOptions::dataDir)},
      {"--headless", "", "", "no window and no sound; frames of 1/60 s as fast as possible", Flag(&AppOptions::headless)},
      {"--offscreen", "", "", "draw without a display (software rendering into memory)", Flag(&AppOptions::offscreen)},
      {"--scene", "", "NAME", "the first scene (default: chosen by the game)", Text(&AppOptions::scene)},
      {"--autoplay", "", "", "bots play the player's side", Flag(&AppOptions::autoplay)},
      {"--dev", "", "", "the developer panel in battles (hold the bottom-right corner)", Flag(&AppOptions::dev)},
      {"--seconds", "", "S", "quit after S seconds of game time", Number(&AppOptions::seconds, 0, true)},
      {"--screenshot", "", "FILE", "save the screen as a PNG file, then quit", Text(&AppOptions::screenshot)},
      {"--screenshot-at", "", "S", "when to take the screenshot (default: 1.0)", ReadScreenshotAt},
      {"--speed", "", "X",
       "run X frames of the normal length per frame shown, so the\n"
       "game plays the same, faster (default: 1; a window runs at\n"
       "most 240 frames per frame shown)",
       Number(&AppOptions::speed, 0, true)},
      {"--log", "", "FILE", "append every log line to FILE", Text(&AppOptions::logFile)},
      {"--verbose", "", "", "show every log line on the terminal, not only warnings and errors", Flag(&AppOptions::verbose)},
      {"--analytics", "", "on|off",
       "keep the play record (analytics.jsonl in the data folder) or not;\n"
       "it stays on this machine",
       ReadAnalytics},
      {"--seed", "", "N", "draw every random number from N: the same N plays the same game", ReadSeed},
      {"--journeys", "", "N", "with --autoplay: quit once the Sun's boss has fallen N times", ReadJourneys},
      {"--ui-dump", "", "FILE", "at --screenshot-at, write the screen's texts and tap targets as JSON",
       Text(&AppOptions::uiDump)},
      {"--record", "", "FILE", "write every touch and click with its game time, one JSON line each",
       Text(&AppOptions::record)},
      {"--replay", "", "FILE", "play the touches of a --record file back at the same game times",
       Text(&AppOptions::replay)},
      {"--layout-check", "", "FILE", "check the layout rules on every screen passed; the breaches go to FILE",
       Text(&AppOptions::layoutCheck)},
      {"--layout-tour", "", "A,B", "with --layout-check: tap the objects named A, B, ... in turn", ReadLayoutTour},
      {"--layout-pictures", "", "DIR", "with --layout-check: keep each judged screen's picture and UI dump",
       Text(&AppOptions::layoutPictures)},
      {"--help", "-h", "", "show this help", Flag(&AppOptions::help)},
      {"--version", "", "", "show the version", Flag(&AppOptions::version)},
  };
  return kTable;
}

const KnownOption* FindOption(const std::string& name) {
  for (const KnownOption& known : Options())
    if (name == known.name || (*known.alias && name == known.alias)) return &known;
  return nullptr;
}

// The usage's column of option names, and where the help text starts.
constexpr size_t kNameColumn = 20;
const std::string kHelpIndent(2 + kNameColumn, ' ');

// One option's lines of the usage: the name and its placeholder in a column,
// the help beside it and under it.
std::string UsageLines(const KnownOption& known) {
  std::string left = known.name;
  if (*known.arg) left += std::string(" ") + known.arg;
  std::string out = "  " + left + (left.size() < kNameColumn ? std::string(kNameColumn - left.size(), ' ') : "  ");
  const std::string help = known.help;
  for (size_t from = 0;;) {
    const size_t nl = help.find('\n', from);
    out += help.substr(from, nl == std::string::npos ? std::string::npos : nl - from) + "\n";
    if (nl == std::string::npos) return out;
    out += kHelpIndent;
    from = nl + 1;
  }
}

// What the options say together; a message when they cannot go together.
std::string CombinationProblem(const AppOptions& o, bool screenshotAtGiven) {
  if (o.headless && o.offscreen) return "--headless and --offscreen exclude each other";
  if (!o.record.empty() && !o.replay.empty() && o.record == o.replay) return "--record and --replay name the same file";
  if (!o.layoutCheck.empty() && o.headless) return "--layout-check measures drawn pixels; use --offscreen instead of --headless";
  if ((!o.layoutTour.empty() || !o.layoutPictures.empty()) && o.layoutCheck.empty())
    return std::string(o.layoutTour.empty() ? "--layout-pictures" : "--layout-tour") + " needs --layout-check";
  if (!o.uiDump.empty() && o.seconds > 0 && o.screenshotAt > o.seconds)
    return "--screenshot-at " + FormatSeconds(o.screenshotAt) + " is after the run ends (--seconds " +
           FormatSeconds(o.seconds) + "), so no UI dump would be written";
  if (o.headless && !o.screenshot.empty()) return "--screenshot needs a picture; use --offscreen instead of --headless";
  if (!o.screenshot.empty() && !IsPngName(o.screenshot))
    return "--screenshot writes PNG pictures; name the file .png, not '" + o.screenshot + "'";
  if (screenshotAtGiven && o.screenshot.empty() && o.uiDump.empty()) return "--screenshot-at needs --screenshot or --ui-dump";
  if (o.journeys > 0 && !o.autoplay) return "--journeys counts the bot's journeys; it needs --autoplay";
  if (!o.screenshot.empty() && o.seconds > 0 && o.screenshotAt > o.seconds)
    return "--screenshot-at " + FormatSeconds(o.screenshotAt) + " is after the run ends (--seconds " +
           FormatSeconds(o.seconds) + "), so no screenshot would be taken";
  return {};
}

}  // namespace

std::string AppUsage() {
  const std::string scenes = SceneList();
  std::string out = "Usage: emberlode [options]\n";
  for (const KnownOption& known : Options()) {
    out += UsageLines(known);
    if (std::string(known.name) == "--scene" && !scenes.empty()) out += kHelpIndent + "scenes: " + scenes + "\n";
  }
  return out;
}

ParsedAppOptions ParseAppOptions(const std::vector<std::string>& args) {
  ParsedAppOptions r;
  ParseState st{r.options};
  for (size_t i = 0; i < args.size(); ++i) {
    OptionArg a{args, i, args[i], {}, false};
    if (a.name.rfind("--", 0) == 0) {
      if (auto eq = a.name.find('='); eq != std::string::npos) {
        a.value = a.name.substr(eq + 1);
        a.name = a.name.substr(0, eq);
        a.inlineValue = true;
      }
    }
    std::string err;
    if (const KnownOption* known = FindOption(a.name))
      err = known->read(a, st);
    else if (a.name.rfind("-", 0) == 0)
      err = "unknown option " + a.name;
    else
      err = "unexpected argument '" + a.name + "'";
    if (!err.empty()) {
      r.error = std::move(err);
      return r;
    }
  }
  r.error = CombinationProblem(r.options, st.screenshotAtGiven);
  return r;
}

AppOptions ParseAppOptionsOrExit(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  ParsedAppOptions p = ParseAppOptions(args);
  if (!p.ok()) {
    std::cerr << "emberlode: " << p.error << "\n\n" << AppUsage();
    // Status 2 marks a bad command line, as it does in RunApp for an unusable log file or an
    // unknown scene; 1 stands for a failed start or run.
    std::exit(2);
  }
  return p.options;
}

const AppOptions& CurrentAppOptions() { return Current(); }

namespace {

// The frame loop's state between frames, so the same frame runs from the
// native loop and from the browser's animation callback.
class FrameLoop {
 public:
  FrameLoop(const AppOptions& o, Engine& engine, SdlBackend* sdl, AppTools& tools);
  // Runs one frame; returns how long to wait before the next one.
  std::chrono::microseconds Frame();
  bool finished() const;
  int status() const { return status_; }

 private:
  using Clock = std::chrono::steady_clock;
  AppOptions o_;
  Engine* engine_;
  SdlBackend* sdl_;
  AppTools* tools_;
  bool fixedFrames_;
  std::chrono::microseconds frameBudget_;
  Clock::time_point last_;
  double gameTime_ = 0;
  FramePacer pacer_;
  bool warnedSpeed_ = false;
  bool done_ = false;
  int status_ = 0;
};

FrameLoop::FrameLoop(const AppOptions& o, Engine& engine, SdlBackend* sdl, AppTools& tools)
    : o_(o),
      engine_(&engine),
      sdl_(sdl),
      tools_(&tools),
      // Headless and offscreen runs have nobody watching: fixed frames, as fast
      // as they go, so a screenshot at 1 s is always the 60th frame.
      fixedFrames_(!sdl || sdl->offscreen() || tools.fixedFrames()),
      // A window never runs faster than its display shows: a vsync that is
      // reported but not real (Xvfb, some virtual machines) and frames not
      // drawn because nothing moved would otherwise spin the loop.
      frameBudget_(sdl ? sdl->RefreshPeriodMicros() : 16667),
      last_(Clock::now()),
      pacer_(o.speed) {}

bool FrameLoop::finished() const { return done_ || engine_->quitRequested(); }

std::chrono::microseconds FrameLoop::Frame() {
  constexpr float kFixedDt = 1.0f / 60.0f;
  Engine& engine = *engine_;
  const auto frameStart = Clock::now();
  float dt = kFixedDt;
  const bool window = sdl_ && !sdl_->offscreen();
  if (window) {
    if (engine.paused()) {
      // A paused app runs no frames; it only waits to come back or close.
      sdl_->PollEvents();
      last_ = Clock::now();
      return std::chrono::milliseconds(30);
    }
    if (!fixedFrames_) dt = float(std::chrono::duration<double>(frameStart - last_).count());
  }
  last_ = frameStart;
  // A faster run plays more frames of the same length, so it plays the
  // same game; only the last of them is drawn.
  const FramePacer::Frames frames = pacer_.Next(fixedFrames_);
  if (frames.capped && !warnedSpeed_) {
    warnedSpeed_ = true;
    Log::Warning("--speed " + std::to_string(o_.speed) + " is more than a frame can run: " +
                 std::to_string(frames.steps) + " steps per frame at most");
  }
  for (int k = 0; k < frames.steps && !finished(); ++k) {
    if (sdl_) sdl_->SetDrawing(k + 1 == frames.steps);
    tools_->BeforeStep();
    engine.Step(dt * frames.scale);
    tools_->AfterStep();
    gameTime_ += engine.unscaledDeltaTime();  // what the game lived through: long stalls are clamped
    if (tools_->capturesAt(o_) && gameTime_ + 1e-6 >= o_.screenshotAt) {
      if (!tools_->Capture(o_)) status_ = 1;
      done_ = true;
    }
    if (o_.seconds > 0 && gameTime_ + 1e-6 >= o_.seconds) done_ = true;
  }
  if (sdl_) sdl_->SetDrawing(true);
  if (!window) return {};
  const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - frameStart);
  return spent < frameBudget_ ? frameBudget_ - spent : std::chrono::microseconds(0);
}

#ifdef __EMSCRIPTEN__
void RunInBrowser(FrameLoop* loop) {
  emscripten_set_main_loop_arg(
      [](void* arg) {
        auto* loop = static_cast<FrameLoop*>(arg);
        try {
          loop->Frame();
        } catch (const std::exception& e) {
          std::cerr << "emberlode: " << e.what() << "\n";
          Log::Error(std::string("Fatal: ") + e.what());
          emscripten_cancel_main_loop();
          return;
        }
        if (loop->finished()) emscripten_cancel_main_loop();
      },
      loop, 0, 0);
}
#endif

}  // namespace

namespace {

// The checks made before anything opens: a log file and output folders that
// can be written, a first scene that exists. An exit status when one fails.
std::optional<int> CheckOutputs(const AppOptions& o) {
  if (!o.logFile.empty()) {
    std::string why;
    if (!Log::SetFile(o.logFile, &why)) {
      std::cerr << "emberlode: --log " << o.logFile << ": cannot write there (" << why << ")\n";
      return 2;
    }
  }
  for (const auto& [option, file] : {std::pair{"--screenshot", &o.screenshot}, std::pair{"--ui-dump", &o.uiDump}}) {
    if (file->empty()) continue;
    if (std::string why = OutputFolderProblem(*file); !why.empty()) {
      std::cerr << "emberlode: " << option << " " << *file << ": cannot write there (" << why << ")\n";
      return 2;
    }
  }
  // Scenes registered before the run (the game registers them up front) are
  // checked before a window opens for nothing.
  if (!o.scene.empty() && !Engine::SceneNames().empty() && !Engine::HasScene(o.scene)) {
    std::cerr << "emberlode: --scene " << o.scene << ": no such scene; the scenes are " << SceneList() << "\n";
    return 2;
  }
  return std::nullopt;
}

// Headless or SDL2; `sdl` is the SDL one, if that is it. Null (and the reason
// said) when SDL cannot start.
std::unique_ptr<Backend> OpenBackend(const AppOptions& o, SdlBackend*& sdl) {
  sdl = nullptr;
  if (o.headless) return std::make_unique<HeadlessBackend>();
  SdlBackend::Options so;
  so.offscreen = o.offscreen;
  so.audio = !o.offscreen;
  // Offscreen draws only the frames it keeps; a replay draws them all, as
  // the window did, since the CPU drawer's picture follows what it drew
  // before (kept layers), so the last screenshot comes out the same.
  so.drawEveryFrame = !o.offscreen || !o.replay.empty();
  std::string why;
  auto b = SdlBackend::Create(so, &why);
  if (!b) {
    std::cerr << "emberlode: " << why << "\n";
    return nullptr;
  }
  sdl = b.get();
  return b;
}

// The first scene: --scene, else "TitleScene", else an empty canvas. An exit
// status when --scene names none.
std::optional<int> LoadFirstScene(Engine& engine, const AppOptions& o) {
  const std::string first = o.scene.empty() ? "TitleScene" : o.scene;
  if (Engine::HasScene(first)) {
    Log::Info("Opening the first scene: " + first);
    engine.LoadSceneNow(first);
  } else if (!o.scene.empty()) {
    std::cerr << "emberlode: --scene " << o.scene << ": no such scene; the scenes are " << SceneList() << "\n";
    return 2;
  } else {
    Log::Warning("No scene \"" + first + "\" is registered; showing an empty canvas");
    engine.NewEmptyScene("Empty");
    engine.Build([] { GameObject::CreateUI("Canvas")->AddComponent<Canvas>(); });
  }
  return std::nullopt;
}

// The engine on `backend` until the run ends; the exit status.
int RunEngine(const AppOptions& o, std::unique_ptr<Backend> backend, SdlBackend* sdl, std::unique_ptr<AppTools> tools,
              std::unique_ptr<AppContext>& context, const std::function<void()>& registerContent) {
  auto engine = std::make_unique<Engine>(std::move(backend));
  EventSystem::Install(*engine);
  if (!sdl) engine->audioHook = [](float dt) { AudioMixer::Get().Advance(dt); };
  if (registerContent) registerContent();
  tools->Attach(sdl);
  if (std::optional<int> status = LoadFirstScene(*engine, o)) return *status;
  ReleaseStartupMemory();

  auto loop = std::make_unique<FrameLoop>(o, *engine, sdl, *tools);
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: frames run from its animation callback and
  // RunApp returns at once, so the engine and the loop outlive this call.
  engine.release();
  tools.release();
  context.release();
  RunInBrowser(loop.release());
  return 0;
#else
  while (!loop->finished()) {
    const auto wait = loop->Frame();
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
  }
  int status = loop->status();
  if (!tools->Finish()) status = 1;
  return status;
#endif
}

}  // namespace

int RunApp(const AppOptions& o, std::function<void()> registerContent) {
  if (o.help) {
    std::cout << AppUsage();
    return 0;
  }
  if (o.version) {
    std::cout << "emberlode " << AppVersion() << "\n";
    return 0;
  }
  Current() = o;
  // The run's shared state; made before the engine, which it outlives.
  auto context = std::make_unique<AppContext>();
  SetRunSeed(o.seed);
  KeepAllocatorLean();
  Log::SetEcho(true, o.verbose ? LogLevel::Info : LogLevel::Warning);
  if (std::optional<int> status = CheckOutputs(o)) return *status;
  // No display means no game: found before the data folder and its lock are made.
  SdlBackend* sdl = nullptr;
  std::unique_ptr<Backend> backend = OpenBackend(o, sdl);
  if (!backend) return 1;
  AppPaths::SetPersistentDataPath(o.dataDir.empty() ? AppPaths::DefaultDataPath() : o.dataDir);
  if (std::string inUse = DataFolderLock::Acquire(AppPaths::PersistentDataPath()); !inUse.empty()) {
    std::cerr << "emberlode: " << inUse << "\n";
    return 1;
  }
  ClipCache::SetFolder(ClipCache::DefaultFolder());

  auto tools = std::make_unique<AppTools>();
  if (std::string why = tools->Prepare(o); !why.empty()) {
    std::cerr << "emberlode: " << why << "\n";
    return 2;
  }
  try {
    return RunEngine(o, std::move(backend), sdl, std::move(tools), context, registerContent);
  } catch (const std::exception& e) {
    std::cerr << "emberlode: " << e.what() << "\n";
    Log::Error(std::string("Fatal: ") + e.what());
    return 1;
  }
}

}  // namespace eng
