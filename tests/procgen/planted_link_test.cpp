// A link planted at any name the game writes in its folders (data folder,
// cache) is left alone or replaced, and the file it points to outside is never
// written, whether it exists or not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "procgen/art_cache.h"
#include "core/save/save_file.h"
#include "core/save_manager.h"
#include "engine/audio/clip_cache.h"
#include "engine/data_folder_lock.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/services/analytics_service.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace ember;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

eng::services::AnalyticsReport Report() {
  eng::services::AnalyticsReport r;
  r.kind = "levelUp";
  r.number = 3;
  return r;
}

void AddStore(eng::test::Harness& h) {
  h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
}

// Plays a little and saves, as every scene change does.
void PlayAndSave(eng::test::Harness& h) {
  AddStore(h);
  SaveManager::SetData("planetNumber", int32_t{3});
  h.PauseApp();
}

std::function<void(eng::test::Harness&)> Art(const std::string& key) {
  return [key](eng::test::Harness&) {
    procgen::detail::Sink sink;
    procgen::detail::CachedBuild(key, sink, [](procgen::detail::Sink& s) {
      auto sprite = std::make_shared<eng::Sprite>();
      sprite->image = std::make_shared<eng::Image>(4, 4);
      s.AddSprite("UI/Dot", sprite);
    });
  };
}

void Sound(eng::test::Harness&) {
  eng::ClipCache::Get("Zap", "v1", [] {
    auto c = std::make_shared<eng::AudioClip>();
    c->samples.assign(400, 0.25f);
    c->Pack();
    return c;
  });
}

struct Case {
  std::string name;  // where the link is planted, relative to the data folder
  std::function<void(eng::test::Harness&)> write;
  std::string made = {};  // what the game made beside the link instead, when that shows the write ran
};

TEST(PlantedLinks, NothingOutsideTheGamesFoldersIsWritten) {
  const std::string art = "cache/" + std::string(procgen::detail::kArtGeneratorVersion) + "/cards.art";
  const Case cases[] = {
      {"SaveData.dat", PlayAndSave},
      {"SaveData.dat.tmp", PlayAndSave, "SaveData.dat"},
      {"SaveData.dat.bad",
       [](eng::test::Harness& h) {
         // A value out of range is mended, and the file is first copied aside.
         SaveFile::Write(h.dataDir() + "/SaveData.dat", {{"SaveDataRefresh", 1.0f}, {"planetNumber", int32_t{-7}}});
         PlayAndSave(h);
       },
       "SaveData.dat.bad.2"},
      {"SaveData.dat.unreadable",
       [](eng::test::Harness& h) {
         std::ofstream(h.dataDir() + "/SaveData.dat") << "no save graph";
         PlayAndSave(h);
       },
       "SaveData.dat.unreadable.2"},
      {"prefs.json", [](eng::test::Harness&) { eng::Prefs::SetInt("PlayerSeed", 5); }},
      {"prefs.json.tmp", [](eng::test::Harness&) { eng::Prefs::SetInt("PlayerSeed", 5); }, "prefs.json"},
      {"analytics.jsonl",
       [](eng::test::Harness& h) {
         eng::services::AnalyticsService::FileSink(h.dataDir() + "/analytics.jsonl")->Write(Report());
       }},
      {"analytics.1.jsonl",
       [](eng::test::Harness& h) {
         auto sink = eng::services::AnalyticsService::FileSink(h.dataDir() + "/analytics.jsonl", 100);
         for (int i = 0; i < 3; ++i) sink->Write(Report());  // each report rotates the file
       }},
      {"emberlode.lock",
       [](eng::test::Harness& h) {
         EXPECT_EQ(eng::DataFolderLock::Acquire(h.dataDir()), "");
         eng::DataFolderLock::Release();
         EXPECT_NE(eng::AppPaths::WritingProblem(), "");
         PlayAndSave(h);
       }},
      {art, Art("cards")},
      {art + ".tmp", Art("cards"), art},
      {"cache/sounds-v1/Zap.clip", Sound},
      {"cache/sounds-v1/Zap.clip.tmp", Sound, "cache/sounds-v1/Zap.clip"},
  };
  for (bool dangling : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name + (dangling ? " (dangling)" : " (to a file)"));
      const std::string outsideDir = eng::test::MakeTempDir("ember-outside");
      const fs::path outside = fs::path(outsideDir) / "precious";
      // A last line without its end tempts the analytics file's repair.
      const std::string precious = "precious\n{\"cut";
      if (!dangling) std::ofstream(outside, std::ios::binary) << precious;
      {
        eng::test::Harness h;
        eng::ClipCache::SetFolder(h.dataDir() + "/cache");
        const fs::path at = fs::path(h.dataDir()) / c.name;
        fs::create_directories(at.parent_path());
        fs::create_symlink(outside, at);
        c.write(h);
        if (!c.made.empty()) {
          EXPECT_TRUE(fs::is_regular_file(fs::path(h.dataDir()) / c.made)) << c.made;
        }
        if (dangling)
          EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        else
          EXPECT_EQ(Text(outside), precious);
        // Left alone, or replaced by the game's own file.
        const fs::file_status st = fs::symlink_status(at);
        if (fs::is_symlink(st))
          EXPECT_EQ(fs::read_symlink(at), outside);
        else
          EXPECT_TRUE(fs::is_regular_file(st));
        h.Quit();
        eng::ClipCache::SetFolder("");
      }
      fs::remove_all(outsideDir);
    }
  }
}

}  // namespace
