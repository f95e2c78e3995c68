#pragma once
// Builders shared by the art files. Each Register* adds its pictures to the
// resources; the helpers draw recurring elements in one consistent style.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "procgen/font.h"
#include "procgen/paths.h"
#include "procgen/raster.h"
#include "engine/resources.h"

namespace ember::procgen::detail {

// What a builder makes, collected so that builders can run side by side and
// their results reach the resources in a fixed order on one thread.
class Sink {
 public:
  void AddSprite(const std::string& path, eng::SpritePtr s) { sprites_.emplace_back(path, std::move(s)); }
  void AddSprites(const std::string& path, std::vector<eng::SpritePtr> s) { sets_.emplace_back(path, std::move(s)); }
  void AddClip(const std::string& name, eng::AudioClipPtr c) { clips_.emplace_back(name, std::move(c)); }
  void ApplyTo(eng::Resources& res);
  // Moves everything `other` holds to the end of this sink.
  void Take(Sink& other);
  const std::vector<std::pair<std::string, eng::SpritePtr>>& sprites() const { return sprites_; }
  const std::vector<std::pair<std::string, std::vector<eng::SpritePtr>>>& sets() const { return sets_; }

 private:
  std::vector<std::pair<std::string, eng::SpritePtr>> sprites_;
  std::vector<std::pair<std::string, std::vector<eng::SpritePtr>>> sets_;
  std::vector<std::pair<std::string, eng::AudioClipPtr>> clips_;
};

// Runs every job, on up to `threads` threads (0: up to two), and hands
// their results to `res` in job order.
void RunJobs(const std::vector<std::function<void(Sink&)>>& jobs, eng::Resources& res, int threads);
// Registers `build` to run on the first lookup of a path under one of `prefixes`.
void RegisterLazy(eng::Resources& res, std::vector<std::string> prefixes, void (*build)(Sink&));

void RegisterCards(Sink& res);
// Skill art in `parts` shares; this call makes share `part`.
void RegisterSkillArt(Sink& res, int part = 0, int parts = 1);
void RegisterPlanets(Sink& res);
void RegisterSpace(Sink& res);
void RegisterTitle(Sink& res);
void RegisterInterface(Sink& res);
void RegisterEffects(Sink& res);
void BuildBackground(int planet, Sink& res);
void BuildPortraits(int planet, Sink& res);
void RegisterPilot(Sink& res);
void RegisterBattleScreen(Sink& res);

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
// A transparent starfield, `count` stars tinted by `tint`.
eng::Image StarImage(int w, int h, uint64_t seed, int count, RGBA tint = {1, 1, 1, 1});
// Heart shape centred at `c`, `size` across.
std::vector<Vec2> HeartShape(Vec2 c, float size);
std::vector<Vec2> StarShape(Vec2 c, float outer, float inner, int points, float angle = 0);
std::vector<Vec2> ShieldShape(Vec2 c, float w, float h);

}  // namespace ember::procgen::detail
