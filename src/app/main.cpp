// emberlode: the game.
#include "content/content.h"
#include "scenes/game_setup.h"
#include "scenes/scenes.h"
#include "engine/backend/sdl/app_options.h"

int main(int argc, char** argv) {
  ember::RegisterScenes();  // names only, so the usage text can list them
  eng::AppOptions options = eng::ParseAppOptionsOrExit(argc, argv);
  return eng::RunApp(options, [&options] {
    ember::ConfigureGame({options.autoplay, options.analytics.value_or(true), options.headless, options.dev,
                          options.journeys});
    ember::RegisterContent();
    if (options.scene.empty()) options.scene = ember::FirstSceneName();
  });
}
