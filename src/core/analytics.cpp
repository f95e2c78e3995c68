/*
 * Turns game events into calls on the analytics service. Event assets translate a ParamMap into
 * the service's own parameters and send once the whole map has been checked, while the static
 * reports build fixed parameter lists from their arguments. The session reports measure time
 * between wake-up, pauses and quitting. They share one state per app context, which also holds the
 * level variable that the combat reports read, so Awake has to run before that variable or the
 * session times mean anything.
 */
#include "core/analytics.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/game_names.h"
#include "core/save_manager.h"
#include "engine/app_context.h"
#include "engine/engine.h"

namespace ember {

namespace svc = eng::services;

namespace {

// The times are readings of realtimeSinceStartup. The state lives in the app context rather than
// in the component, so the static reports can reach the level variable without an instance.
struct SessionState {
  eng::Ref<AnalyticsManager> instance;
  float sessionStartTime = 0;
  float sessionUnpauseTime = 0;
  float sessionPauseTime = 0;
  intVar* static_playerLevel = nullptr;
};
SessionState& S() { return eng::AppContext::Current().Get<SessionState>(); }

float Now() { return eng::Time::realtimeSinceStartup(); }

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The value under a progression key must be exactly this type.
template <class T>
const T& Expect(const std::string& event, const std::string& key, const Boxed& v, const char* typeName) {
  // get_if matches the exact alternative and converts nothing: an int32_t 5 under "duration"
  // throws, because that key asks for int64_t.
  if (auto* x = std::get_if<T>(&v)) return *x;
  throw AnalyticsCastError("ProgressionEvent '" + event + "': the value of \"" + key + "\" is not a " + typeName);
}

// Gives compact JSON text for whichever alternative the saved value holds; an empty value and a
// null pointer both become "null".
std::string ToJson(const SaveValue& v) {
  using nlohmann::json;
  json j = std::visit(
      [](const auto& x) -> json {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<X, TutorialStageValue>) return x.value;
        else if constexpr (std::is_same_v<X, CheckpointStackPtr>) {
          if (!x) return nullptr;
          json a = json::array();
          // A checkpoint becomes an object with "stats" and "node"; missing stats stay in it as
          // null, so the key is present either way.
          for (auto& c : x->items) a.push_back({{"stats", c.stats ? json(*c.stats) : json(nullptr)}, {"node", c.node}});
          return a;
        } else if constexpr (requires { x.get(); }) {
          // Other alternatives with a get() are taken as pointers to a range, whose elements are
          // copied into a JSON array. Plain values fall through to the last branch.
          if (!x) return nullptr;
          return json(std::vector(x->begin(), x->end()));
        } else return x;
      },
      v);
  return j.dump();
}

}  // namespace

// ---- event assets -------------------------------------------------------------

void ParameterEvent::Invoke(const ParamMap& parameters) {
  // Everything is gathered here before the one send at the end, so a throw on a later parameter
  // leaves nothing half reported.
  svc::AnalyticsParams out;
  out.reserve(predeterminedParamaters.size() + parameters.size());
  for (size_t i = 0; i < predeterminedParamaters.size(); ++i) {
    const ParameterInfo& p = predeterminedParamaters[i];
    // Builds the exception without throwing it; the cases below throw it when the pointer that
    // belongs to their type is null. The index in the message is the entry's position in the list,
    // counted from 0.
    auto missing = [&] {
      return std::invalid_argument("ParameterEvent '" + name + "': predetermined parameter " + std::to_string(i) +
                                   " has no variable of its type");
    };
    // The type tag decides which of the four pointers is read, and the others are ignored even
    // when set. The variable supplies both the reported name and the value, read at the time of
    // the call.
    switch (p.parmaterType) {
      case parmType::type_int:
        if (!p.intValue) throw missing();
        out.emplace_back(p.intValue->name, p.intValue->Value());
        break;
      case parmType::type_double:
        if (!p.doubleValue) throw missing();
        out.emplace_back(p.doubleValue->name, p.doubleValue->Value());
        break;
      case parmType::type_long:
        if (!p.longValue) throw missing();
        out.emplace_back(p.longValue->name, p.longValue->Value());
        break;
      case parmType::type_string:
        if (!p.stringValue) throw missing();
        out.emplace_back(p.stringValue->name, p.stringValue->Value());
        break;
    }
  }
  // The caller's parameters follow the predetermined ones in insertion order.
  for (const auto& [key, value] : parameters) {
    // Null is an error, unlike the unsupported kinds below, which are skipped without a word.
    if (std::holds_alternative<std::monostate>(value))
      throw std::invalid_argument("ParameterEvent '" + name + "': the value of \"" + key + "\" is null");
    if (auto* i = std::get_if<int32_t>(&value)) out.emplace_back(key, *i);
    else if (auto* l = std::get_if<int64_t>(&value)) out.emplace_back(key, *l);
    else if (auto* d = std::get_if<double>(&value)) out.emplace_back(key, *d);
    else if (auto* s = std::get_if<std::string>(&value)) out.emplace_back(key, *s);
    // Booleans, floats, enumerations and maps are not reported.
  }
  svc::AnalyticsService::CustomEvent(name, out);
}

