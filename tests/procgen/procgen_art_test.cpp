// The generated art: every path the game loads is there and drawn, the
// card faces are the ten distinct values in order, lazy parts appear when
// asked for, and generation is repeatable and leaves the game's random
// generator alone.
#include <gtest/gtest.h>

#include <set>

#include "procgen/font.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"
#include "procgen/raster.h"
#include "engine/random.h"

namespace ember::procgen {
namespace {

// Art is costly enough to make once for the whole suite.
class ProcgenArt : public ::testing::Test {
 protected:
  // GoogleTest runs this once, before the suite's first test, so the tests on this fixture read
  // one shared set. Tests that add art or count sprites build a Resources of their own instead,
  // which keeps the shared set the same whatever order the tests run in.
  static void SetUpTestSuite() {
    res_ = new eng::Resources();
    RegisterArt(*res_);
  }
  static void TearDownTestSuite() {
    delete res_;
    res_ = nullptr;
  }
  static eng::Resources& res() { return *res_; }
  static eng::Resources* res_;
};
eng::Resources* ProcgenArt::res_ = nullptr;

// Pixels are packed as RGBA with alpha in the lowest byte. Alpha of 8 or less out of 255 does not
// count, so a picture holding nothing but a faint haze is still reported as blank.
int OpaquePixels(const eng::Image& img) {
  int n = 0;
  for (uint32_t p : img.pixels) n += (p & 0xff) > 8;
  return n;
}

::testing::AssertionResult Drawn(const eng::Resources& res, const std::string& path) {
  // The checks run from the outside in: the sprite and its image must exist before the size is
  // read. Returning an AssertionResult instead of asserting here lets the caller's EXPECT_TRUE
  // print which path failed and why.
  auto s = res.LoadSprite(path);
  if (!s || !s->image) return ::testing::AssertionFailure() << path << " is not registered";
  const eng::Image& img = *s->image;
  if (img.width <= 0 || img.height <= 0 || img.pixels.size() != size_t(img.width) * size_t(img.height))
    return ::testing::AssertionFailure() << path << " has a malformed picture";
  if (OpaquePixels(img) == 0) return ::testing::AssertionFailure() << path << " is blank";
  // Borders 0 and 2 share the width, 1 and 3 the height. Two side borders of 20 need a picture at
  // least 40 wide; anything narrower would make the nine-slice corners overlap.
  if (s->border[0] + s->border[2] > float(img.width) || s->border[1] + s->border[3] > float(img.height))
    return ::testing::AssertionFailure() << path << " has nine-slice borders larger than the picture";
  return ::testing::AssertionSuccess();
}

TEST_F(ProcgenArt, EveryEagerPathIsRegisteredAndDrawn) {
  std::vector<std::string> paths = {
      kCardBack, kSkillCardBack, kCardGlow, kMapComet, kMapPlayerIcon, kMapPointer, kMapOrbit, kMapNodeGlow,
      kMapBossHalo, kSkyStars, kSkyDeep, kCombatComet, kTitleFront, kTitleMid, kTitleBack, kTitleConst1,
      kTitleConst2, kLogo, kNebula, kManaOrb, kManaOrbEmpty, kAttackBallBlue, kAttackBallRed, kVoidOutLeft,
      kVoidOutRight, kVoidOutCentre, kParticleSpark, kParticleGlow, kParticleStar, kParticleRing, kParticleSmoke,
      kParticleEmber, kButton, kButtonBlue, kButtonRound, kPanel, kPanelHeader, kStatBox, kBarFrame,
      kBarFillHealth, kBarFillExp, kPortraitFrame, kSwitchToSkills, kSwitchToCards, kIconArrow, kIconHeart,
      kIconSword, kIconShield, kIconMana, kIconSettings, kIconClose, kIconStar, kIconTipJar, kWhite, kVignette,
      kPlayerPortrait};
  // Skill, planet and shrine paths come from the same helpers and ids the generator exposes, so a
  // new skill id is covered without touching the list above.
  for (const auto& id : SkillIds()) paths.push_back(SkillArtPath(id));
  for (int p = 0; p < kPlanetCount; ++p) {
    paths.push_back(PlanetPath(p));
    paths.push_back(ShrinePath(p));
  }
  for (const auto& p : paths) EXPECT_TRUE(Drawn(res(), p));
  // Moons are looked up as a group, not by single paths, so the test asks for a minimum number and
  // for visible pixels in each one returned.
  auto moons = res().LoadAllSprites(kMoonSprites);
  EXPECT_GE(moons.size(), 4u);
  for (const auto& m : moons) EXPECT_GT(OpaquePixels(*m->image), 0);
}

TEST_F(ProcgenArt, SkillArtCoversEveryGrantedSkillAndTheShield) {
  // The ids the skill tables grant, plus the shield skill.
  const char* granted[] = {"Modifiers/Plus1_Modifier", "Modifiers/Minus2_Modifier", "Modifiers/Plus1Or2_Modifier",
                           "Modifiers/Minus1_Modifier", "Modifiers/Plus2_Modifier", "Modifiers/Minus1Or2_Modifier",
                           "ClassCards/ChaosSkill", "ClassCards/HandTableSwap_SwapSkill", "ClassCards/HealthSapSkill",
                           "Modifiers/Plus3_Modifier", "ClassCards/TransferSkill", "ClassCards/SplitSkill",
                           "ClassCards/HealthDrainSkill", "Modifiers/Minus3_Modifier", "ClassCards/DeleteSkill"};
  // The path is spelled out here and not built with SkillArtPath, so the test also fails if the
  // "Skills/" prefix or the spelling of an id changes.
  for (const char* id : granted) EXPECT_TRUE(Drawn(res(), "Skills/" + std::string(id))) << id;
  EXPECT_TRUE(Drawn(res(), SkillArtPath(kShieldSkillId)));
  std::set<std::vector<uint32_t>> distinct;
  // The set holds whole pixel arrays, so two identical pictures collapse into one entry and leave
  // the set smaller than the list of ids.
  for (const auto& id : SkillIds()) distinct.insert(res().LoadSprite(SkillArtPath(id))->image->pixels);
  EXPECT_EQ(distinct.size(), SkillIds().size()) << "two skills share a picture";
}

TEST_F(ProcgenArt, NumberFacesAreTenDistinctCardsInValueOrder) {
  auto faces = res().LoadAllSprites(kNumberCardSprites);
  // This has to stop the test on failure: the order and distinctness checks below mean nothing
  // with another number of faces.
  ASSERT_EQ(faces.size(), 10u);
  std::set<std::vector<uint32_t>> distinct;
  for (size_t i = 0; i < faces.size(); ++i) {
    ASSERT_TRUE(faces[i] && faces[i]->image);
    EXPECT_EQ(faces[i]->width(), kCardWidth);
    EXPECT_EQ(faces[i]->height(), kCardHeight);
    // Element i is the face of value i + 1.
    EXPECT_EQ(faces[i]->name, "Face" + std::to_string(i + 1));
    distinct.insert(faces[i]->image->pixels);
  }
  EXPECT_EQ(distinct.size(), 10u);
  // Width over height must stay within 0.003 of this ratio. The tolerance is there because both
  // sides are whole pixels and can't hit the ratio exactly.
  EXPECT_NEAR(float(kCardWidth) / float(kCardHeight), 0.6882419586181641f, 0.003f);
  // Backs and skill art share the card's size so a flip never changes shape.
  EXPECT_EQ(res().LoadSprite(kCardBack)->width(), kCardWidth);
  EXPECT_EQ(res().LoadSprite(SkillArtPath(kShieldSkillId))->height(), kCardHeight);
  // The glow is wider than the card by kCardGlowScale. The expected width is rounded to the
  // nearest pixel, so a generator that cut the fraction off could come out one pixel short here.
  EXPECT_EQ(res().LoadSprite(kCardGlow)->width(), int(std::lround(kCardWidth * kCardGlowScale)));
}

TEST_F(ProcgenArt, TheNumberIsPaintedOnTheFace) {
  // The number is white: a face has a solid white core that its corners lack.
  auto face = res().LoadAllSprites(kNumberCardSprites)[0];
  const eng::Image& img = *face->image;
  // Counts near-white pixels in a rectangle whose right and bottom edges are left out. Red, green
  // and blue must each exceed 225; alpha is not looked at.
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint32_t p = img.at(x, y);
        n += (p >> 24) > 225 && ((p >> 16) & 0xff) > 225 && ((p >> 8) & 0xff) > 225;
      }
    return n;
  };
  // The middle rectangle is 56 by 130, or 7280 pixels, and more than 500 must be white, which even
  // a thin "1" has to reach. The band near the bottom has 3900 pixels and may hold fewer than 40,
  // so a face that is pale all over fails.
  EXPECT_GT(whiteIn(100, 110, 156, 240), 500);
  EXPECT_LT(whiteIn(60, 300, 190, 330), 40);
}

