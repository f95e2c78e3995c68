// One writer per data folder: a second copy is turned away, and a lock that
// cannot be opened or taken means playing without saving, never two writers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/data_folder_lock.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFolderLock, ALockThatCannotBeTakenPlaysWithoutSaving) {
  // Each case puts something unusable at the lock's path before Acquire runs. `why` is the reason
  // expected inside the brackets of the warning, so it must match word for word.
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> plant;
    std::string why;
    bool needsNonRoot = false;  // root opens any file
  };
  const Case cases[] = {
      {"a dangling link", [](const std::string& p) { fs::create_symlink("/nonexistent/ember.lock", p); },
       "a link stands there; it is left alone"},
      {"a link to a file", [](const std::string& p) { fs::create_symlink("/etc/hostname", p); },
       "a link stands there; it is left alone"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "a folder stands there"},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "a FIFO stands there"},
      {"someone else's 0000 file",
       [](const std::string& p) {
         // The temporary stream creates an empty file and closes it at the end of this statement;
         // only then does chmod take every permission away.
         std::ofstream{p};
         ::chmod(p.c_str(), 0);
       },
       "Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Permission bits do not stop root, so the open would succeed and the expected "Permission
    // denied" would never come.
    if (c.needsNonRoot && ::geteuid() == 0) continue;
    // A harness per case: create_symlink throws when its path exists, so each plant needs a folder
    // without the last case's lock.
    eng::test::Harness h;
    const std::string lock = h.dataDir() + "/emberlode.lock";
    c.plant(lock);
    // symlink_status looks at the link itself. Plain status would follow it and report the
    // dangling link as not found.
    const fs::file_type type = fs::symlink_status(lock).type();
    EXPECT_EQ(eng::DataFolderLock::Acquire(h.dataDir()), "") << "the game goes on";
    EXPECT_EQ(eng::AppPaths::WritingProblem(), "The lock file " + lock + " cannot be opened (" + c.why +
                                                   "), so a second copy could not be kept out; playing without saving");
    EXPECT_EQ(h.LogCount(eng::AppPaths::WritingProblem()), 1);
    eng::Prefs::SetInt("PlayerSeed", 3);
    EXPECT_FALSE(fs::exists(h.dataDir() + "/prefs.json")) << "nothing is written";
    EXPECT_EQ(fs::symlink_status(lock).type(), type) << "left as it was";
    // Acquire and Release are static, so each case gives up its state before the next one
    // acquires.
    eng::DataFolderLock::Release();
  }
}

}  // namespace
