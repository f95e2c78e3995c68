// The game started as a player starts it, on data folders that are damaged
// or out of reach: each case says what it found in one line and the game
// goes on (or, for a second copy, stops before touching anything).
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Launches the real game binary as a child process and judges it by exit status, printed text and
// what is left on disk. The DataFolder fixture gives a test its own root with a data folder
// inside. The test then damages or locks something there, calls Game with the path, and compares
// the returned GameRun with the expected message. A status of -1 means there was no normal exit to
// report. Names lists a folder so that its contents before and after a run can be compared.
struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs the game headless for a few seconds of game time. As root a folder
// out of reach is out of reach only for somebody else, so the game then runs
// as the unprivileged "nobody".
GameRun Game(const std::string& args, bool unprivileged = false) {
  // The binary macro must be a string literal, since it is joined to the next literal at compile
  // time. popen reads standard output alone, hence the redirect. The shell splits args, so paths
  // in it must hold no spaces or shell characters.
  std::string cmd = EMBER_GAME_BINARY " --headless " + args + " 2>&1";
  // Permission bits do not hold root back, and changing to another user id takes root, so the
  // prefix is added just in that case. Clearing the groups removes access that a supplementary
  // group might still grant.
  if (unprivileged && ::geteuid() == 0) cmd = "setpriv --reuid=65534 --regid=65534 --clear-groups " + cmd;
  GameRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  // The output has been read to its end before this waits for the child; closing earlier could
  // break the pipe while the game is still printing.
  const int st = ::pclose(p);
  // pclose returns a wait status, not an exit code, so the code has to be unpacked, and that is
  // valid just for a normal exit.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets two listings be compared with ==.
  std::sort(out.begin(), out.end());
  return out;
}

class DataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root = eng::test::MakeTempDir("data-folder");
    data = root + "/data";
    fs::create_directories(data);
  }
  // Tests take permissions away, and remove_all would fail without them. root comes first because
  // data cannot be reached until root may be searched again. The error_code overloads keep cleanup
  // from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root, fs::perms::owner_all, ec);
    fs::permissions(data, fs::perms::owner_all, ec);
    fs::remove_all(root, ec);
  }
  std::string root, data;
};

TEST_F(DataFolder, AFolderTheGameMayNotSearchIsNamedAndTheGamePlaysWithoutSaving) {
  // The parent lets nobody but its owner in.
  fs::permissions(root, fs::perms::owner_all | fs::perms::others_read, fs::perm_options::replace);
  // Others may read root but not search it, so looking up data inside it is already denied,
  // although data itself was not changed.
  GameRun r = Game("--seconds 3 --data-dir " + data, true);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("The data folder " + data + " cannot be used (Permission denied); playing without saving"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("Fatal"), std::string::npos) << r.output;
}

TEST_F(DataFolder, AFileWhereTheFolderShouldBeIsNamedToo) {
  const std::string file = root + "/file";
  { std::ofstream(file) << "x"; }
  // Two different failures: the path is itself a plain file, or it runs through one, where the
  // reason is the system's own text for a path component that is no folder.
  for (auto [dir, why] : {std::pair{file, "it is not a folder"}, std::pair{file + "/data", "Not a directory"}}) {
    GameRun r = Game("--seconds 2 --data-dir " + dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("The data folder " + dir + " cannot be used (" + why + "); playing without saving"),
              std::string::npos)
        << r.output;
  }
}

TEST_F(DataFolder, ASaveTheGameMayNotOpenIsLeftAsItIs) {
  const std::string save = data + "/SaveData.dat";
  { std::ofstream(save) << "progress the player cannot lose"; }
  fs::permissions(save, fs::perms::none, fs::perm_options::replace);
  // root and data are opened to everybody so that the save file is the sole obstacle. Since the
  // game may write in data, it could rename or replace the save there, which makes the save's
  // survival a real check.
  fs::permissions(root, fs::perms::all, fs::perm_options::replace);
  fs::permissions(data, fs::perms::all, fs::perm_options::replace);
  GameRun r = Game("--seconds 3 --data-dir " + data, true);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("The save file " + save + " cannot be opened (cannot open " + save +
                          ": Permission denied); playing without saving"),
            std::string::npos)
      << r.output;
  // The test needs its own read permission back before it can compare the contents.
  fs::permissions(save, fs::perms::owner_read, fs::perm_options::replace);
  std::ifstream in(save);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "progress the player cannot lose");
  // The save was not moved aside under another name either.
  EXPECT_FALSE(fs::exists(save + ".unreadable"));
}

TEST_F(DataFolder, WhatIsNoRegularFileIsNeitherReadNorReplaced) {
  struct Case {
    const char* file;
    // Creates the unusual entry at the path it is given.
    std::function<void(const std::string&)> make;
    std::string message;  // with {} for the path
  };
  // Opening a FIFO normally blocks until the other end is opened too, so a game that did not look
  // at the file type first could hang here. The analytics message stops at the bracket, which
  // leaves the reason unchecked.
  const Case cases[] = {
      {"SaveData.dat", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       "The save file {} cannot be opened (cannot read {}: it is not a regular file); playing without saving"},
      {"SaveData.dat", [](const std::string& p) { fs::create_directory(p); },
       "The save file {} cannot be opened (cannot read {}: it is a folder); playing without saving"},
      {"analytics.jsonl", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); },
       "Analytics reports cannot be written to {} ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Two cases share the name SaveData.dat, so the folder is rebuilt to keep one case's entry out
    // of the next.
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string path = data + "/" + c.file;
    c.make(path);
    // Reads the type without opening the entry or following a link; the same query after the run
    // shows whether it was replaced.
    const fs::file_type type = fs::symlink_status(path).type();
    GameRun r = Game("--seconds 3 --data-dir " + data);
    EXPECT_EQ(r.status, 0) << r.output;
    std::string message = c.message;
    // Fills in the path until no {} is left; the save messages contain it twice.
    for (size_t at; (at = message.find("{}")) != std::string::npos;) message.replace(at, 2, path);
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    EXPECT_EQ(fs::symlink_status(path).type(), type) << "left in place";
  }
}

