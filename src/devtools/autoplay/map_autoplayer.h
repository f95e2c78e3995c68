#pragma once
// A bot that plays the star map through real taps: on a beaten node it picks
// an adjacent node it judges it can beat (or a shrine when hurt), taps it and
// the stat box's travel control; on a node still to beat it taps the fight
// button or uses the shrine. It prints one line per map event:
//   map planet=P node=N ring=R level=L    a battle starts
//   shrine planet=P node=N health=H       a shrine heals (H: health after)
//   planet P reached                      a boss victory moved the journey on
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class MapManager;
class MapNode;
class SolarSystem;

class MapAutoplayer : public eng::Component {
 public:
  float thinkTime = 0.6f;        // seconds the bot looks at the map before a tap
  float shrineBelow = 0.5f;      // share of health under which a shrine is preferred
  int inwardMargin = 1;          // levels above its own the bot takes on to go a ring further in
  float stuckAfter = 30.0f;      // seconds without a move before the bot says it is stuck
  float retryAfter = 5.0f;       // seconds after a tap that should leave the map before it is tried again

  // Called with every line; the default prints it.
  static void SetReporter(std::function<void(const std::string&)> r);
  static std::string BattleLine(int planet, int node, int ring, int level);
  static std::string ShrineLine(int planet, int node, int health);
  static std::string PlanetLine(int planet);

  // The node the bot would travel to from the current one, or null.
  MapNode* ChooseNext() const;

  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "MapAutoplayer"; }

 private:
  void Report(const std::string& line) const;
  void Tap(eng::GameObject* go);
  // The first visit's note on the comet, closed after a look; true while it shows.
  bool CloseCometNote();
  // A hint is about to press FIGHT for the bot: the battle's line first.
  void ReportHintedFight(const MapManager& map);
  eng::Ref<MapManager> map_;
  eng::Ref<SolarSystem> overview_;
  float waiting_ = 0;
  float idle_ = 0;
  bool holding_ = false;
  bool left_ = false;  // a battle or a shrine is under way; the scene goes
  bool reported_ = false;
  bool stuck_ = false;
  eng::Vec2 holdAt_;
};

}  // namespace ember
