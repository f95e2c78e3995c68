#pragma once
// One node of the star map: an enemy generated from where it stands (or, for
// a shrine, a heal), its look (tint, glow) and its button. The map controller
// decides which nodes can be chosen; the node shows it.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class MapNode : public eng::Component {
 public:
  static constexpr int NUMBER_OF_HITS = 4;
  static constexpr int HEALTH_MULTIPLIER = 4;
  // Brightness of a node beaten or behind the player, and of one out of reach.
  static constexpr float kBeatenTint = 0.4f;
  static constexpr float kOutOfReachTint = 0.7f;

  int EnemyLevel = 0;
  bool disabled = false;
  bool isBoss = false;
  bool isComet = false;
  int nodeIndex = 0;
  int ringNum = 0;
  int planetNum = 0;
  int attackStat = 0;
  int defenseStat = 0;
  int enemyHealth = 0;
  int enemyExpPoints = 0;
  std::vector<eng::Ref<MapNode>> AdjacentNodes;
  int enemyIndex = 0;
  float OrbitOffsetAngle = 0;
  eng::Ref<eng::Transform> NodeRect;
  eng::Ref<eng::UIImage> NodeImage;
  eng::Ref<eng::UIImage> GlowEffect;

  // Every sprite under "MoonSprites", loaded once.
  static std::vector<eng::SpritePtr>& moonSprites();

  // "[MapNode] planetNum: P, ringNum: R, nodeIndex: N, isBoss: True, enemyIndex: E"
  virtual std::string ToString() const;
  // Marks the node disabled and tints every picture of it to the brightness,
  // keeping each picture's alpha.
  void SetDisabled(float brightness);
  // Glow and button on or off, and the glow's pulse.
  void SetAvailable(bool enabled);
  // Copies the enemy into the carrier and enters the battle.
  void SendStatsToGame();
  void CalculateStats();
  bool IsAdjacent(const MapNode* other) const;
  bool Available() const { return available_; }
  // The brightness the last SetDisabled gave, 1 while never disabled.
  float Tint() const { return tint_; }
  eng::Button* NodeButton() const { return button.get(); }

  void Start() override;
  std::string TypeName() const override { return "MapNode"; }

 protected:
  // Takes the rectangle and button, then makes the node unavailable.
  void TakeRectAndButton();
  eng::Ref<eng::Button> button;

 private:
  eng::tween::Tween pulse_;
  eng::Vec3 glowScale_{1, 1, 1};
  bool glowScaleTaken_ = false;
  bool available_ = false;
  float tint_ = 1;
};

}  // namespace ember
