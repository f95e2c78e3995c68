#pragma once
// The values of a zone's cards, in the zone's order.
#include <vector>

#include "battle/cards/number_card.h"
#include "battle/zones/number_card_zone.h"

namespace ember::test {

inline std::vector<int> Values(const NumberCardZone& zone) {
  std::vector<int> v;
  for (NumberCard* c : zone.CardList()) v.push_back(c->CardValue());
  return v;
}

}  // namespace ember::test
