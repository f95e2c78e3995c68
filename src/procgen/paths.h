#pragma once
// Where the generated art and sound are registered, so scenes and templates
// can name them without repeating strings. Everything here is registered by
// RegisterArt / RegisterSounds (procgen.h) except what is marked lazy. The
// paths other libraries load too are defined in core/art_paths.h.
#include <array>
#include <string>
#include <vector>

#include "battle/skills/skill_ids.h"
#include "core/art_paths.h"
#include "core/saved_values.h"

namespace ember::procgen {

using ember::kPlanetCount;  // 0 Pluto .. 8 Mercury, 9 the Sun

// "Pluto", "Neptune", ..., "Mercury", "Sun"; empty outside 0..9.
const std::string& PlanetName(int planet);
// The planet's colour (red, green, blue in 0..1), the one the combat comet uses.
std::array<float, 3> PlanetColour(int planet);

// --- Cards -----------------------------------------------------------------
// Pixel size of every card picture (faces, backs, skill art): the card's
// on-screen size in the 1125 x 2436 reference layout, width / height = 0.688.
constexpr int kCardWidth = 256;
constexpr int kCardHeight = 372;
// The ten number faces as a set: element i is the face of value i + 1.
using art::kNumberCardSprites;
using art::kCardBack;
using art::kSkillCardBack;
// White glow meant to be tinted by the image colour (gold for a void-out).
// The picture is kCardGlowScale times the card on each axis, card centred.
using art::kCardGlow;
constexpr float kCardGlowScale = 1.25f;
// Skill card art leaves a mana gem at the top-left for the cost text: its
// centre and radius as fractions of the card's width (x, r) and height (y).
constexpr float kSkillManaGemX = 0.17f, kSkillManaGemY = 0.115f, kSkillManaGemR = 0.12f;

// --- Skills ------------------------------------------------------------------
inline const std::string kShieldSkillId = skill_ids::kShield;
// Every skill id the game hands out itself (skill_ids::kAll), the ones drawn.
const std::vector<std::string>& SkillIds();
// The artwork of a skill, registered as a sprite under the skill's own path
// "Skills/" + id (the skill asset itself is registered there as an asset).
std::string SkillArtPath(const std::string& skillId);

// --- Enemies -----------------------------------------------------------------
// Portrait art: "PortraitArt/<planet name>/<index>". Lazy: EnsurePortraits.
std::string PortraitArtPath(int planet, int index);
using art::kPlayerPortrait;
constexpr int kRosterSize = 14;

struct RosterEntry {
  std::string name;      // shown in battle and on the map's stat box
  std::string portrait;  // sprite path of the portrait art
  bool boss = false;
};
// Enemies of a planet (0..9), kRosterSize of them, the boss last; empty
// outside 0..9. On Pluto entry 0 is the tutorial battle's opponent. Names
// from data/roster.json (roster.h).
const std::vector<RosterEntry>& Roster(int planet);

// --- Map and space -------------------------------------------------------------
inline const std::string kPlanetFolder = "Planets";        // + "/" + PlanetName(p), the Sun included
using art::kMoonSprites;  // a set of moon pictures
inline const std::string kShrineFolder = "Shrines";        // + "/" + ShrineName(p)
inline const std::string kMapBackgroundFolder = "MapBackgrounds";  // + "/" + PlanetName(p); lazy: EnsureBackground
// The shrine of each planet; also its display name ("Welcome to the " + name).
const std::string& ShrineName(int planet);
std::string PlanetPath(int planet);
std::string ShrinePath(int planet);
std::string MapBackgroundPath(int planet);
inline const std::string kMapComet = "Map/Comet";           // the comet node's picture
inline const std::string kMapPlayerIcon = "Map/PlayerIcon";  // the player's ship on the map
inline const std::string kMapPointer = "Map/Pointer";        // the overview's planet pointer
inline const std::string kMapOrbit = "Map/Orbit";            // a ring outline, squashed by the layout
inline const std::string kMapNodeGlow = "Map/NodeGlow";      // halo behind an available node
inline const std::string kMapBossHalo = "Map/BossHalo";
inline const std::string kSkyStars = "Sky/Stars";            // transparent star layer over any backdrop
inline const std::string kSkyDeep = "Sky/Deep";              // the dark sky behind the title and overview

// --- Combat backgrounds (lazy: EnsureBackground) -----------------------------------
using art::kCombatBackgrounds;  // the layers: art::kCombatBackgroundLayers
// "CombatBackgrounds/<Name>/bg_<name in lower case><suffix>".
std::string CombatBackgroundPath(int planet, int layer);
inline const std::string kCombatComet = "FX/Comet";  // white, tinted by the planet colour

// --- Title screen --------------------------------------------------------------
inline const std::string kTitleFront = "Title/Front";
inline const std::string kTitleMid = "Title/Mid";
inline const std::string kTitleBack = "Title/Back";
inline const std::string kTitleConst1 = "Title/Const1";
inline const std::string kTitleConst2 = "Title/Const2";
inline const std::string kLogo = "UI/Logo";
inline const std::string kNebula = "FX/Nebula";  // the nebula that drifts across now and then

// --- Battle pieces ---------------------------------------------------------------
using art::kManaOrb;  // full orb (the fill image)
inline const std::string kManaOrbEmpty = "UI/ManaOrbEmpty";  // the socket behind it
using art::kAttackBallBlue;
using art::kAttackBallRed;
// The attack counters' coins beside the portraits (art_effects2.cpp).
inline const std::string kAttackBadgeBlue = "UI/AttackBadgeBlue";
inline const std::string kAttackBadgeRed = "UI/AttackBadgeRed";
// A faint white haze that a comet battle tints with the planet's colour.
inline const std::string kCometHaze = "FX/CometHaze";
inline const std::string kVoidOutLeft = "FX/VoidOutLeft";    // banner half sliding in from the left ("VOID")
inline const std::string kVoidOutRight = "FX/VoidOutRight";  // from the right ("OUT!")
inline const std::string kVoidOutCentre = "FX/VoidOutCentre";
// Particle textures, white so a particle system can colour them.
inline const std::string kParticleSpark = "FX/Spark";
using art::kParticleGlow;
inline const std::string kParticleStar = "FX/Star";
inline const std::string kParticleRing = "FX/Ring";
inline const std::string kParticleSmoke = "FX/Smoke";
inline const std::string kParticleEmber = "FX/Ember";

// --- Interface ---------------------------------------------------------------------
// Nine-sliced pictures carry their borders in the sprite.
using art::kButton;  // gold-rimmed pill, nine-sliced
using art::kButtonBlue;  // secondary, nine-sliced
inline const std::string kButtonRound = "UI/ButtonRound";  // round icon button
using art::kPanel;  // dark glass panel, nine-sliced
inline const std::string kPanelHeader = "UI/PanelHeader";  // panel with a lit title band, nine-sliced
inline const std::string kStatBox = "UI/StatBox";          // the map's enemy box, nine-sliced
using art::kBarFrame;  // nine-sliced
using art::kBarFillHealth;
using art::kBarFillExp;
using art::kPortraitFrame;  // ring around a portrait, hollow centre
using art::kSwitchToSkills;
using art::kSwitchToCards;
using art::kIconArrow;  // the "before -> after" arrow of the level-up texts
inline const std::string kIconHeart = "UI/IconHeart";
inline const std::string kIconSword = "UI/IconSword";
inline const std::string kIconShield = "UI/IconShield";
inline const std::string kIconMana = "UI/IconMana";
inline const std::string kIconSettings = "UI/IconSettings";
inline const std::string kIconClose = "UI/IconClose";
inline const std::string kIconStar = "UI/IconStar";
inline const std::string kIconTipJar = "UI/IconTipJar";
using art::kWhite;  // a plain white square for tinted fills and overlays
inline const std::string kVignette = "UI/Vignette";  // dark edges over a scene

}  // namespace ember::procgen
