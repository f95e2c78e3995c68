/*
 * Places a node's enemy, look and tap state on the map and carries the enemy into battle. Start
 * picks a picture, computes the stats and closes the node, so opening it has to come later.
 * SendStatsToGame then copies those stats to the carrier before the scene changes. Moon pictures
 * are one shared list, filled by the first node that finds it empty.
 */
#include "map/map_node.h"

#include <algorithm>
#include <cmath>

#include "battle/setup/enemy_info.h"
#include "core/art_paths.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/scene_loader.h"
#include "core/tutorial_stage.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/ui/ui_tweens.h"
#include "map/encounter.h"

namespace ember {

namespace {
struct MoonSprites {
  std::vector<eng::SpritePtr> sprites;
};
std::vector<eng::SpritePtr>& Moons() { return eng::AppContext::Current().Get<MoonSprites>().sprites; }
}  // namespace

std::vector<eng::SpritePtr>& MapNode::moonSprites() { return Moons(); }

std::string MapNode::ToString() const {
  return "[MapNode] planetNum: " + std::to_string(planetNum) + ", ringNum: " + std::to_string(ringNum) +
         ", nodeIndex: " + std::to_string(nodeIndex) + ", isBoss: " + (isBoss ? "True" : "False") +
         ", enemyIndex: " + std::to_string(enemyIndex);
}

// The colour is replaced, not multiplied, so 0.4 applied twice stays 0.4. Button and glow are left
// alone; closing the node takes SetAvailable(false).
void MapNode::SetDisabled(float brightness) {
  disabled = true;
  tint_ = brightness;
  for (eng::UIImage* img : gameObject().GetComponentsInChildren<eng::UIImage>(true))
    img->color = eng::Color(brightness, brightness, brightness, img->color.a);
}

void MapNode::SetAvailable(bool enabled) {
  available_ = enabled;
  if (eng::Button* b = button.get()) b->interactable = enabled;
  eng::UIImage* glow = GlowEffect.get();
  if (!glow) return;
  glow->gameObject().SetActive(enabled);
  // One pulse at a time, always from the glow's own size: a pulse started on
  // top of a running one would make the glow grow with every call.
  eng::Transform& t = glow->transform();
  // Read once, before any pulse has run; a later read could catch the glow partly grown.
  if (!glowScaleTaken_) {
    glowScale_ = t.localScale();
    glowScaleTaken_ = true;
  }
  // The old pulse has to stop before the size is reset, or it could overwrite the reset.
  pulse_.Kill();
  t.SetLocalScale(glowScale_);
  pulse_ = eng::tween::Scale(t, glowScale_ * 1.1f, 1.0f)
              .SetEase(eng::tween::Ease::InOutSine)
              .SetLoops(-1, eng::tween::LoopType::Yoyo);
}

// Reads this node's list only, so a link stored on one side is seen from that side alone.
bool MapNode::IsAdjacent(const MapNode* other) const {
  return other && std::any_of(AdjacentNodes.begin(), AdjacentNodes.end(),
                              [other](const eng::Ref<MapNode>& n) { return n.get() == other; });
}

// isBoss is both input and result, so it must be set beforehand, as must isComet and the three
// position numbers.
void MapNode::CalculateStats() {
  const EncounterStats s = GenerateEncounter({planetNum, ringNum, nodeIndex, isComet}, PlayerSeed(), isBoss);
  EnemyLevel = s.level;
  isBoss = s.boss;
  attackStat = s.attack;
  defenseStat = s.defense;
  enemyHealth = s.health;
  enemyExpPoints = s.exp;
}

void MapNode::SendStatsToGame() {
  if (EnemyInfo* carrier = EnemyInfo::Instance()) {
    carrier->enemyLevel = EnemyLevel;
    carrier->attackStat = attackStat;
    carrier->defenseStat = defenseStat;
    carrier->enemyMana = EnemyInfo::kEnemyMana;
    carrier->enemyHealth = enemyHealth;
    carrier->enemyExp = enemyExpPoints;
    carrier->isBoss = isBoss;
    carrier->isComet = isComet;
    carrier->enemyIndex = enemyIndex;
    carrier->zoneNum = planetNum;
  } else {
    eng::Log::Error("[MapNode] No enemy carrier; the battle fights whatever it holds");
  }
  TutorialProgress::Advance(true);
  PlayMusic(isBoss ? music::kBattleBoss : music::kBattleNormal);
  SceneLoader::LoadScene(scenes::kCombat);
}

// The button must be fetched first, since SetAvailable switches it off through this reference.
void MapNode::TakeRectAndButton() {
  NodeRect = &transform();
  button = GetComponent<eng::Button>();
  SetAvailable(false);
}

void MapNode::Start() {
  std::vector<eng::SpritePtr>& moons = moonSprites();
  if (moons.empty()) moons = eng::Resources::Get().LoadAllSprites(art::kMoonSprites);
  // Ring 3 and comet nodes keep the picture they already have.
  if (ringNum != 3 && !isComet && !moons.empty())
    if (eng::UIImage* img = NodeImage.get()) img->sprite = moons[size_t(eng::Random::Range(0, int(moons.size())))];
  if (isComet) {
    eng::Quat q = transform().localRotation();
    // Dropping z and rescaling removes the roll: (0, 0, 0.6, 0.8) becomes (0, 0, 0, 1). A half
    // turn about z leaves length 0, hence the fallback.
    q.z = 0;
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.w * q.w);
    transform().SetLocalRotation(len > 0 ? eng::Quat(q.x / len, q.y / len, 0, q.w / len) : eng::Quat());
  }
  CalculateStats();
  TakeRectAndButton();
}

}  // namespace ember