void ProgressionEvent::Invoke(const ParamMap& parameters) {
  svc::ProgressionParams p;
  // Without an "isStart" key the event counts as a start, so an end has to be asked for with an
  // explicit false.
  bool isStart = true;
  for (const auto& [key, value] : parameters) {
    // Keys match in any letter case, so "IsStart" and "isstart" are the same key, and unknown keys
    // are ignored. Errors still quote the key as the caller wrote it.
    const std::string k = Lower(key);
    if (k == "successfulcompletion") p.successfulCompletion = Expect<bool>(name, key, value, "boolean");
    else if (k == "difficulty") p.difficulty = Expect<int32_t>(name, key, value, "32-bit integer");
    else if (k == "location") p.sourceLocation = Expect<std::string>(name, key, value, "string");
    else if (k == "duration") p.duration = Expect<int64_t>(name, key, value, "64-bit integer");
    else if (k == "spent") p.spent = Expect<StringIntMap>(name, key, value, "map of names to 32-bit integers");
    else if (k == "earned") p.earned = Expect<StringIntMap>(name, key, value, "map of names to 32-bit integers");
    else if (k == "isstart") isStart = Expect<bool>(name, key, value, "boolean");
  }
  // The choice waits until the loop is done because "isStart" may come anywhere in the map, and a
  // wrongly typed value has thrown by then.
  if (isStart) svc::AnalyticsService::ProgressionStart(name, p);
  else svc::AnalyticsService::ProgressionEnd(name, p);
}

// ---- direct reports -----------------------------------------------------------

svc::AnalyticsParams AnalyticsManager::CharacterStatsParams(const StatArray& player, const EnemyReport& enemy) {
  // Without a level variable the record's own level stands in.
  const int32_t level = S().static_playerLevel ? S().static_playerLevel->Value() : player[6];
  // The indices follow the stored order of StatArray, so reordering the record means changing them
  // here too. Elements 9 and 10 are not sent. The boss flag is reduced to 1 or 0, whatever
  // non-zero number it holds.
  return {
      {"PlayerLevel", level},
      {"PlayerEXP", player[7]},
      {"PlayerEXPToNextLevel", player[8]},
      {"PlayerAttack", player[0]},
      {"PlayerDefense", player[1]},
      {"PlayerHealth", player[2]},
      {"PlayerMaxHealth", player[3]},
      {"PlayerMana", player[4]},
      {"PlayerMaxMana", player[5]},
      {"EnemyLevel", enemy.enemyLevel},
      {"EnemyEXP", enemy.enemyExp},
      {"EnemyIsBoss", enemy.isBoss ? 1 : 0},
      {"EnemyAttack", enemy.enemyAttack},
      {"EnemyDefense", enemy.enemyDefense},
      {"EnemyHealth", enemy.enemyHealth},
      {"EnemyMana", enemy.enemyMana},
      {"EnemyIndex", enemy.enemyIndex},
      {"EnemyZoneNumber", enemy.zoneNum},
  };
}

// The three combat reports send the same parameters and differ in the event name alone, so a
// change in CharacterStatsParams reaches all of them.
void AnalyticsManager::CombatStart(const StatArray& player, const EnemyReport& enemy) {
  svc::AnalyticsService::CustomEvent("CombatStart", CharacterStatsParams(player, enemy));
}
void AnalyticsManager::CombatWin(const StatArray& player, const EnemyReport& enemy) {
  svc::AnalyticsService::CustomEvent("CombatWin", CharacterStatsParams(player, enemy));
}
void AnalyticsManager::CombatLoss(const StatArray& player, const EnemyReport& enemy) {
  svc::AnalyticsService::CustomEvent("CombatLoss", CharacterStatsParams(player, enemy));
}

