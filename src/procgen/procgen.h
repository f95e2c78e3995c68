#pragma once
// The game's generated art and sound. The repository carries no pictures or
// recordings: everything the scenes show or play is drawn and synthesised
// here, deterministically, and registered under the paths of paths.h.
//
// What is made when:
//  - RegisterArt: cards (faces, backs, glow), skill art, space pictures
//    (moons, comet, shrines, sky), battle pieces (orbs, balls, banners,
//    particles), interface pictures and the player's portrait; the planets
//    and the title layers are made on their first lookup (RegisterLazy).
//  - EnsureBackground(planet): lazy, per planet, the eight combat background
//    layers and the map backdrop. Call it before building a scene (or
//    refreshing a backdrop) that shows that planet; repeated calls are free.
//  - EnsurePortraits(planet): lazy, per planet, the enemy portraits.
//  - RegisterSounds: every music loop and sound effect, each registered at
//    once and made (or read from the cache folder) when it first plays.
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/resources.h"

namespace ember::procgen {

// `threads`: how many threads may share the work (0: up to two; 1: only
// the calling thread). Results are the same either way and are added to
// `res` on the calling thread.
void RegisterArt(eng::Resources& res, int threads = 0);
void RegisterSounds(eng::Resources& res, int threads = 0);

// Both do nothing for a planet outside 0..9 or one already registered.
void EnsureBackground(int planet, eng::Resources& res = eng::Resources::Get());
void EnsurePortraits(int planet, eng::Resources& res = eng::Resources::Get());
// Everything, lazy parts included (tools and tests).
void RegisterEverything(eng::Resources& res, int threads = 0);

// Music tracks (looping) and sound effects (one shot), by the names the game
// plays them under; a few extra effects the interface may use are included.
const std::vector<std::string>& MusicNames();
const std::vector<std::string>& SoundNames();
// Synthesises one clip; null for an unknown name. RegisterSounds registers
// every name of the two lists.
eng::AudioClipPtr MakeClip(const std::string& name);

}  // namespace ember::procgen
