/*
 * Adds the skill hand to a battle that is already wired: a shared holder for both hands, the skill
 * zone, the description box, the switch button and the deck. The objects are built in that order
 * because later steps point at earlier ones: the switch needs the zone, and the deck needs the
 * box, its text and the zone. The player receives the finished zone last. The returned SkillHand
 * holds plain pointers to what was built.
 */
#include "battle/skills/skill_hand_builder.h"

#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_switch_button.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn/battle_wiring.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"

namespace ember {

namespace {

using eng::build::Rect;

// Draws `moving` just below `anchor` (same parent).
void PutBefore(eng::Transform& moving, const eng::Transform& anchor) {
  // Sibling indices can be compared only under one parent; otherwise nothing moves.
  if (moving.parent() != anchor.parent()) return;
  const int a = anchor.GetSiblingIndex(), m = moving.GetSiblingIndex();
  // Taking out a lower sibling shifts the anchor down by one. Moving 2 below an anchor at 5 gives
  // index 4, with the anchor back at 5; moving 7 gives index 5, and the anchor shifts to 6.
  moving.SetSiblingIndex(m < a ? a - 1 : a);
}

}  // namespace

SkillHand BuildSkillHand(BattleWiring& b, const SkillHandOptions& o) {
  SkillHand out;
  // On this failure every pointer in the result is null, so a caller must check before using them.
  if (!b.hand || !b.player || !b.table || !b.canvas) {
    eng::Log::Error("BuildSkillHand: the battle has no hand, player, table or canvas");
    return out;
  }
  auto& res = eng::Resources::Get();
  eng::Transform* canvas = &b.canvas->transform();
  eng::Transform& handRect = b.hand->transform();

  // One place for both hands: the number hand's own spot.
  eng::Transform* holder = Rect("HandHolder", handRect.parent(), handRect.anchoredPosition(), handRect.sizeDelta());
  // The holder takes the hand's place in the drawing order, which has to be read before the hand
  // moves into it.
  holder->SetSiblingIndex(handRect.GetSiblingIndex());
  handRect.SetParent(holder, false);
  // The holder now carries the hand's offset; keeping it here as well would apply it twice.
  handRect.SetAnchoredPosition({0, 0});
  out.holder = &holder->gameObject();

  eng::Transform* zoneRect = Rect("PlayerSkillZone", holder, {0, 0}, handRect.sizeDelta());
  out.zone = zoneRect->gameObject().AddComponent<PlayerSkillZone>();
  out.zone->MaxCardsPerRow = b.hand->MaxCardsPerRow;
  out.zone->MaxRows = b.hand->MaxRows;

  // The description box over the table's lower edge.
  eng::Transform* box = Rect("SkillTextBox", canvas, {0, -250}, {960, 300});
  auto* panel = box->gameObject().AddComponent<eng::UIImage>();
  panel->sprite = res.LoadSprite(o.textBoxSprite);
  panel->type = eng::ImageType::Sliced;
  panel->color = eng::Color(1, 1, 1, 0.95f);
  panel->raycastTarget = false;
  eng::Transform* textRect = Rect("SkillText", box, {0, 0}, {-80, -60});
  textRect->Stretch();
  // On stretched anchors the size is relative to the box: 960 x 300 leaves 880 x 240 for the text,
  // a margin of 40 at the sides and 30 above and below.
  textRect->SetSizeDelta({-80, -60});
  out.text = textRect->gameObject().AddComponent<eng::Text>();
  out.text->fontSize = 44;
  out.text->autoSize = true;
  out.text->fontSizeMin = 34;  // 11 pt on a phone; the longest description still fits
  out.text->fontSizeMax = 48;
  out.textBox = &box->gameObject();

  eng::Transform* sw = Rect("SkillSwitchButton", canvas, o.switchPosition, o.switchSize);
  auto* img = sw->gameObject().AddComponent<eng::UIImage>();
  img->sprite = res.LoadSprite(o.toSkillsSprite);
  sw->gameObject().AddComponent<eng::Button>();
  out.skillSwitch = sw->gameObject().AddComponent<SkillSwitchButton>();
  out.skillSwitch->ToSkills = res.LoadSprite(o.toSkillsSprite);
  out.skillSwitch->ToCards = res.LoadSprite(o.toCardsSprite);
  out.skillSwitch->PlayerCardZone = b.hand;
  out.skillSwitch->SkillCardZone = out.zone;
  out.skillSwitch->TableCardZone = b.table;
  // Under the end-of-battle overlays, which must cover everything.
  for (eng::GameObject* overlay : {b.winOverlay, b.loseOverlay})
    if (overlay) {
      PutBefore(*box, overlay->transform());
      PutBefore(*sw, overlay->transform());
    }
  if (o.moveSkillsGlow && b.skillsGlow) {
    b.skillsGlow->transform().SetAnchoredPosition(o.switchPosition);
    // Comes after the switch has been placed, because the glow goes directly beneath the switch's
    // final position.
    PutBefore(b.skillsGlow->transform(), *sw);
  }

  eng::GameObject& playerObject = b.player->gameObject();
  out.deck = o.tutorialDeck ? playerObject.AddComponent<TutorialSkillDeck>() : playerObject.AddComponent<SkillDeck>();
  // SkillDeck::Awake reads these fields to fill a new save, hide the box and claim the zone, so
  // they must be set before the deck wakes.
  out.deck->Skills = o.startingSkills;
  out.deck->SkillTextBox = out.textBox;
  out.deck->SkillText = out.text;
  out.deck->SkillZone = out.zone;
  out.zone->SetOwnerDeck(out.deck);

  b.player->SetSkillHand(out.zone, o.maxSkillCardsInHand);
  return out;
}

}  // namespace ember
