/*
 * Holds the process-wide GameConfig and applies its analytics switch, sending events to a file in
 * the persistent data folder when it is on. Until ConfigureGame runs, readers get a
 * default-constructed config.
 */
#include "content/game_setup.h"

#include "engine/paths.h"
#include "engine/services/analytics_service.h"

namespace ember {

namespace {
GameConfig g_config;
}

void ConfigureGame(const GameConfig& config) {
  g_config = config;
  using eng::services::AnalyticsService;
  AnalyticsService::SetEnabled(config.analytics);
  if (config.analytics)
    AnalyticsService::SetSink(
        AnalyticsService::FileSink(eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), "analytics.jsonl")));
}

const GameConfig& CurrentGameConfig() { return g_config; }

}  // namespace ember
