#pragma once
// Reports of how the game is played: direct reports of AnalyticsManager and
// event assets, made by the content, invoked with named parameters.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/boxed.h"
#include "core/vars.h"
#include "engine/services/analytics_service.h"

namespace ember {

// A progression key whose value has the wrong type.
class AnalyticsCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AnalyticsEvent {
 public:
  explicit AnalyticsEvent(std::string assetName) : name(std::move(assetName)) {}
  virtual ~AnalyticsEvent() = default;
  std::string name;  // the event name sent to the service
  // Throws std::invalid_argument (a null value) or AnalyticsCastError (a
  // progression key with a value of the wrong type); nothing is sent then.
  virtual void Invoke(const ParamMap& parameters) = 0;
};

enum class parmType { type_int = 0, type_double = 1, type_long = 2, type_string = 3 };

struct ParameterInfo {
  parmType parmaterType = parmType::type_int;
  intVar* intValue = nullptr;
  doubleVar* doubleValue = nullptr;
  longVar* longValue = nullptr;
  stringVar* stringValue = nullptr;
};

class ParameterEvent : public AnalyticsEvent {
 public:
  using AnalyticsEvent::AnalyticsEvent;
  std::vector<ParameterInfo> predeterminedParamaters;
  void Invoke(const ParamMap& parameters) override;
};

class ProgressionEvent : public AnalyticsEvent {
 public:
  using AnalyticsEvent::AnalyticsEvent;
  void Invoke(const ParamMap& parameters) override;
};

// The 11 stats of the player record, in their stored order.
using StatArray = std::array<int32_t, 11>;
// What the combat reports need of the enemy carrier.
struct EnemyReport {
  int32_t enemyLevel = 0, enemyExp = 0, isBoss = 0, enemyAttack = 0, enemyDefense = 0, enemyHealth = 0,
          enemyMana = 0, enemyIndex = 0, zoneNum = 0;
};

class AnalyticsManager : public eng::Component {
 public:
  intVar* playerLevel = nullptr;  // set by the content

  static eng::services::AnalyticsParams CharacterStatsParams(const StatArray& player, const EnemyReport& enemy);
  static void CombatStart(const StatArray& player, const EnemyReport& enemy);
  static void CombatWin(const StatArray& player, const EnemyReport& enemy);
  static void CombatLoss(const StatArray& player, const EnemyReport& enemy);
  // Nodes as (planet, ring, index in ring).
  struct NodeId {
    int32_t planet = 0, ring = 0, index = 0;
  };
  static void MapNodeProgression(NodeId from, NodeId to);
  static void MapPlanetProgression(int32_t fromPlanet, int32_t toPlanet);
  static void TutorialProgression(int32_t stage);
  static void PlayerLevelUp(int32_t level);
  static void PlayerUpdateStats(const std::vector<int32_t>& stats);

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  std::string TypeName() const override { return "AnalyticsManager"; }
};

}  // namespace ember
