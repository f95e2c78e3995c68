/*
 * Ties the six session and run events to the id variables they report, and hands out the app
 * context's instance.
 */
#include "assets/game_assets.h"

#include "engine/app_context.h"

namespace ember {

GameAssets::GameAssets() {
  // Every session and run report carries who played it.
  ParameterInfo session;
  session.parmaterType = parmType::type_int;
  // Holds an address inside this object, so copies would still point here.
  session.intValue = &sessionID;
  ParameterInfo run;
  run.parmaterType = parmType::type_int;
  run.intValue = &runID;
  for (ParameterEvent* e : {&sessionEndEvent, &roundEndEvent, &lossEvent, &skillCardEvent, &planetLevelUpEvent, &levelUpEvent})
    e->predeterminedParamaters = {session, run};
}

GameAssets& GameAssets::Get() { return eng::AppContext::Current().Get<GameAssets>(); }

}  // namespace ember