TEST_F(ProcgenArt, BackgroundsAreMadePerPlanetOnRequest) {
  // A fresh, empty Resources hides the fixture's res() here. The shared set would not do, because
  // the test needs to see the state before the first background is made.
  eng::Resources res;
  EXPECT_FALSE(res.HasSprite(CombatBackgroundPath(6, 0)));
  EnsureBackground(6, res);
  for (int layer = 0; layer < 8; ++layer) EXPECT_TRUE(Drawn(res, CombatBackgroundPath(6, layer))) << layer;
  EXPECT_TRUE(Drawn(res, MapBackgroundPath(6)));
  EXPECT_FALSE(res.HasSprite(CombatBackgroundPath(5, 0))) << "only the planet asked for";
  // A second call keeps what is there.
  auto first = res.LoadSprite(CombatBackgroundPath(6, 3));
  EnsureBackground(6, res);
  // This compares the sprite pointers, not the pixels: a second call that redrew an identical
  // picture would still fail.
  EXPECT_EQ(res.LoadSprite(CombatBackgroundPath(6, 3)), first);
  // Outside 0..9 nothing happens.
  size_t before = res.SpriteCount();
  EnsureBackground(-1, res);
  EnsureBackground(10, res);
  // An unchanged count shows that neither planet number, one below the range and one above it,
  // registered a sprite under whatever path.
  EXPECT_EQ(res.SpriteCount(), before);
}

