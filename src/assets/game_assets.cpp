#include "assets/game_assets.h"

#include "engine/reset.h"

namespace ember {

namespace {
std::unique_ptr<GameAssets> g_assets;
eng::AutoReset g_reset{"ember.content.assets", [] { g_assets.reset(); }};
}  // namespace

GameAssets::GameAssets() {
  // Every session and run report carries who played it.
  ParameterInfo session;
  session.parmaterType = parmType::type_int;
  session.intValue = &sessionID;
  ParameterInfo run;
  run.parmaterType = parmType::type_int;
  run.intValue = &runID;
  for (ParameterEvent* e : {&sessionEndEvent, &roundEndEvent, &lossEvent, &skillCardEvent, &planetLevelUpEvent, &levelUpEvent})
    e->predeterminedParamaters = {session, run};
}

GameAssets& GameAssets::Get() {
  if (!g_assets) g_assets = std::make_unique<GameAssets>();
  return *g_assets;
}

}  // namespace ember
