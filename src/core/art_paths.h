#pragma once
// Resource paths of the art that more than one library loads: the battle's
// pieces, the shared interface pictures and the folders of the backdrops.
// The content registers the pictures under these paths (procgen/paths.h
// lists the rest, which only the content names).
#include <array>
#include <string>

namespace ember::art {

// Cards. The ten number faces as a set: element i is the face of value i + 1.
inline const std::string kNumberCardSprites = "NumberCardSprites";
inline const std::string kCardBack = "Cards/CardBack";
inline const std::string kSkillCardBack = "Cards/SkillCardBack";
inline const std::string kCardGlow = "Cards/CardGlow";  // white, tinted by the image colour
// A skill's asset and its artwork are registered under kSkillsFolder + id.
inline const std::string kSkillsFolder = "Skills/";
// An enemy's portrait template is registered under kPortraitsFolder + its name.
inline const std::string kPortraitsFolder = "Portraits/";
inline const std::string kPlayerPortrait = "PortraitArt/Player";

// Battle pieces.
inline const std::string kManaOrb = "UI/ManaOrb";
inline const std::string kAttackBallBlue = "FX/AttackBallBlue";
inline const std::string kAttackBallRed = "FX/AttackBallRed";
inline const std::string kParticleGlow = "FX/Glow";  // white, for a particle system to colour

// Interface; the nine-sliced pictures carry their borders in the sprite.
inline const std::string kButton = "UI/Button";          // nine-sliced
inline const std::string kButtonBlue = "UI/ButtonBlue";  // nine-sliced
inline const std::string kPanel = "UI/Panel";            // nine-sliced
inline const std::string kBarFrame = "UI/BarFrame";      // nine-sliced
inline const std::string kBarFillHealth = "UI/BarFillHealth";
inline const std::string kBarFillExp = "UI/BarFillExp";
inline const std::string kPortraitFrame = "UI/PortraitFrame";
inline const std::string kSwitchToSkills = "UI/SwitchToSkills";
inline const std::string kSwitchToCards = "UI/SwitchToCards";
inline const std::string kIconArrow = "UI/IconArrow";
inline const std::string kWhite = "UI/White";  // a plain white square for tinted fills and overlays

// Backdrops.
inline const std::string kMoonSprites = "MoonSprites";  // a set of moon pictures for the map's nodes
inline const std::string kCombatBackgrounds = "CombatBackgrounds";
// The suffixes of a combat backdrop's eight layers, in the order it loads them.
inline const std::array<std::string, 8> kCombatBackgroundLayers = {
    "_gradient", "_stars", "_const1", "_const2",
    "_clouds_front_top", "_clouds_front_bottom", "_clouds_back_top", "_clouds_back_bottom"};
// "CombatBackgrounds/<Name>/bg_<name in lower case><suffix>" for a layer of
// the planet named `planetName`; empty for no name or no such layer.
std::string CombatBackgroundPath(const std::string& planetName, int layer);

}  // namespace ember::art
