#pragma once
// Which of the first map visit's two lessons this visit gets, if any: on the
// tutorial's planet and node, the fight lesson while its enemy still stands
// (straight after the tutorial battle), the travel lesson once it is beaten
// (after the fight lesson of this run). The hints wait until the map has
// opened, because their targets (the glowing nodes, the ship) are placed then.
#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/ui/ui.h"
#include "tutorial/hint_manager.h"
#include "tutorial/tutorial_data.h"

namespace ember {

class MapManager;
class MapNode;

class MapLesson : public eng::Component {
 public:
  enum class Kind { None, Unbeaten, Beaten };

  // Set by the scene: the file's map hints and how they become scene hints
  // (an empty list when a target is missing).
  const tutorial::TutorialData* data = nullptr;
  std::function<std::vector<HintManager::Hint>(const std::vector<tutorial::HintData>&)> resolve;

  static Kind Choose(const MapManager& map, int planet, int node);
  // The node a "go there" hint points at: an open neighbour, an ordinary
  // enemy before a comet or a shrine, on the same ring, clear of the
  // screen's edges, the weakest first.
  static MapNode* OpenNode(const MapManager& map);

  // An unseen picture over `node`, facing up, for the highlight to copy.
  static eng::UIImage* UprightMarker(MapNode& node);

  void Awake() override;
  void Update() override;
  std::string TypeName() const override { return "MapLesson"; }

 private:
  void Begin(Kind kind);
  bool decided_ = false;
};

}  // namespace ember
