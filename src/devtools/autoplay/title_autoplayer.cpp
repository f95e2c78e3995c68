/*
 * A tap spans two updates: TapOn presses and keeps the point, and the next Update lifts there
 * before doing anything else. The wait between taps uses unscaled time, so a zero time scale does
 * not stall it. Consent comes before the start control.
 */
#include "devtools/autoplay/title_autoplayer.h"

#include "core/tutorial_stage.h"
#include "devtools/autoplay/journey_events.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"

namespace ember {

void TitleAutoplayer::TapOn(eng::GameObject& go) {
  holdAt_ = eng::InputDriver::ScreenCentre(go);
  eng::InputDriver::TouchDown(holdAt_);
  holding_ = true;
  waited_ = 0;
}

void TitleAutoplayer::Update() {
  if (holding_) {
    eng::InputDriver::TouchUp(holdAt_);
    holding_ = false;
    return;
  }
  // Tested after the release above, so the final tap is also lifted.
  if (started_) return;
  waited_ += eng::Time::unscaledDeltaTime();
  if (waited_ < thinkTime) return;
  eng::Engine& engine = eng::Engine::Get();
  if (eng::GameObject* consent = engine.Find(consentButtonName)) {
    eng::Log::Info("[TitleAutoplayer] Accepting the privacy terms");
    TapOn(*consent);
    return;
  }
  if (eng::GameObject* start = engine.Find(startControlName)) {
    eng::Log::Info("[TitleAutoplayer] Starting the game");
    // A new player's journey begins on the outermost planet, with its tutorial battle.
    if (TutorialProgress::Stage() == TutorialStage::START) ReportArrival(kJourneyFirstPlanet);
    TapOn(*start);
    started_ = true;
  }
}

}  // namespace ember
