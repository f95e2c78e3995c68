/*
 * Shows recent log lines on a console and lets a developer change the player's stats, number cards
 * and skills during a battle. BuildDevPanel creates the whole tree of objects and wires each
 * control to a component through weak references that are checked at each press. A hold on the
 * corner spot toggles the console, the console carries the switch for the cheat panel, and the
 * cheats then act on the player and on whichever card is selected in the table, hand or skill
 * zone. A new skill goes from a menu entry through DevCheatsButton, which loads it and puts it on
 * the selected card.
 */
#include "devtools/dev_panel.h"

#include <cmath>

#include "battle/cards/deck.h"
#include "battle/player/player_character.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn/battle_wiring.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_build.h"

namespace ember {

// ---- LogConsole ------------------------------------------------------------------

void LogConsole::OnEnable() {
  // What was logged before the console opened is worth seeing too.
  lines_.clear();
  // Only the tail of the log is copied: with 100 lines logged and maxLines at 24, the loop starts
  // at index 76. The list is cleared first so that enabling the console again doesn't show the
  // same lines twice.
  const auto& all = eng::Log::Lines();
  for (size_t i = all.size() > size_t(maxLines) ? all.size() - size_t(maxLines) : 0; i < all.size(); ++i)
    lines_.push_back(all[i].text);
  dirty_ = true;
  eng::Ref<LogConsole> self(this);
  // The listener holds a reference rather than a bare this, so a line logged after the console is
  // gone is ignored.
  listener_ = eng::Log::AddListener([self](const eng::LogLine& line) {
    LogConsole* c = self.get();
    if (!c) return;
    c->lines_.push_back(line.text);
    // One line in, one line out: the oldest goes once the limit is passed. The limit counts as at
    // least 1 here, so the newest line stays.
    if (c->lines_.size() > size_t(std::max(c->maxLines, 1))) c->lines_.erase(c->lines_.begin());
    c->dirty_ = true;
  });
}

void LogConsole::OnDisable() {
  // Zero stands for no listener. Resetting it makes a second call harmless, which OnDestroy relies
  // on when the console was already disabled.
  if (listener_) eng::Log::RemoveListener(listener_);
  listener_ = 0;
}

void LogConsole::OnDestroy() { OnDisable(); }

void LogConsole::LateUpdate() {
  if (!dirty_) return;
  // The text is rebuilt at most once a frame, however many lines arrived, since the listener only
  // sets the flag.
  dirty_ = false;
  eng::Text* t = output.get();
  if (!t) return;
  std::string text;
  for (const std::string& l : lines_) {
    if (!text.empty()) text += '\n';
    text += l;
  }
  t->text = std::move(text);
}

// ---- DevButton -------------------------------------------------------------------

void DevButton::ApplyConsole() {
  // consoleActive is the state that counts and the object follows it. Awake applies it too, so the
  // console starts hidden unless the flag was set beforehand.
  if (eng::GameObject* console = DebugConsole.get()) console->SetActive(consoleActive);
}

void DevButton::Awake() { ApplyConsole(); }

void DevButton::OnPress() {
  pressed = true;
  // Each press counts from zero, so short taps don't add up to a hold.
  pressDuration = 0;
}

void DevButton::OnRelease() { pressed = false; }

void DevButton::Update() {
  if (!pressed) return;
  pressDuration += eng::Time::deltaTime();
  // The toggle comes while the finger is still down, on the first frame at which the summed time
  // reaches HoldTime, not on release.
  if (pressDuration < HoldTime) return;
  // One toggle per hold: the button must be released and pressed anew.
  pressed = false;
  consoleActive = !consoleActive;
  ApplyConsole();
}

// ---- DevCheatsButton ---------------------------------------------------------------

void DevCheatsButton::Start() {
  FindPlayer();
  FindHand();
  if (eng::GameObject* b = button.get()) b->SetActive(false);
}

PlayerCharacter* DevCheatsButton::FindPlayer() {
  // The reference doubles as a cache: the scene is searched only while it is empty, so repeated
  // cheats don't search again.
  if (!playerScript) playerScript = eng::FindObjectOfType<PlayerCharacter>();
  return playerScript.get();
}

PlayerZone* DevCheatsButton::FindHand() {
  if (!playerZone) playerZone = eng::FindObjectOfType<PlayerZone>();
  return playerZone.get();
}

SkillCardZone* DevCheatsButton::SkillHand() {
  PlayerCharacter* p = FindPlayer();
  return p ? p->SkillHand().As<SkillCardZone>() : nullptr;
}

TableZone* DevCheatsButton::Table() const {
  // The player's own table comes first; the scene search serves when there is no player yet or it
  // has no table. Being const, this reads the cached player and doesn't look for one.
  if (const PlayerCharacter* p = playerScript.get())
    if (TableZone* t = p->TableCardZone()) return t;
  return eng::FindObjectOfType<TableZone>();
}

void DevCheatsButton::SetPanelState() {
  // It flips the object's own active state, so one method serves both the CHEATS toggle and the
  // CLOSE button, and no separate flag can fall out of step.
  if (eng::GameObject* panel = buttonPanel.get()) panel->SetActive(!panel->activeSelf());
}

void DevCheatsButton::SetATK(int atk) {
  if (PlayerCharacter* p = FindPlayer()) p->Attack = atk;
}

void DevCheatsButton::FullHeal() {
  if (PlayerCharacter* p = FindPlayer()) p->ModifyHealth(int(float(p->MaxHealth) - p->Health));
}

void DevCheatsButton::HalveHealth() {
  // The loss is cut to a whole number, so odd health keeps the larger half: at 25 the loss is
  // 12.5, passed as -12.
  if (PlayerCharacter* p = FindPlayer()) p->ModifyHealth(-int(p->Health - p->Health * 0.5f));
}

void DevCheatsButton::MaxMana() {
  PlayerCharacter* p = FindPlayer();
  if (!p) return;
  // Read before the next assignment overwrites it, or the gain would come out as 0. From 3 mana of
  // 10, ModifyMana is given 7.
  const float before = p->Mana;
  // Mana goes to the top at once; the change then shows the gain on the orbs.
  p->Mana = float(p->MaxMana);
  p->ModifyMana(int(float(p->MaxMana) - before));
}

void DevCheatsButton::ActivateNumberChange() {
  // Besides flipping the flag this toggles the panel. Pressed from the open panel it closes it,
  // which leaves the screen free for selecting a card.
  changingNumbers = !changingNumbers;
  SetPanelState();
}

void DevCheatsButton::ActivateSkillChange() {
  changingSkills = !changingSkills;
  SetPanelState();
}

void DevCheatsButton::ActivateMulligan() {
  if (PlayerZone* hand = FindHand()) {
    // Any state other than Mulligan leads into Mulligan, so the button works as a switch between
    // that and the normal state. The panel is toggled even when no hand was found.
    if (hand->CurState == PlayerZone::STATE::Mulligan)
      hand->SetStateNormal();
    else
      hand->SetStateMull();
  }
  SetPanelState();
}

void DevCheatsButton::ModifyValue(NumberCard& card) {
  int value = card.CardValue() + 1;
  if (value > 10) value = 1;
  card.SetCardValue(value);
  // Faces are stored from index 0, so value 1 takes the first and value 10 the tenth. The size
  // check leaves the old face in place when the list is shorter than the value.
  if (value >= 1 && size_t(value) <= Deck::CardFaces().size()) card.CardFace = Deck::CardFaces()[size_t(value - 1)];
  card.SpriteFlip(card.CardFace);
}

void DevCheatsButton::ChangeNumberCard() {
  TableZone* table = Table();
  PlayerZone* hand = FindHand();
  NumberCard* target = table ? table->FirstSelected() : nullptr;
  // The table has priority: a selected hand card is used only when nothing on the table is
  // selected.
  if (!target && hand) target = hand->FirstSelected();
  if (!target) return;
  eng::Ref<NumberCard> card(target);
  eng::Ref<TableZone> tableRef(table);
  eng::Ref<PlayerZone> handRef(hand);
  // The steps run as callbacks of a sequence, so cards and zones are held by reference and checked
  // again in each one. Both zones are deselected, whichever of them held the card.
  auto seq = eng::tween::NewSequence();
  seq.AppendCallback([card] {
    if (NumberCard* c = card.get()) ModifyValue(*c);
  });
  seq.AppendCallback([tableRef] {
    if (TableZone* t = tableRef.get()) t->DeselectAll();
  });
  seq.AppendCallback([handRef] {
    if (PlayerZone* h = handRef.get()) h->DeselectAll();
  });
  seq.Play();
}

void DevCheatsButton::OpenSkillMenu() {
  SkillCardZone* skills = SkillHand();
  // The menu opens only with a skill card selected, since ChangeSkillCard would have nothing to
  // put the skill on.
  if (skills && skills->FirstSelected())
    if (eng::GameObject* menu = skillSubMenu.get()) menu->SetActive(true);
}

void DevCheatsButton::ChangeSkillCard(const std::string& skillString) {
  // The menu closes before anything can fail, so an unknown skill id or a lost selection still
  // leaves it shut.
  if (eng::GameObject* menu = skillSubMenu.get()) menu->SetActive(false);
  std::string error;
  std::shared_ptr<Skill> skill = LoadSkill(skillString, &error);
  if (!skill) {
    eng::Log::Error("[DevCheatsButton] No skill \"" + skillString + "\": " + error);
    return;
  }
  SkillCardZone* skills = SkillHand();
  if (!skills || !skills->FirstSelected()) return;
  eng::Ref<SkillCardZone> zone(skills);
  // The card is remembered before the sequence clears the selection; after DeselectAll,
  // FirstSelected could no longer be counted on to find it.
  eng::Ref<SkillCard> card(skills->FirstSelected());
  auto seq = eng::tween::NewSequence();
  seq.AppendCallback([zone] {
    if (SkillCardZone* z = zone.get()) z->DeselectAll();
  });
  seq.AppendCallback([card, skill] {
    if (SkillCard* c = card.get()) ChangeSkill(*c, skill);
  });
  seq.Play();
}

void DevCheatsButton::ChangeSkill(SkillCard& skillCard, std::shared_ptr<Skill> skill) {
  // The data must be in place before Initialization, which sets the card up anew for the skill it
  // now holds.
  skillCard.SkillData = std::move(skill);
  skillCard.Initialization();
}

// ---- SkillModiferButton ------------------------------------------------------------

void SkillModiferButton::Start() {
  auto skill = FindSkillAsset(skillString);
  if (!skill) {
    eng::Log::Error("[SkillModiferButton] No skill \"" + skillString + "\" for the menu");
    return;
  }
  if (auto* img = GetComponent<eng::UIImage>()) img->sprite = skill->Artwork;
}

void SkillModiferButton::OnClick() {
  // Looked up on the first press and kept, so the menu entries need no wiring to the cheats when
  // they are built.
  if (!cheatManager) cheatManager = eng::FindObjectOfType<DevCheatsButton>(true);
  if (DevCheatsButton* cheats = cheatManager.get()) cheats->ChangeSkillCard(skillString);
}

// ---- the panel -------------------------------------------------------------------------

namespace {

using eng::build::Picture;
using eng::build::Rect;
constexpr auto Words = eng::build::Label;

eng::GameObject* Control(const std::string& name, eng::Transform* parent, eng::Vec2 pos, const std::string& label,
                         const std::string& sprite, std::function<void()> onClick) {
  eng::Transform* t = Rect(name, parent, pos, {300, 96});
  Picture(*t, sprite, eng::Color::White(), true)->type = eng::ImageType::Sliced;
  Words(*t, name + "Label", label, 36);
  t->gameObject().AddComponent<eng::Button>()->AddListener(std::move(onClick));
  return &t->gameObject();
}

}  // namespace

DevPanel BuildDevPanel(const BattleWiring& battle, const DevPanelOptions& o) {
  DevPanel d;
  eng::Transform* canvas = battle.canvas ? &battle.canvas->transform() : nullptr;
  auto* root = eng::GameObject::CreateUI("DevTools", canvas);
  root->transform().Stretch();
  eng::Transform* r = &root->transform();

  // The console: the newest log lines over the top half, and the cheats toggle.
  eng::Transform* console = Rect("DebugConsole", r, {0, 560}, {1080, 1100});
  // Touches pass through to the battle; only its own toggle takes them.
  Picture(*console, "", eng::Color(0, 0, 0, 0.8f), false);
  // Within the console the text spans y from -410 to 530. The CHEATS toggle, centred at -480 and
  // 96 high, ends at -432, so the two don't overlap.
  eng::Transform* out = Rect("DebugConsoleText", console, {0, 60}, {1040, 940});
  auto* text = out->gameObject().AddComponent<eng::Text>();
  text->fontSize = 26;
  text->alignment = eng::TextAnchor::LowerLeft;
  text->color = eng::Color::Bytes(170, 255, 170);
  auto* log = console->gameObject().AddComponent<LogConsole>();
  log->output = text;
  d.console = &console->gameObject();

  // The hidden spot in the bottom-right corner, clear of the portraits and of
  // the settings button at the top right: held, it shows or hides the console.
  eng::Transform* spot = Rect("DevConsoleButton", r, {0, 0}, {140, 140});
  spot->SetAnchors({1, 0}, {1, 0});
  // Half of the 140 size inward on both axes sets the spot flush in the corner its anchors name.
  spot->SetAnchoredPosition({-70, 70});
  // Almost invisible, but the picture takes touches, and the press handler depends on that.
  Picture(*spot, "", eng::Color(1, 1, 1, 0.02f), true);
  d.consoleButton = spot->gameObject().AddComponent<DevButton>();
  d.consoleButton->HoldTime = o.holdTime;
  d.consoleButton->DebugConsole = d.console;
  auto* press = spot->gameObject().AddComponent<eng::PressHandler>();
  eng::Ref<DevButton> hold(d.consoleButton);
  press->onPress.push_back([hold] {
    if (DevButton* b = hold.get()) b->OnPress();
  });
  press->onRelease.push_back([hold] {
    if (DevButton* b = hold.get()) b->OnRelease();
  });
  // Marks the spot while the layout is edited; gone on the first frame.
  eng::Transform* hint = Rect("DevHint", spot, {0, 0}, {0, 0});
  hint->Stretch();
  Words(*hint, "DevHintLabel", "DEV", 30)->color = eng::Color(1, 1, 1, 0.5f);

  auto* cheatsObject = eng::GameObject::CreateUI("DevCheats", r);
  d.cheats = cheatsObject->AddComponent<DevCheatsButton>();
  d.cheats->button = &hint->gameObject();
  eng::Ref<DevCheatsButton> cheats(d.cheats);
  // Turns a method without arguments into a click handler that does nothing once the cheats
  // component is gone. SetATK takes a value, so its entry has a lambda of its own.
  auto call = [cheats](void (DevCheatsButton::*fn)()) {
    return [cheats, fn] {
      if (DevCheatsButton* c = cheats.get()) (c->*fn)();
    };
  };
  Control("DevCheatsToggle", console, {0, -480}, "CHEATS", o.buttonSprite, call(&DevCheatsButton::SetPanelState));

  // Over the enemy's side, so the table and the hand stay free to select on.
  eng::Transform* panel = Rect("DevCheatPanel", r, {0, 700}, {1040, 560});
  Picture(*panel, o.panelSprite, eng::Color(1, 1, 1, 0.95f), true)->type = eng::ImageType::Sliced;
  struct Entry {
    const char* name;
    const char* label;
    std::function<void()> fn;
  };
  const std::vector<Entry> entries = {
      {"DevAttack", "ATK 50", [cheats] {
         if (DevCheatsButton* c = cheats.get()) c->SetATK(50);
       }},
      {"DevFullHeal", "FULL HEAL", call(&DevCheatsButton::FullHeal)},
      {"DevHalveHealth", "HALVE HP", call(&DevCheatsButton::HalveHealth)},
      {"DevMaxMana", "MAX MANA", call(&DevCheatsButton::MaxMana)},
      {"DevNumberMode", "PICK CARD", call(&DevCheatsButton::ActivateNumberChange)},
      {"DevChangeNumber", "CARD +1", call(&DevCheatsButton::ChangeNumberCard)},
      {"DevSkillMode", "PICK SKILL", call(&DevCheatsButton::ActivateSkillChange)},
      {"DevSkillMenu", "SKILL MENU", call(&DevCheatsButton::OpenSkillMenu)},
      {"DevMulligan", "MULLIGAN", call(&DevCheatsButton::ActivateMulligan)},
      {"DevClose", "CLOSE", call(&DevCheatsButton::SetPanelState)},
  };
  for (size_t i = 0; i < entries.size(); ++i) {
    // Three to a row, filled from the top left: entry 4 lands in column 1 of row 1, at x 0 and y
    // 80.
    const float x = -340.0f + 340.0f * float(i % 3);
    const float y = 200.0f - 120.0f * float(i / 3);
    Control(entries[i].name, panel, {x, y}, entries[i].label, o.buttonSprite, entries[i].fn);
  }
  panel->gameObject().SetActive(false);
  d.panel = &panel->gameObject();
  d.cheats->buttonPanel = d.panel;

  // The skills to put on a selected skill card, four to a row.
  const int rows = int((o.skillIds.size() + 3) / 4);
  // The row count is rounded up: 5 skills give 2 rows and a height of 680. An empty list still
  // gets the height of one row.
  eng::Transform* menu = Rect("DevSkillMenu", r, {0, 300}, {1040, 80.0f + 300.0f * float(std::max(rows, 1))});
  Picture(*menu, o.panelSprite, eng::Color(1, 1, 1, 0.95f), true)->type = eng::ImageType::Sliced;
  for (size_t i = 0; i < o.skillIds.size(); ++i) {
    const float x = -390.0f + 260.0f * float(i % 4);
    // Measured from the menu's top edge, so the rows fit whatever its height. With 2 rows the
    // height is 680 and the rows sit at y 150 and -150.
    const float y = menu->sizeDelta().y / 2 - 190.0f - 300.0f * float(i / 4);
    eng::Transform* entry = Rect("DevSkill" + std::to_string(i), menu, {x, y}, {180, 260});
    Picture(*entry, "", eng::Color::White(), true)->preserveAspect = true;
    auto* pick = entry->gameObject().AddComponent<SkillModiferButton>();
    pick->skillString = o.skillIds[i];
    eng::Ref<SkillModiferButton> pickRef(pick);
    entry->gameObject().AddComponent<eng::Button>()->AddListener([pickRef] {
      if (SkillModiferButton* p = pickRef.get()) p->OnClick();
    });
  }
  menu->gameObject().SetActive(false);
  d.skillMenu = &menu->gameObject();
  d.cheats->skillSubMenu = d.skillMenu;
  return d;
}

}  // namespace ember
