/*
 * Fills the map screen's region texts, health bar and mana orbs once, when each component starts.
 * The values come from the saved planet and the player's record. Nothing here refreshes them, so a
 * later change shows only after another Start.
 */
#include "map/map_ui.h"

#include <array>

#include "battle/characters/mana_orbs_manager.h"
#include "battle/record/player_info.h"
#include "core/saved_values.h"
#include "map/map_manager.h"

namespace ember {

bool MapUIText::TextsFor(int p, std::string& region, std::string& distance) {
  static const std::array<const char*, kPlanetCount> kRegions = {
      "PLUTO", "NEPTUNE", "URANUS", "SATURN", "JUPITER", "MARS", "EARTH", "VENUS", "MERCURY", "SUN"};
  if (p < 0 || p > kMaxPlanet) return false;
  region = std::string(kRegions[size_t(p)]) + " REGION";
  const int n = kMaxPlanet - p;  // the Sun is the last planet
  // "th" covers the rest because n is at most 9, so 11th to 13th never arise. For the Sun n is 0
  // and the suffix goes unused.
  const char* suffix = n == 3 ? "rd" : n == 2 ? "nd" : n == 1 ? "st" : "th";
  distance = p == kMaxPlanet ? "Terminus" : std::to_string(n) + suffix + " before The Sun";
  return true;
}

void MapUIText::Start() {
  std::string region, distance;
  if (!TextsFor(SavedPlanet(), region, distance)) return;
  if (eng::Text* t = RegionText.get()) t->text = region;
  if (eng::Text* t = DistanceToSun.get()) t->text = distance;
}

std::string SetPlayerInfoMap::HealthText(int current, int total) {
  return std::to_string(current) + " / " + std::to_string(total);
}

void SetPlayerInfoMap::Start() {
  PlayerInfo* record = PlayerInfo::Instance();
  if (!record) return;
  // Must precede the reads below, which take the record's fields directly.
  record->EnsureLoaded();
  if (eng::Text* t = healthText.get()) t->text = HealthText(record->currentHealth, record->totalHealth);
  // Cast before dividing: 16 of 30 fills about 0.53, where whole numbers would give 0. A total of
  // 0 shows an empty bar.
  if (eng::UIImage* bar = healthBar.get())
    bar->fillAmount = record->totalHealth > 0 ? float(record->currentHealth) / float(record->totalHealth) : 0.0f;
  if (ManaOrbsManager* orbs = manaOrbBar.get()) orbs->Initialize(record->totalMana, float(record->currentMana));
}

void StatBoxDisable::OnClick() {
  if (eng::GameObject* box = StatBox.get()) box->SetActive(false);
}

}  // namespace ember
