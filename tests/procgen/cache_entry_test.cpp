// Whatever stands where a cache entry should be (a folder, a FIFO, a file of
// gigabytes, a link) is outside input: the pictures or the sound are made
// again with a warning, never a crash, a hang or a read of the whole thing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "procgen/art_cache.h"
#include "engine/audio/clip_cache.h"
#include "engine/log.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace ember::procgen::detail;

struct Entry {
  const char* what;
  std::function<std::string()> path;
  std::function<void()> use;  // reads the entry, making it when it cannot be read
  std::string warning;        // before the reason
};

struct Damage {
  const char* what;
  std::function<void(const std::string&)> plant;
  std::string reason;
  bool replaced;  // a whole entry stands there afterwards
};

TEST(CacheEntries, AnythingButAWholeEntryIsMadeAgainWithAWarning) {
  int made = 0;
  const Entry entries[] = {
      {"pictures", [] { return ArtEntryPath("cards"); },
       [&] {
         Sink sink;
         CachedBuild("cards", sink, [&](Sink& s) {
           ++made;
           auto sprite = std::make_shared<eng::Sprite>();
           sprite->image = std::make_shared<eng::Image>(4, 4);
           s.AddSprite("UI/Dot", sprite);
         });
         EXPECT_EQ(sink.sprites().size(), 1u);
       },
       "Cached pictures {} are damaged ("},
      {"sound", [] { return eng::ClipCache::EntryPath("Zap", "v1"); },
       [&] {
         eng::AudioClipPtr clip = eng::ClipCache::Get("Zap", "v1", [&] {
           ++made;
           auto c = std::make_shared<eng::AudioClip>();
           c->samples.assign(400, 0.25f);
           c->Pack();
           return c;
         });
         EXPECT_EQ(clip->pcm.size(), 400u);
       },
       "Cached sound {} is damaged ("},
  };
  const Damage damages[] = {
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "a folder", false},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "a FIFO", true},
      {"gigabytes",
       [](const std::string& p) {
         std::ofstream(p) << "x";
         fs::resize_file(p, uint64_t{3} << 30);
       },
       "larger than", true},
      {"a link", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "a link", true},
  };
  for (const Entry& e : entries) {
    for (const Damage& d : damages) {
      SCOPED_TRACE(std::string(e.what) + ": " + d.what);
      eng::test::Harness h;
      eng::ClipCache::SetFolder(h.dataDir() + "/cache");
      const std::string path = e.path();
      fs::create_directories(fs::path(path).parent_path());
      d.plant(path);
      made = 0;
      eng::Log::Clear();
      e.use();
      EXPECT_EQ(made, 1);
      std::string warning = e.warning;
      warning.replace(warning.find("{}"), 2, path);
      EXPECT_TRUE(eng::Log::Contains(warning + d.reason)) << warning + d.reason;
      if (d.replaced) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_LT(fs::file_size(path), 100000u);
        e.use();
        EXPECT_EQ(made, 1) << "read back from the cache";
      } else {
        EXPECT_EQ(eng::Log::Count("The cache cannot store " + path +
                                  " (a folder stands there); what it cannot keep is made again at every start"),
                  1);
      }
      eng::ClipCache::SetFolder("");
    }
  }
}

}  // namespace

namespace {

// The fuzzer's seeds are whole entries, so it starts from what the game writes.
TEST(CacheEntries, TheFuzzSeedsAreWholeEntries) {
  const char* source = std::getenv("EMBER_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  int seeds = 0;
  for (const auto& f : fs::directory_iterator(fs::path(source) / "fuzz/corpus/cache")) {
    SCOPED_TRACE(f.path().string());
    std::ifstream in(f.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty());
    const std::string_view entry = std::string_view(bytes).substr(1);
    std::string why;
    Sink sink;
    if (bytes[0] & 1)
      EXPECT_NE(eng::ClipCache::Decode(entry, "Seed", &why), nullptr) << why;
    else
      EXPECT_TRUE(DecodeArtEntry(entry, sink, &why)) << why;
    ++seeds;
  }
  EXPECT_GE(seeds, 4);
}

}  // namespace