TEST(ProcgenPaths, CombatBackgroundPathsFollowThePlanetNames) {
  struct Case {
    int planet, layer;
    const char* path;
  } cases[] = {
      {6, 0, "CombatBackgrounds/Earth/bg_earth_gradient"},
      {6, 7, "CombatBackgrounds/Earth/bg_earth_clouds_back_bottom"},
      {9, 1, "CombatBackgrounds/Sun/bg_sun_stars"},
      {0, 2, "CombatBackgrounds/Pluto/bg_pluto_const1"},
      {8, 4, "CombatBackgrounds/Mercury/bg_mercury_clouds_front_top"},
  };
  for (const auto& c : cases) EXPECT_EQ(CombatBackgroundPath(c.planet, c.layer), c.path);
  // Planet 10 and layer 8 are the first values past the end, since planets run 0 to 9 and layers 0
  // to 7. An empty string is the answer for both, as it is for a planet below 0.
  EXPECT_EQ(CombatBackgroundPath(10, 0), "");
  EXPECT_EQ(CombatBackgroundPath(3, 8), "");
  EXPECT_EQ(PlanetName(-1), "");
  auto sun = PlanetColour(9);
  EXPECT_FLOAT_EQ(sun[0], 0.89f);
  EXPECT_FLOAT_EQ(sun[1], 0.65f);
  EXPECT_FLOAT_EQ(sun[2], 0.13f);
}

TEST(ProcgenRoster, EveryPlanetHasFourteenNamedEnemiesWithTheBossLast) {
  // The set lives outside the planet loop, so a name has to be unique across the whole game and
  // not just within its own planet.
  std::set<std::string> all;
  for (int p = 0; p < kPlanetCount; ++p) {
    const auto& zone = Roster(p);
    // Stops the test before the loop below indexes up to kRosterSize - 1, which would run past the
    // end of a short roster.
    ASSERT_EQ(zone.size(), size_t(kRosterSize)) << p;
    for (int i = 0; i < kRosterSize; ++i) {
      EXPECT_FALSE(zone[size_t(i)].name.empty());
      EXPECT_EQ(zone[size_t(i)].portrait, PortraitArtPath(p, i));
      // This checks both ways: the last entry must be marked as the boss and no earlier one may
      // be.
      EXPECT_EQ(zone[size_t(i)].boss, i == kRosterSize - 1);
      // insert gives false in second when the name was already there, so the failure names the
      // repeat at its second appearance.
      EXPECT_TRUE(all.insert(zone[size_t(i)].name).second) << "the name " << zone[size_t(i)].name << " is used twice";
    }
  }
  EXPECT_TRUE(Roster(-1).empty());
  EXPECT_TRUE(Roster(kPlanetCount).empty());
}

