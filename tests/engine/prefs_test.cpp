// The preferences file is outside input: whatever stands at its place, the
// game goes on with defaults and never loses a file it could not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Each case puts something unusable at the path, then reads, writes and reads again. The two kinds
// of outcome differ in what is left on disk: a regular file is moved aside and replaced, anything
// else stays untouched.
TEST(Prefs, WhatCannotBeReadIsReportedAndTheDefaultsServe) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    std::string message;  // {} is the file's path
    bool setAside;        // moved to "prefs.json.unreadable"; else left where it is and never written
  };
  // The first row is 1048577 spaces, one byte past 1 MiB, so it sits just over the limit that the
  // message names.
  const Case cases[] = {
      {"too large", [](const std::string& p) { std::ofstream(p) << std::string((1 << 20) + 1, ' '); },
       "The preferences file {} is larger than 1 MiB; kept it as {}.unreadable and using the defaults", true},
      {"not JSON", [](const std::string& p) { std::ofstream(p) << "{\"PlayerSeed\": "; },
       "The preferences file {} is unreadable; kept it as {}.unreadable and using the defaults", true},
      {"a folder", [](const std::string& p) { fs::create_directory(p); },
       "The preferences file {} is not a regular file (a folder); using the defaults without saving them", false},
      {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       "The preferences file {} is not a regular file (a FIFO); using the defaults without saving them", false},
      {"a link", [](const std::string& p) { fs::create_symlink("/nonexistent-prefs", p); },
       "The preferences file {} is not a regular file (a link); using the defaults without saving them", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::test::Harness h;
    const std::string path = h.dataDir() + "/prefs.json";
    c.make(path);
    // symlink_status looks at the link itself. Following it would report "not found", because the
    // link's target does not exist. The type is taken before the preferences run, for the
    // comparison at the end.
    const fs::file_type type = fs::symlink_status(path).type();
    // The obstacle has to be in place before this, so that the next GetInt meets it instead of
    // values held from earlier.
    eng::Prefs::Unload();
    EXPECT_EQ(eng::Prefs::GetInt("PlayerSeed", 7), 7);
    eng::Prefs::SetInt("PlayerSeed", 12);
    EXPECT_EQ(eng::Prefs::GetInt("PlayerSeed", 7), 12) << "the run goes on with what it sets";
    std::string message = c.message;
    // Each search starts again from the front, so this ends only if the path itself contains no
    // "{}".
    for (size_t at; (at = message.find("{}")) != std::string::npos;) message.replace(at, 2, path);
    // Two reads and a write have gone by, yet the problem is reported once, not once per call.
    EXPECT_EQ(eng::Log::Count(message), 1);
    if (c.setAside) {
      EXPECT_TRUE(fs::is_regular_file(path + ".unreadable"));
      EXPECT_TRUE(fs::is_regular_file(path)) << "a sound file takes its place";
    } else {
      EXPECT_EQ(fs::symlink_status(path).type(), type);
      EXPECT_FALSE(fs::exists(path + ".tmp"));
    }
  }
}

}  // namespace