// One move can send several events. Going from ring 2 to ring 3 on planet 1 sends NodeProgression,
// RingProgression from 2 to 3 and BeginBossFight for planet 1; a move within ring 1 sends the
// first alone.
void AnalyticsManager::MapNodeProgression(NodeId from, NodeId to) {
  svc::AnalyticsService::CustomEvent("NodeProgression", {
                                                            {"FromNodePlanet", from.planet},
                                                            {"FromNodeRing", from.ring},
                                                            {"FromNodeIndex", from.index},
                                                            {"ToNodePlanet", to.planet},
                                                            {"ToNodeRing", to.ring},
                                                            {"ToNodeIndex", to.index},
                                                        });
  if (from.ring != to.ring)
    svc::AnalyticsService::CustomEvent("RingProgression", {{"FromRing", from.ring}, {"ToRing", to.ring}});
  // Depends on the target ring alone, so a move that already starts in ring 3 and stays there
  // reports a boss fight too.
  if (to.ring == 3) svc::AnalyticsService::CustomEvent("BeginBossFight", {{"PlanetNumber", to.planet}});
  // Sends the defeated nodes as the save manager holds them at this moment; a node recorded after
  // this call waits for the next report.
  svc::AnalyticsService::UserData("DefeatedNodes", ToJson(SaveManager::GetData(keys::kDefeatedNodes)));
}

void AnalyticsManager::MapPlanetProgression(int32_t fromPlanet, int32_t toPlanet) {
  svc::AnalyticsService::CustomEvent("PlanetProgression", {{"FromPlanet", fromPlanet}, {"ToPlanet", toPlanet}});
}

void AnalyticsManager::TutorialProgression(int32_t stage) { svc::AnalyticsService::TutorialStep(stage); }

void AnalyticsManager::PlayerLevelUp(int32_t level) { svc::AnalyticsService::LevelUp(level); }

// The stats travel as one string of JSON, so {3, 5} is sent as "[3,5]".
void AnalyticsManager::PlayerUpdateStats(const std::vector<int32_t>& stats) {
  svc::AnalyticsService::UserData("PlayerStats", nlohmann::json(stats).dump());
}

// ---- session reports ----------------------------------------------------------

void AnalyticsManager::Awake() {
  auto& s = S();
  // A second copy removes its object and leaves the running session's times alone, so loading a
  // scene that has its own manager does not restart the session.
  if (AnalyticsManager* live = s.instance.get(); live && live != this) {
    eng::Destroy(&gameObject());
  } else {
    s.instance = this;
    eng::DontDestroyOnLoad(&gameObject());
    // With all three times equal, a session that was never paused reports the same length since
    // the last pause as in total.
    s.sessionStartTime = s.sessionUnpauseTime = s.sessionPauseTime = Now();
    svc::AnalyticsService::CustomEvent("SessionStart");
  }
  // Runs for a duplicate as well, so the level variable comes from whichever copy woke last.
  s.static_playerLevel = playerLevel;
}

// With a start at 10 s and a pause at 70 s, both lengths are 60. A resume at 100 s reports a pause
// of 30, and a pause at 130 s then reports 30 since the last resume and 120 in total, because the
// total includes paused time.
void AnalyticsManager::OnApplicationPause(bool paused) {
  auto& s = S();
  if (s.instance.get() != this) return;  // a copy on its way out reports nothing
  const float now = Now();
  if (paused) {
    s.sessionPauseTime = now;
    svc::AnalyticsService::CustomEvent("SessionPause", {{"SessionLengthSincePause", double(now - s.sessionUnpauseTime)},
                                                        {"SessionLengthTotal", double(now - s.sessionStartTime)}});
  } else {
    // Has to be set before the event is built, since the pause length is computed from it.
    s.sessionUnpauseTime = now;
    svc::AnalyticsService::CustomEvent("SessionResume",
                                       {{"PauseLength", double(s.sessionUnpauseTime - s.sessionPauseTime)}});
  }
}

// Measures like a pause does, from the last resume and from the start. If the app quits while
// paused, the time spent in that pause counts in both lengths.
void AnalyticsManager::OnApplicationQuit() {
  auto& s = S();
  if (s.instance.get() != this) return;
  const float now = Now();
  svc::AnalyticsService::CustomEvent("SessionEnd", {{"SessionLengthSincePause", double(now - s.sessionUnpauseTime)},
                                                    {"SessionLengthTotal", double(now - s.sessionStartTime)}});
}

}  // namespace ember