TEST(ProcgenRoster, PortraitsAppearWhenTheirPlanetIsAskedFor) {
  eng::Resources res;
  EnsurePortraits(3, res);
  std::set<std::vector<uint32_t>> distinct;
  for (const auto& e : Roster(3)) {
    EXPECT_TRUE(Drawn(res, e.portrait)) << e.name;
    distinct.insert(res.LoadSprite(e.portrait)->image->pixels);
  }
  EXPECT_EQ(distinct.size(), size_t(kRosterSize));
  EXPECT_FALSE(res.HasSprite(PortraitArtPath(4, 0)));
  size_t before = res.SpriteCount();
  EnsurePortraits(3, res);
  // Planet 3 already has its portraits and 42 is no planet, so neither call may change the count
  // taken before them.
  EnsurePortraits(42, res);
  EXPECT_EQ(res.SpriteCount(), before);
}

TEST(ProcgenDeterminism, SameArtEveryRunOnAnyThreadCountAndTheGameGeneratorUntouched) {
  eng::Random::InitState(1234);
  auto before = eng::Random::GetState();
  // Two separate sets are needed: calls into one set keep the sprites already made, so the second
  // run would be compared with itself.
  eng::Resources a, b;
  RegisterArt(a, 1);
  EnsureBackground(2, a);
  EnsurePortraits(2, a);
  // The state is compared after one complete round of art, backgrounds and portraits. A single
  // draw from the game's generator would advance it and show up here, and would shift every later
  // random result in a seeded game.
  EXPECT_EQ(eng::Random::GetState(), before) << "art generation drew from the game's generator";
  RegisterArt(b, 4);
  EnsureBackground(2, b);
  EnsurePortraits(2, b);
  // The sample mixes eager art with the two kinds made on request. Portrait 13 is the last of
  // planet 2's fourteen, its boss.
  std::vector<std::string> sample = {kCardBack, kLogo, PlanetPath(4), CombatBackgroundPath(2, 1),
                                     CombatBackgroundPath(2, 5), PortraitArtPath(2, 13), SkillArtPath(kShieldSkillId)};
  for (const auto& id : SkillIds()) sample.push_back(SkillArtPath(id));
  for (int p = 0; p < kPlanetCount; ++p) sample.push_back(PlanetPath(p));
  for (const auto& p : sample) EXPECT_EQ(a.LoadSprite(p)->image->pixels, b.LoadSprite(p)->image->pixels) << p;
  EXPECT_EQ(a.SpriteCount(), b.SpriteCount());
  auto fa = a.LoadAllSprites(kNumberCardSprites), fb = b.LoadAllSprites(kNumberCardSprites);
  for (size_t i = 0; i < fa.size(); ++i) EXPECT_EQ(fa[i]->image->pixels, fb[i]->image->pixels);
}

// --- The rasteriser --------------------------------------------------------------

uint32_t At(const Canvas& c, int x, int y) { return c.ToImage().at(x, y); }

TEST(Raster, ShapesAreAntiAliasedAndPackedAsRgba) {
  Canvas c(40, 40);
  // The rim lies at x = 20 + 10.3 = 30.3, a little way into pixel 30, which therefore gets partial
  // alpha. The wide bounds of 40 and 230 accept any reasonable way of working out the coverage.
  c.Circle({20, 20}, 10.3f, Paint(RGBA{1, 0, 0}));
  EXPECT_EQ(At(c, 20, 20), 0xFF0000FFu);  // solid red inside
  EXPECT_EQ(At(c, 2, 2), 0x00000000u);    // nothing outside
  uint32_t edge = At(c, 30, 20) & 0xff;   // the rim crosses this pixel
  EXPECT_GT(edge, 40u);
  EXPECT_LT(edge, 230u);
  // The erasing circle is painted in opaque white, yet the centre must end with alpha 0: the
  // paint's coverage takes away what is there and its colour is not laid down.
  c.Circle({20, 20}, 5, Paint(RGBA{1, 1, 1}), Blend::Erase);
  EXPECT_EQ(At(c, 20, 20) & 0xff, 0u) << "erase cuts a hole";
}

