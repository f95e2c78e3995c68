#pragma once
// Zones of number cards: the player's hand, the enemy's hand and the table.
// Each keeps the sum of its selected cards' values, which the match rule
// compares.
#include "battle/cards/number_card.h"
#include "battle/zones/card_zone.h"
#include "engine/ref.h"

namespace ember {

class TableZone;

class NumberCardZone : public CardZone<NumberCard> {
 public:
  // Sum of CardValue over Selected.
  int Sum = 0;

  void AddCardInternal(NumberCard* card) override;
  void SelectCardInternal(NumberCard* card) override;
  void DeselectCardInternal(NumberCard* card) override;
  void DestroyCardInternal(NumberCard* card) override;

  void SetSum();
  // Something is selected here and its sum, not 0, equals the table's.
  bool ConfirmMatch(const TableZone& table) const;

  std::string TypeName() const override { return "NumberCardZone"; }
};

class PlayerZone : public NumberCardZone {
 public:
  enum class STATE { Normal = 0, Mulligan = 1 };
  STATE CurState = STATE::Normal;

  void Start() override;
  void AddCardInternal(NumberCard* card) override;
  // Normal: the card becomes the only selected one. Mulligan: selected while
  // fewer than maxMulliganCount are.
  void SelectCard(NumberCard* card) override;

  void SetStateNormal();
  void SetStateMull();

  // Shown only in the mulligan state; set by the scene.
  void SetMulliganProceedButton(eng::GameObject* button) { mulliganProceedButton = button; }
  eng::GameObject* MulliganProceedButton() const { return mulliganProceedButton.get(); }

  std::string TypeName() const override { return "PlayerZone"; }

 private:
  int maxMulliganCount = 3;
  eng::Ref<eng::GameObject> mulliganProceedButton;
};

class TableZone : public NumberCardZone {
 public:
  void AddCardInternal(NumberCard* card) override;
  // Every card on the table is selected (true for an empty table).
  bool AllSelected() const;

  std::string TypeName() const override { return "TableZone"; }
};

class EnemyZone : public NumberCardZone {
 public:
  // Cards stay face down and cannot be tapped.
  void AddCardInternal(NumberCard* card) override;

  std::string TypeName() const override { return "EnemyZone"; }
};

}  // namespace ember
