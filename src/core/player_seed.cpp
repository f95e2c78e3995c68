#include "core/player_seed.h"

#include "core/game_names.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"

namespace ember {

int32_t PlayerSeed() {
  if (eng::Prefs::HasKey(keys::kPlayerSeed)) {
    // A value that is no whole number reads as 0, which is out of range too.
    const int v = eng::Prefs::GetInt(keys::kPlayerSeed, 0);
    if (v >= kPlayerSeedMin && v <= kPlayerSeedMax) return v;
    eng::Log::Error("The preference \"PlayerSeed\" is not a whole number from 1 to 999; drawing a new one");
  }
  const int32_t seed = eng::Random::Range(kPlayerSeedMin, kPlayerSeedMax + 1);
  eng::Prefs::SetInt(keys::kPlayerSeed, seed);
  eng::Prefs::Save();
  return seed;
}

}  // namespace ember
