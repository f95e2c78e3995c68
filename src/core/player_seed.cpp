#include "core/player_seed.h"

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"

namespace ember {

int32_t PlayerSeed() {
  constexpr const char* kKey = "PlayerSeed";
  if (eng::Prefs::HasKey(kKey)) {
    // A value that is no whole number reads as 0, which is out of range too.
    const int v = eng::Prefs::GetInt(kKey, 0);
    if (v >= kPlayerSeedMin && v <= kPlayerSeedMax) return v;
    eng::Log::Error("The preference \"PlayerSeed\" is not a whole number from 1 to 999; drawing a new one");
  }
  // Its own draw, so taking it does not move the shared generator.
  const uint32_t draw = uint32_t(eng::SeededTicks()) * 2654435761u;
  const int32_t seed = kPlayerSeedMin + int32_t((draw >> 8) % uint32_t(kPlayerSeedMax - kPlayerSeedMin + 1));
  eng::Prefs::SetInt(kKey, seed);
  return seed;
}

}  // namespace ember
