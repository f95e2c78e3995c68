#pragma once
// The victory screen: puts the beaten enemy's experience into the player
// record at once (with its level-ups, so the save made at the victory holds
// it), then counts it on screen one point at a time (the bar fills, the
// numbers count, each spent requirement shows a level-up), then a proceed button steps through the
// level-up stats (one screen however many levels), each new skill, and back
// to the map.
//
// The count lives in the app context so the record's victory step can build
// it (GainExp) without holding the screen; it is read from the record when
// each victory screen is created, and only the count writes it.
#include <memory>
#include <string>
#include <vector>

#include "battle/characters/skill_hooks.h"
#include "core/analytics.h"
#include "core/boxed.h"
#include "core/vars.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class PlayerInfo;
class EnemyInfo;
class Skill;

// What the level-up report asks of the map controller, when the scene has one.
class IMapVictory {
 public:
  virtual ~IMapVictory() = default;
  virtual bool PlayerVictory() const = 0;
};

class WinStatsIncrease : public eng::Component {
 public:
  // Seconds over which all gained points are counted.
  static constexpr float STAT_TWEEN_TIME = 1.0f;
  static constexpr float kCountPause = 0.5f;

  // ---- set by the scene
  eng::Ref<eng::GameObject> WinOverlay;
  eng::Ref<eng::GameObject> LoseOverlay;
  eng::Ref<eng::GameObject> ProceedButton;  // hidden until the count ends
  eng::Ref<eng::GameObject> VictoryBlock;
  eng::Ref<eng::GameObject> StatBlocks;
  eng::Ref<eng::GameObject> SkillBox;  // its first child holds the skill's text
  eng::Ref<eng::GameObject> EXPBar;
  eng::Ref<eng::UIImage> EXPBarFill;
  eng::Ref<eng::Text> LevelText;
  eng::Ref<eng::Text> ExpText;
  eng::Ref<eng::Text> ExpNeededText;
  eng::Ref<eng::Text> ExpGainedText;
  eng::Ref<eng::Text> StatNamesText;
  eng::Ref<eng::UIImage> SkillArt;  // its first child holds the mana cost
  intVar* playerLevel = nullptr;
  AnalyticsEvent* levelUpEvent = nullptr;

  // Skills granted by this victory and not yet shown.
  std::vector<std::shared_ptr<Skill>> newSkills;
  // A level was gained and its stat screen not yet shown.
  bool levelUp = false;

  static constexpr eng::Color gold = eng::Color(0.8627451f, 0.63529414f, 0.3254902f, 1);

  // The current screen, or null.
  static WinStatsIncrease* instance();

  // Prepares the rewards and builds the count, not yet played.
  static eng::tween::Sequence GainExp();
  // The bar to the running count, over one point's time.
  static void SetEXPBar();
  // One point of the count, as shown (the record has it already).
  static void SetStats();
  // Shows the proceed button.
  static void FinishExpGain();
  // The labels of the level-up screen, beside the count's four numbers.
  static constexpr const char* kLevelUpNames = "LEVEL\nATTACK\nDEFENSE\n\nMAX HP";
  // The requirement for the level after the running `level` (the argument is
  // not used).
  static int CalcExpReq(int lvl);
  // The total experience counted so far.
  static int TotalExp() { return Tally().totExp; }

  // The proceed button: the stat changes, then each new skill, then the map.
  void OnClick();
  // Hides both overlays and goes back to the map (also the defeat screen's
  // way out).
  void LeaveBattle();

  // The bar's running fill tween.
  const eng::tween::Sequence& BarSequence() const { return barSequence_; }

  void Awake() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "WinStatsIncrease"; }

 private:
  // The count from the record and the carrier as they stand now.
  static void ReadRecord();
  // The victory's whole outcome into the record at once: experience,
  // level-ups (with their stats and reports).
  static void ApplyExperience(PlayerInfo& record, int points);
  // The bar's fill for the running count.
  static float BarFraction();
  void ShowLevelUpStats();
  void ShowSkill(const Skill& skill);

  ParamMap parameters;
  InterfaceRef<IMapVictory> mapManager;
  eng::tween::Sequence barSequence_;

  // The running count, written only by the count itself, and the screen
  // showing it.
  struct WinTally {
    int level = 0;
    int totExp = 0;
    int expNeeded = 0;
    int expGained = 0;
    int expThisLevel = 0;
    int expCounted = 0;  // points shown as gained so far
    int startLevel = 0;
    int startAtk = 0;
    int startDef = 0;
    int startHealth = 0;
    intVar* playerLevel = nullptr;
    eng::Ref<WinStatsIncrease> screen;
  };
  static WinTally& Tally();
};

}  // namespace ember
