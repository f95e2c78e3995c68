// Pictures and sounds made on their first lookup.
#include <gtest/gtest.h>

#include "engine/resources.h"

namespace eng {
namespace {

SpritePtr Dot() {
  auto s = std::make_shared<Sprite>();
  s->image = std::make_shared<Image>(2, 2, 0xFFFFFFFFu);
  return s;
}

TEST(ResourcesTest, GeneratorRunsOnceOnTheFirstLookupUnderItsPrefixes) {
  Resources res;
  int runs = 0;
  res.AddGenerator({"Title/", "UI/Logo"}, [&](Resources& r) {
    ++runs;
    r.AddSprite("Title/Back", Dot());
    r.AddSprite("UI/Logo", Dot());
    r.AddClip("Title/Theme", std::make_shared<AudioClip>());
  });
  // "UI/Button" shares the folder with "UI/Logo" but does not begin with that whole prefix.
  EXPECT_FALSE(res.HasSprite("UI/Button"));  // another prefix: nothing runs
  EXPECT_EQ(runs, 0);
  // One lookup makes everything the generator adds, including the sprite and the clip under its
  // other prefix.
  EXPECT_TRUE(res.LoadSprite("UI/Logo"));
  EXPECT_TRUE(res.HasSprite("Title/Back"));
  EXPECT_TRUE(res.LoadClip("Title/Theme"));
  EXPECT_FALSE(res.LoadSprite("Title/Missing"));  // the generator does not run again
  EXPECT_EQ(runs, 1);
}

TEST(ResourcesTest, LookupsFallThroughToTheGeneratorThatHasThePath) {
  Resources res;
  res.AddGenerator({"FX/"}, [](Resources& r) { r.AddSprite("FX/Spark", Dot()); });
  // Both prefixes match "FX/Comet", but the first generator adds only the spark, so the lookup
  // must go on to the second.
  res.AddGenerator({"FX/Comet"}, [](Resources& r) { r.AddSprites("FX/Comet", {Dot(), Dot()}); });
  EXPECT_EQ(res.LoadAllSprites("FX/Comet").size(), 2u);
  EXPECT_TRUE(res.HasSprite("FX/Spark"));
  res.AddGenerator({"Late/"}, [](Resources& r) { r.AddSprite("Late/One", Dot()); });
  res.GenerateAll();
  // Paths are counted, not pictures: the comet's two sprites count once, beside the spark and
  // "Late/One".
  EXPECT_EQ(res.SpriteCount(), 3u);
}

}  // namespace
}  // namespace eng
