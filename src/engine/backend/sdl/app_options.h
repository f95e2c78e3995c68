#pragma once
// The command line of `emberlode` and its main loop.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AppOptions {
  bool headless = false;    // no window, no sound; fixed 1/60 s frames as fast as possible
  bool offscreen = false;   // SDL2 draws into memory; no display needed
  std::string screenshot;   // PNG written at `screenshotAt`, then the app quits
  float screenshotAt = 1.0f;
  float seconds = 0;        // quit after this much game time; 0 runs until the game quits
  float speed = 1;          // frames of the normal length per frame shown (per step headless)
  std::string dataDir;      // empty: $EMBERLODE_DATA_DIR, else the user's data folder
  std::string scene;        // empty: the game chooses (registerContent may set it), else "TitleScene"
  bool autoplay = false;    // read by the game: bots play the player's side
  bool dev = false;         // read by the game: the developer panel in battles
  std::string logFile;      // every log line is appended here
  bool verbose = false;     // the terminal gets every log line, not only warnings and errors
  std::optional<bool> analytics;  // --analytics on|off; unset leaves the game's default
  std::optional<int> seed;        // --seed N: the random draws follow N and the simulated clock
  int journeys = 0;               // --journeys N: read by the game; stop after N whole journeys (0: no limit)
  // Tester's tools (app_tools.h): the frame's elements as JSON at the
  // screenshot moment, taps recorded and replayed, the layout check.
  std::string uiDump;
  std::string record;
  std::string replay;
  std::string layoutCheck;               // report of the layout rules on every screen passed
  std::vector<std::string> layoutTour;   // objects tapped in turn, by name, while checking
  bool help = false;
  bool version = false;
};

struct ParsedAppOptions {
  AppOptions options;
  std::string error;  // empty when the command line was good
  bool ok() const { return error.empty(); }
};

// `args` without the program name. Accepts "--opt value" and "--opt=value".
ParsedAppOptions ParseAppOptions(const std::vector<std::string>& args);
// For main(): a bad command line prints the reason and the usage to stderr
// and exits with status 2.
AppOptions ParseAppOptionsOrExit(int argc, char** argv);
// The usage text, with the scenes registered so far.
std::string AppUsage();
std::string AppVersion();

// The options of the running app (defaults before RunApp), for game code
// that honours --autoplay or --analytics.
const AppOptions& CurrentAppOptions();

// Runs the game: sets up the data folder and log, opens the back end
// (headless or SDL2), calls `registerContent`, loads the first scene and
// steps frames until the game or the window asks to quit, --seconds pass or
// the screenshot is taken. Returns the process exit status: 0, 1 when the
// back end cannot start (no display: one line saying what to do instead) or
// the screenshot cannot be written, 2 for an unknown --scene or a --log
// file that cannot be written. `options.scene` is read after `registerContent` returns,
// so content may fill in its own first scene.
int RunApp(const AppOptions& options, std::function<void()> registerContent);

}  // namespace eng