TEST_F(DataFolder, TemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
  for (const char* name : {"SaveData.dat.tmpAb12Cd", "SaveData.dat.tmpZZ99zz"}) std::ofstream(data + "/" + name) << "x";
  { std::ofstream(data + "/SaveData.dat.tmpnotours") << "x"; }  // not a name a save write makes
  GameRun r = Game("--seconds 3 --data-dir " + data);
  EXPECT_EQ(r.status, 0) << r.output;
  // The count is part of the check: three files match "SaveData.dat.tmp", and 2 shows that one was
  // passed over.
  EXPECT_NE(r.output.find("Removed 2 temporary file(s) left by an interrupted save"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(data + "/SaveData.dat.tmpAb12Cd"));
  EXPECT_FALSE(fs::exists(data + "/SaveData.dat.tmpZZ99zz"));
  EXPECT_TRUE(fs::exists(data + "/SaveData.dat.tmpnotours"));
}

TEST_F(DataFolder, ASecondCopySaysTheFolderIsInUseAndTouchesNothing) {
  // The first copy: whoever holds the lock file's lock.
  const int fd = ::open((data + "/emberlode.lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // flock belongs to the open file description, so the game's separate open of the same file
  // conflicts with this one. LOCK_NB makes a conflict fail at once instead of waiting.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  // Listed after the lock file was created, so that file is in both listings.
  const std::vector<std::string> before = Names(data);
  GameRun r = Game("--seconds 3 --data-dir " + data);
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, so the game may print nothing beyond this line.
  EXPECT_EQ(r.output, "emberlode: The data folder " + data + " is in use by another copy of the game\n");
  EXPECT_EQ(Names(data), before) << "nothing read or written";
  ::close(fd);
  // Once the first copy is gone the folder is free.
  r = Game("--seconds 1 --data-dir " + data);
  // The lock file was still there when this run began; closing the descriptor released the lock,
  // so a leftover file alone does not block a start.
  EXPECT_EQ(r.status, 0) << r.output;
}

// Found once at start, not by every failing write: one line, and the game
// plays without saving. As root the folder is out of reach only for somebody
// else, so these run as "nobody" (and are skipped when that cannot be done).
TEST_F(DataFolder, AFolderOrLockTheGameCannotWriteIsSaidOnceAndNothingIsWritten) {
  struct Case {
    const char* what;
    std::function<void(const std::string& data)> make;
    std::string line;  // the one line, with {} for the folder
  };
  const Case cases[] = {
      {"a read-only folder", [](const std::string& d) { fs::permissions(d, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec, fs::perm_options::replace); },
       "The data folder {} cannot be written (Permission denied); playing without saving"},
      {"a lock file of someone else's, 0000",
       [](const std::string& d) {
         fs::permissions(d, fs::perms::all, fs::perm_options::replace);
         std::ofstream(d + "/emberlode.lock") << "";
         fs::permissions(d + "/emberlode.lock", fs::perms::none, fs::perm_options::replace);
       },
       "The lock file {}/emberlode.lock cannot be opened (Permission denied), so a second copy could not be kept out; playing without saving"},
      {"a dangling link as the lock",
       [](const std::string& d) {
         fs::permissions(d, fs::perms::all, fs::perm_options::replace);
         fs::create_symlink(d + "/../elsewhere.lock", d + "/emberlode.lock");
       },
       "The lock file {}/emberlode.lock cannot be opened (a link stands there; it is left alone), so a second copy could not be kept out; playing without saving"},
  };
  if (::geteuid() == 0 && std::system("setpriv --reuid=65534 --regid=65534 --clear-groups true") != 0)
    GTEST_SKIP() << "cannot run as nobody";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace);
    fs::remove_all(data);
    fs::create_directories(data);
    fs::permissions(root, fs::perms::all, fs::perm_options::replace);
    c.make(data);
    const std::vector<std::string> before = Names(data);
    GameRun r = Game("--seconds 20 --autoplay --data-dir " + data, true);
    EXPECT_EQ(r.status, 0) << r.output;
    std::string line = c.line;
    for (size_t at; (at = line.find("{}")) != std::string::npos;) line.replace(at, 2, data);
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    // Only that line names the folder (nobody's cache may be out of reach too, said apart).
    int naming = 0;
    std::istringstream lines(r.output);
    for (std::string l; std::getline(lines, l);) naming += l.find(data) != std::string::npos;
    EXPECT_EQ(naming, 1) << r.output;
    EXPECT_EQ(Names(data), before) << "nothing written";
    EXPECT_FALSE(fs::exists(root + "/elsewhere.lock"));
  }
}

}  // namespace
