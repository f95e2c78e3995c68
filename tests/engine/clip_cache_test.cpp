// Cached sounds: read back exactly, and never trusted when damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/clip_cache.h"

namespace eng {
namespace {

// Stores generated clips in a folder of the test's own, then looks them up again to see whether
// the generator ran or the stored entry was used. A counter in the make callback tells the two
// apart. The folder is a process-wide setting of ClipCache, so SetUp points it at a clean
// directory and TearDown unsets it before deleting that directory.
class ClipCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: ctest runs them side by side.
    dir = std::filesystem::path(::testing::TempDir()) /
          (std::string("ember-clip-cache-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An interrupted earlier run may have left entries here, which would turn the first lookup
    // into a hit.
    std::filesystem::remove_all(dir);
    ClipCache::SetFolder(dir.string());
  }
  void TearDown() override {
    ClipCache::SetFolder("");
    std::filesystem::remove_all(dir);
  }
  static AudioClipPtr Tone() {
    auto c = std::make_shared<AudioClip>();
    c->name = "Tone";
    // The values run from -1.00 to 0.99 in a scattered order, starting -1.00, -0.63, -0.26, so
    // shifted or lost samples show in the comparison.
    for (int i = 0; i < 2000; ++i) c->samples.push_back(float((i * 37) % 200 - 100) / 100.0f);
    c->Pack();
    return c;
  }
  std::filesystem::path dir;
};

TEST_F(ClipCacheTest, SecondLookupReadsWhatTheFirstMade) {
  int made = 0;
  auto make = [&] {
    ++made;
    return Tone();
  };
  AudioClipPtr first = ClipCache::Get("Battle Normal", "v1", make);
  AudioClipPtr second = ClipCache::Get("Battle Normal", "v1", make);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(second->pcm, first->pcm);
  EXPECT_EQ(second->channels, 2);
  EXPECT_EQ(second->sampleRate, 44100);
  // The version is part of the lookup, so the stored v1 entry does not answer for v2.
  ClipCache::Get("Battle Normal", "v2", make);  // a new generator version makes it again
  EXPECT_EQ(made, 2);
}

TEST_F(ClipCacheTest, DamagedEntriesAreMadeAgain) {
  struct Case {
    const char* what;
    void (*damage)(const std::string& path);
  } cases[] = {
      {"cut short", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 7); }},
      {"header only", [](const std::string& p) { std::filesystem::resize_file(p, 12); }},
      {"one flipped byte", [](const std::string& p) {
         // Opening for both reading and writing keeps the contents, so one byte is replaced in
         // place; writing alone would empty the file.
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(200);
         f.put('\x5a');
       }},
      {"trailing bytes", [](const std::string& p) { std::ofstream(p, std::ios::app | std::ios::binary) << "xx"; }},
      {"not an entry", [](const std::string& p) { std::ofstream(p, std::ios::trunc) << "hello, this is not a sound file at all"; }},
      {"a huge sample count", [](const std::string& p) {
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(16);
         // About 4.6e18 samples, far beyond what the file holds. Read has to return null for such
         // a count.
         const uint64_t huge = ~uint64_t(0) / 4;
         f.write(reinterpret_cast<const char*>(&huge), sizeof huge);
       }},
  };
  for (const Case& c : cases) {
    int made = 0;
    auto make = [&] {
      ++made;
      return Tone();
    };
    ClipCache::Get("Void Out", "v1", make);
    c.damage(ClipCache::EntryPath("Void Out", "v1"));
    EXPECT_EQ(ClipCache::Read("Void Out", "v1"), nullptr) << c.what;
    AudioClipPtr again = ClipCache::Get("Void Out", "v1", make);
    EXPECT_EQ(made, 2) << c.what;
    EXPECT_EQ(again->pcm, Tone()->pcm) << c.what;
    // The second Get must also have replaced the damaged entry, otherwise each later lookup would
    // run the generator again.
    EXPECT_NE(ClipCache::Read("Void Out", "v1"), nullptr) << c.what << ": the entry was not written again";
    // The cases share one name and version. A leftover entry would satisfy the next case's first
    // Get, and made would end at 1 instead of 2.
    std::filesystem::remove_all(dir);
  }
}

TEST_F(ClipCacheTest, WithoutAFolderNothingIsStored) {
  ClipCache::SetFolder("");
  int made = 0;
  for (int i = 0; i < 2; ++i) ClipCache::Get("Zoom", "v1", [&] { return ++made, Tone(); });
  EXPECT_EQ(made, 2);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace eng