TEST(Raster, BlendModesComposeAsNamed) {
  // Channels are rounded to the nearest byte. Half-transparent red over blue gives 0.5 of each,
  // 127.5, so 0x80. Add gives 0.2 + 0.5 = 0.7, 178.5, so 0xB3. Multiply turns 0.25 into 63.75, so
  // 0x40.
  struct Case {
    Blend mode;
    RGBA base, paint;
    uint32_t expect;
  } cases[] = {
      {Blend::Over, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, 0x800080FFu},
      {Blend::Add, {0.2f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f, 1}, 0xB3B3B3FFu},
      {Blend::Multiply, {1, 1, 1, 1}, {0.5f, 0.25f, 1, 1}, 0x8040FFFFu},
      {Blend::Atop, {0, 0, 0, 0}, {1, 1, 1, 1}, 0x00000000u},  // atop paints nothing where nothing is
  };
  for (const auto& k : cases) {
    Canvas c(4, 4);
    // The Atop case has a base alpha of 0 and skips the clear, so it paints on a new canvas, which
    // starts out transparent.
    if (k.base.a > 0) c.Clear(k.base);
    c.RoundRect(0, 0, 4, 4, 0, Paint(k.paint), k.mode);
    EXPECT_EQ(At(c, 2, 2), k.expect) << int(k.mode);
  }
}

TEST(Raster, PolygonsFillConcaveShapesByCrossings) {
  // An L shape: the notch must stay empty.
  Canvas c(40, 40);
  c.Polygon({{4, 4}, {20, 4}, {20, 20}, {36, 20}, {36, 36}, {4, 36}}, Paint(RGBA{1, 1, 1}));
  EXPECT_EQ(At(c, 10, 10) & 0xff, 255u);
  EXPECT_EQ(At(c, 30, 30) & 0xff, 255u);
  // This point is inside the shape's bounding box but outside its outline. A fill that assumed a
  // convex shape could paint it.
  EXPECT_EQ(At(c, 30, 10) & 0xff, 0u);
  // Degenerate input draws nothing and does not fail.
  c.Polygon({{1, 1}, {2, 2}}, Paint(RGBA{1, 0, 0}));
  // Two points enclose no area and an empty line has no segment. Nothing is read back afterwards;
  // getting to the end of the test is the check.
  c.Polyline({}, 3, Paint(RGBA{1, 0, 0}));
}

TEST(Font, TextIsMeasuredAndDrawnWithinItsWidth) {
  TextStyle st;
  st.size = 40, st.stroke = 6;
  float w1 = TextWidth("1", st), w10 = TextWidth("10", st);
  EXPECT_GT(w10, w1);
  // Both strings must come out equally wide, so a label's layout does not depend on the case it
  // was typed in.
  EXPECT_FLOAT_EQ(TextWidth("abc", st), TextWidth("ABC", st)) << "lower case draws as upper case";
  Canvas c(200, 80);
  DrawText(c, "10", {100, 40}, st, Paint(RGBA{1, 1, 1}));
  eng::Image img = c.ToImage();
  // The limits start inside out, so the first solid pixel sets both, and maxX still at -1 means
  // none was found.
  int minX = 200, maxX = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x)
      if ((img.at(x, y) & 0xff) > 128) minX = std::min(minX, x), maxX = std::max(maxX, x);
  ASSERT_GE(maxX, 0) << "nothing was drawn";
  // Both end columns count, hence the + 1: ink from column 80 to 119 is 40 wide. The slack of 5
  // covers soft edges and side spacing.
  EXPECT_NEAR(float(maxX - minX + 1), w10, 5.0f);
  EXPECT_NEAR(float(minX + maxX) * 0.5f, 100.0f, 2.0f) << "text is centred";
  // Characters without a glyph take a space and do not fail.
  EXPECT_GT(TextWidth("#~\x01", st), 0.0f);
  // Where char is signed, \xff is a negative number, so a glyph lookup that used it directly as an
  // index would read before its table.
  DrawText(c, "#~\x01\xff", {100, 40}, st, Paint(RGBA{1, 1, 1}));
}

}  // namespace
}  // namespace ember::procgen
