#include "scenes/game_setup.h"

#include "devtools/autoplay/journey_log.h"
#include "engine/app_context.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/services/analytics_service.h"

namespace ember {

namespace {
GameConfig& Config() { return eng::AppContext::Current().Get<GameConfig>(); }
}  // namespace

void ConfigureGame(const GameConfig& config) {
  Config() = config;
  JourneyLog::SetJourneyLimit(config.journeys);
  // Long bot runs log a few hundred lines a battle; keep the last stretch only.
  eng::Log::SetCapacity(20000);
  using eng::services::AnalyticsService;
  AnalyticsService::SetEnabled(config.analytics);
  if (config.analytics)
    AnalyticsService::SetSink(
        AnalyticsService::FileSink(eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), "analytics.jsonl")));
}

const GameConfig& CurrentGameConfig() { return Config(); }

}  // namespace ember
