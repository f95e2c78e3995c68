#pragma once
// The battle's hidden developer panel: a button that, held for HoldTime,
// shows or hides the debug console; a cheat panel that sets the player's
// attack, heals, halves health, fills mana, raises a selected number card,
// puts another skill on a selected skill card and toggles the hand's
// mulligan state. The scene binds the controls; no game code calls them.
#include <memory>
#include <string>
#include <vector>

#include "core/art_paths.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class PlayerCharacter;
class PlayerZone;
class TableZone;
class NumberCard;
class SkillCard;
class SkillCardZone;
class Skill;
struct BattleWiring;

// The in-game console: the newest log lines in a text field.
class LogConsole : public eng::Component {
 public:
  eng::Ref<eng::Text> output;  // set by the scene
  int maxLines = 24;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  std::string TypeName() const override { return "LogConsole"; }

 private:
  std::vector<std::string> lines_;
  int listener_ = 0;
  bool dirty_ = false;
};

class DevButton : public eng::Component {
 public:
  float HoldTime = 1.5f;
  eng::Ref<eng::GameObject> DebugConsole;
  bool consoleActive = false;

  void Awake() override;
  void Update() override;
  void OnPress();
  void OnRelease();

  std::string TypeName() const override { return "DevButton"; }

 private:
  void ApplyConsole();
  bool pressed = false;
  float pressDuration = 0;
};

class DevCheatsButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> buttonPanel;
  eng::Ref<eng::GameObject> button;  // hidden on the first frame
  eng::Ref<eng::GameObject> skillSubMenu;

  // Read by nothing; kept for the panel's own buttons.
  bool changingNumbers = false;
  bool changingSkills = false;

  void Start() override;

  void SetPanelState();
  void SetATK(int atk);
  void FullHeal();
  void HalveHealth();
  void MaxMana();
  void ActivateNumberChange();
  void ActivateSkillChange();
  void ActivateMulligan();
  // Raises the first selected table card, else the first selected hand card.
  void ChangeNumberCard();
  // +1, from 10 back to 1; the face follows at once.
  static void ModifyValue(NumberCard& card);
  void OpenSkillMenu();
  void ChangeSkillCard(const std::string& skillString);
  static void ChangeSkill(SkillCard& skillCard, std::shared_ptr<Skill> skill);

  std::string TypeName() const override { return "DevCheatsButton"; }

 private:
  // Looked up again when the first frame found none (or they went).
  PlayerCharacter* FindPlayer();
  PlayerZone* FindHand();
  SkillCardZone* SkillHand();
  TableZone* Table() const;

  eng::Ref<PlayerCharacter> playerScript;
  eng::Ref<PlayerZone> playerZone;
};

// One entry of the skill menu: shows its skill's artwork and puts the skill
// on the selected skill card when pressed.
class SkillModiferButton : public eng::Component {
 public:
  std::string skillString;

  void Start() override;
  void OnClick();
  std::string TypeName() const override { return "SkillModiferButton"; }

 private:
  eng::Ref<DevCheatsButton> cheatManager;
};

struct DevPanelOptions {
  // Skill ids offered by the skill menu.
  std::vector<std::string> skillIds;
  float holdTime = 1.5f;
  std::string buttonSprite = art::kButtonBlue;
  std::string panelSprite = art::kPanel;
};

struct DevPanel {
  DevButton* consoleButton = nullptr;     // "DevConsoleButton", a hidden spot in the bottom-right corner
  eng::GameObject* console = nullptr;     // "DebugConsole"
  DevCheatsButton* cheats = nullptr;      // on "DevCheats"
  eng::GameObject* panel = nullptr;       // "DevCheatPanel", inactive until toggled
  eng::GameObject* skillMenu = nullptr;   // "DevSkillMenu"
};

// The panel laid over a battle built with BuildBattleWiring, inside its build.
DevPanel BuildDevPanel(const BattleWiring& battle, const DevPanelOptions& options = {});

}  // namespace ember
