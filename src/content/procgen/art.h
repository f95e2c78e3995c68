#pragma once
// Builders shared by the art files. Each Register* adds its pictures to the
// resources; the helpers draw recurring elements in one consistent style.
#include <string>

#include "content/procgen/font.h"
#include "content/procgen/paths.h"
#include "content/procgen/raster.h"
#include "engine/resources.h"

namespace ember::procgen::detail {

void RegisterCards(eng::Resources& res);
void RegisterSkillArt(eng::Resources& res);
void RegisterSpace(eng::Resources& res);
void RegisterTitle(eng::Resources& res);
void RegisterInterface(eng::Resources& res);
void RegisterEffects(eng::Resources& res);
void BuildBackground(int planet, eng::Resources& res);
void BuildPortraits(int planet, eng::Resources& res);
void RegisterPilot(eng::Resources& res);

// The palette of the whole game: a deep blue-violet night with ember gold.
namespace pal {
constexpr RGBA kNight = Hex(0x070a18);
constexpr RGBA kNightBlue = Hex(0x111a3a);
constexpr RGBA kInk = Hex(0x04060e);
constexpr RGBA kGold = Hex(0xf2c063);
constexpr RGBA kGoldDeep = Hex(0xa8702a);
constexpr RGBA kGoldPale = Hex(0xfff0c4);
constexpr RGBA kEmber = Hex(0xff8a3d);
constexpr RGBA kMana = Hex(0x46b8ff);
constexpr RGBA kManaDeep = Hex(0x1a4fb0);
constexpr RGBA kHealth = Hex(0xff4d5e);
constexpr RGBA kHeal = Hex(0x5cf08c);
constexpr RGBA kWhite = RGBA(1, 1, 1, 1);
}  // namespace pal

RGBA PlanetRgb(int planet);

// A card-shaped picture's frame: dark rim, metallic border in `accent`,
// inner panel filled by `fill`, returned through the panel rectangle.
struct CardPanel {
  float x, y, w, h, r;
};
CardPanel DrawCardFrame(Canvas& c, RGBA accent, RGBA accentDeep, const Paint& fill);
// Soft nebula clouds over the box in the given colours (Over blend).
void DrawNebula(Canvas& c, float x, float y, float w, float h, RGBA a, RGBA b, uint32_t seed, float density,
                float scale);
// A rounded rectangle rotated by `angle` radians about its centre.
void RotatedRoundRect(Canvas& c, Vec2 centre, float w, float h, float r, float angle, const Paint& p,
                      Blend m = Blend::Over);
// A small card silhouette (for icons).
void MiniCard(Canvas& c, Vec2 centre, float h, float angle, RGBA face, RGBA rim);
// A shaded sphere: lit from the upper left, with an atmosphere rim.
void ShadedSphere(Canvas& c, Vec2 centre, float r, RGBA base, RGBA atmosphere, float detail, uint32_t seed);
// Heart shape centred at `c`, `size` across.
std::vector<Vec2> HeartShape(Vec2 c, float size);
std::vector<Vec2> StarShape(Vec2 c, float outer, float inner, int points, float angle = 0);
std::vector<Vec2> ShieldShape(Vec2 c, float w, float h);

}  // namespace ember::procgen::detail
