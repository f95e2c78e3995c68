// Cached pictures come back exactly as drawn, and a damaged entry is drawn again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "procgen/art_cache.h"
#include "engine/audio/clip_cache.h"

namespace ember::procgen::detail {
namespace {

// Builds the same pictures twice through CachedBuild and compares the two sinks, with the draws
// counter telling whether the second came from disk or was drawn again. Each test has a temporary
// folder named after it, which SetUp clears and hands to ClipCache, whose folder also holds the
// art entries. The function from Build() captures the fixture and adds to its counter, so it must
// not outlive the test.
class ArtCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::path(::testing::TempDir()) /
          (std::string("ember-art-cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    eng::ClipCache::SetFolder(dir.string());
  }
  void TearDown() override {
    eng::ClipCache::SetFolder("");
    std::filesystem::remove_all(dir);
  }
  static eng::SpritePtr Picture(uint32_t seed) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = std::string("P").append(std::to_string(seed));
    s->pivot = {0.25f, 0.75f};
    s->border[1] = 12;
    auto img = std::make_shared<eng::Image>(7, 5);
    // The product wraps modulo 2^32, and with an odd multiplier all 35 pixels differ, so a shifted
    // or swapped pixel shows.
    for (size_t i = 0; i < img->pixels.size(); ++i) img->pixels[i] = uint32_t(i) * 2654435761u + seed;
    s->image = img;
    return s;
  }
  // Draws two pictures and a set of two, counting how often it runs.
  std::function<void(Sink&)> Build() {
    return [this](Sink& s) {
      ++draws;
      s.AddSprite("UI/One", Picture(1));
      s.AddSprite("UI/Two", Picture(2));
      s.AddSprites("Set", {Picture(3), Picture(4)});
    };
  }
  static void ExpectSame(const Sink& a, const Sink& b) {
    // A failed ASSERT leaves this helper before the loop can index past the shorter list.
    ASSERT_EQ(a.sprites().size(), b.sprites().size());
    for (size_t i = 0; i < a.sprites().size(); ++i) {
      EXPECT_EQ(a.sprites()[i].first, b.sprites()[i].first);
      const eng::Sprite &x = *a.sprites()[i].second, &y = *b.sprites()[i].second;
      EXPECT_EQ(x.name, y.name);
      EXPECT_EQ(x.pivot.x, y.pivot.x);
      EXPECT_EQ(x.border[1], y.border[1]);
      EXPECT_EQ(x.image->pixels, y.image->pixels);
    }
    ASSERT_EQ(a.sets().size(), b.sets().size());
    EXPECT_EQ(a.sets()[0].second.size(), b.sets()[0].second.size());
  }
  std::filesystem::path dir;
  int draws = 0;
};

TEST_F(ArtCacheTest, SecondBuildReadsTheSamePictures) {
  Sink first, second;
  CachedBuild("ui", first, Build());
  CachedBuild("ui", second, Build());
  EXPECT_EQ(draws, 1);
  ExpectSame(first, second);
}

TEST_F(ArtCacheTest, DamagedEntriesAreDrawnAgain) {
  using Damage = void (*)(const std::string&);
  const Damage damages[] = {
      [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 3); },
      [](const std::string& p) {
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte in place, so the file keeps its length and the size alone cannot
        // give the damage away.
        f.seekp(60);
        f.put('\x11');
      },
      [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "EMBART01"; },
  };
  for (Damage damage : damages) {
    draws = 0;
    Sink drawn;
    CachedBuild("ui", drawn, Build());
    damage(ArtEntryPath("ui"));
    Sink again;
    CachedBuild("ui", again, Build());
    // One draw fills the empty cache and one follows the damage.
    EXPECT_EQ(draws, 2);
    ExpectSame(drawn, again);
    // An entry left behind would serve the next round's first build, and its count would stop at
    // 1.
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace ember::procgen::detail
