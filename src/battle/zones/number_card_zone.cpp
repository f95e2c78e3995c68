/*
 * Keeps Sum in step with the selection: the select, deselect and destroy hooks let CardZone change
 * its lists first and recount afterwards. The player, table and enemy zones build on this and
 * differ in how an added card is turned and whether its button works. ConfirmMatch then holds a
 * zone's sum against the table's.
 */
#include "battle/zones/number_card_zone.h"

#include "engine/ui/ui.h"

namespace ember {

namespace {
void SetButtonEnabled(NumberCard& card, bool on) {
  if (auto* b = card.GetComponent<eng::Button>()) b->SetEnabled(on);
}
}  // namespace

// ---- NumberCardZone

void NumberCardZone::AddCardInternal(NumberCard* card) {
  CardZone::AddCardInternal(card);
  card->Zone = this;
}

void NumberCardZone::SelectCardInternal(NumberCard* card) {
  CardZone::SelectCardInternal(card);
  SetSum();
}

void NumberCardZone::DeselectCardInternal(NumberCard* card) {
  CardZone::DeselectCardInternal(card);
  SetSum();
}

void NumberCardZone::DestroyCardInternal(NumberCard* card) {
  CardZone::DestroyCardInternal(card);
  SetSum();
}

void NumberCardZone::SetSum() {
  // Recounted from zero rather than adjusted, so the result does not depend on what a card was
  // worth when it was picked: a 3 and a 4 give 7.
  Sum = 0;
  for (NumberCard* c : SelectedList()) Sum += c->CardValue();
}

bool NumberCardZone::ConfirmMatch(const TableZone& table) const {
  return !SelectedList().empty() && Sum == table.Sum && Sum != 0;
}

// ---- PlayerZone

void PlayerZone::Start() {
  NumberCardZone::Start();
  SetStateNormal();
}

void PlayerZone::AddCardInternal(NumberCard* card) {
  NumberCardZone::AddCardInternal(card);
  card->FlipFaceUp();
  SetButtonEnabled(*card, true);
}

void PlayerZone::SelectCard(NumberCard* card) {
  if (!card) return;
  if (CurState == STATE::Normal) {
    // Clearing first lets a new pick replace the old one; the mulligan branch below adds to the
    // selection instead.
    DeselectAll();
    SelectCardInternal(card);
  } else if (int(Selected.size()) < maxMulliganCount) {
    SelectCardInternal(card);
  }
}

void PlayerZone::SetStateNormal() {
  // Dropped before the state changes, so several mulligan picks do not carry over into the
  // single-card state.
  DeselectAll();
  CurState = STATE::Normal;
  if (eng::GameObject* b = mulliganProceedButton.get()) b->SetActive(false);
}

void PlayerZone::SetStateMull() {
  DeselectAll();
  CurState = STATE::Mulligan;
  if (eng::GameObject* b = mulliganProceedButton.get()) b->SetActive(true);
}

// ---- TableZone

void TableZone::AddCardInternal(NumberCard* card) {
  NumberCardZone::AddCardInternal(card);
  card->FlipFaceUp();
  SetButtonEnabled(*card, true);
}

bool TableZone::AllSelected() const { return Cards.size() == Selected.size(); }

// ---- EnemyZone

void EnemyZone::AddCardInternal(NumberCard* card) {
  NumberCardZone::AddCardInternal(card);
  SetButtonEnabled(*card, false);
}

}  // namespace ember

