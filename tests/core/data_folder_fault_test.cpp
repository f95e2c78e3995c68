// Faults of the data folder that last (read-only, removed or replaced while
// playing, a full disk): each is said once, and once more when saving works
// again, not at every write; a read-only folder is found at start.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/save/save_file.h"
#include "core/save_manager.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/safe_file.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using namespace ember;

// Counts lines of error level only, so the notice that saving works again does not have to be an
// error.
int Errors() {
  int n = 0;
  for (const eng::LogLine& l : eng::Log::Lines()) n += l.level == eng::LogLevel::Error;
  return n;
}

std::string AllLines() {
  std::string all;
  for (const eng::LogLine& l : eng::Log::Lines()) all += "\n" + l.text;
  return all;
}

// A way to break the folder during play and the way to undo it. In the message, {} stands for the
// save file's path, which is known only once the harness runs.
struct Fault {
  const char* what;
  std::function<void(const std::string& dir)> start;  // while playing
  std::function<void(const std::string& dir)> end;
  std::string message;  // the one error line
};

TEST(DataFolderFaults, AFaultThatRepeatsIsSaidOnceAndOnceMoreWhenItEnds) {
  // Removes whatever is at the path first, since one fault leaves an ordinary file there and a
  // folder cannot be created over it.
  auto restore = [](const std::string& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
  };
  const Fault faults[] = {
      {"the folder is removed", [](const std::string& dir) { fs::remove_all(dir); }, restore,
       "could not be written: cannot write {}: cannot create a temporary file: its folder cannot be opened"},
      {"the folder becomes a file",
       [](const std::string& dir) {
         fs::remove_all(dir);
         std::ofstream(dir) << "x";
       },
       restore, "could not be written: cannot write {}: cannot create a temporary file: its folder cannot be opened"},
      {"the disk is full", [](const std::string&) { SaveFile::FailWritesAfterBytesForTest(8); },
       [](const std::string&) { SaveFile::FailWritesAfterBytesForTest(std::nullopt); },
       "could not be written: cannot write {}: No space left on device"},
      {"every write fails", [](const std::string&) { eng::SafeFile::FailWritesForTest(EIO); },
       [](const std::string&) { eng::SafeFile::FailWritesForTest(0); },
       "could not be written: cannot write {}: cannot create a temporary file: Input/output error"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    eng::test::Harness h;
    h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
    const std::string dir = h.dataDir();
    const std::string file = SaveManager::nameOfSavingFile();
    // One pause and resume while the folder still works, then the log is cleared, so what is
    // counted later belongs to the fault.
    h.PauseApp();
    h.ResumeApp();
    eng::Log::Clear();
    f.start(dir);
    for (int i = 0; i < 40; ++i) {
      // The remainder keeps the planet between 0 and 8, inside its allowed range, and changes it
      // each round so that there is something new to save.
      SaveManager::SetData("planetNumber", int32_t(i % 9));
      h.PauseApp();
      h.ResumeApp();
      // The preferences meet the same fault, which is why up to two error lines are allowed below.
      eng::Prefs::SetInt("PlayerSeed", i);
    }
    std::string message = f.message;
    message.replace(message.find("{}"), 2, file);
    EXPECT_TRUE(h.LogHas("The save file " + file + " " + message)) << message << AllLines();
    EXPECT_LE(Errors(), 2) << "the save's line and the preferences' line";
    f.end(dir);
    // The last round left 39 % 9 = 3, so 7 is a real change, and finding it again shows that this
    // save went through.
    SaveManager::SetData("planetNumber", int32_t{7});
    h.PauseApp();
    h.ResumeApp();
    EXPECT_EQ(h.LogCount("The save file " + file + " is written again"), 1);
    EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 7);
    SaveFile::Result back = SaveFile::Read(file);
    EXPECT_TRUE(back.ok) << back.error;
  }
}

// Found at start, said once; the save that is there is still read, and
// nothing claims that a missing save "could not be deleted".
TEST(DataFolderFaults, AReadOnlyFolderIsSaidOnceAtStartAndPlaysWithoutSaving) {
  const std::string dir = eng::test::MakeTempDir("ember-read-only");
  // Written before the fault is switched on, as this file is what the game has to read in spite of
  // it. Its time is noted to show later that nothing rewrote it.
  SaveFile::Write(dir + "/SaveData.dat", {{"SaveDataRefresh", 1.0f}, {"planetNumber", int32_t{4}}});
  const auto before = fs::last_write_time(dir + "/SaveData.dat");
  eng::SafeFile::FailWritesForTest(EROFS);
  {
    eng::test::Harness::Options o;
    o.dataDir = dir;
    // The folder has to outlive the harness, because the file is examined after the block. The
    // test removes the folder itself at the end.
    o.keepDataDir = true;
    eng::test::Harness h(o);
    h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
    EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 4);
    for (int i = 0; i < 20; ++i) {
      SaveManager::SetData("planetNumber", int32_t{5});
      h.PauseApp();
      h.ResumeApp();
      eng::Prefs::SetInt("PlayerSeed", i);
    }
    SaveManager::WipeFile();
    EXPECT_EQ(h.LogCount("The data folder " + dir + " cannot be written (Read-only file system); playing without saving"), 1);
    // Exactly one, so neither the preferences nor WipeFile() may add an error of their own.
    EXPECT_EQ(Errors(), 1) << AllLines();
    EXPECT_FALSE(h.LogHas("could not be deleted"));
    h.Quit();
  }
  // Switched back only after the harness is gone, so writes made while quitting fail too. The
  // setting is global and would otherwise reach later tests.
  eng::SafeFile::FailWritesForTest(0);
  EXPECT_EQ(fs::last_write_time(dir + "/SaveData.dat"), before);
  EXPECT_FALSE(fs::exists(dir + "/prefs.json"));
  fs::remove_all(dir);
}

}  // namespace
