/*
 * Picks the folder for saved data, creates it and tests whether it can be used and written.
 * Setting the path runs these checks and leaves the outcome in shared strings, where empty means
 * no problem. The first call for the path chooses the default if none was set, and a failure turns
 * writing off with a logged reason instead of stopping the program.
 */
#include "engine/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/log.h"
#include "engine/safe_file.h"

namespace eng {
namespace {
std::string g_path;
std::string g_problem;
std::string g_writing;

// Why the folder cannot serve as the data folder, or empty.
std::string FolderProblem(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  // Listing and entering are tested here; writing is tested later with a real file.
  if (::access(dir.c_str(), R_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}
}  // namespace

std::string AppPaths::DefaultDataPath() {
  // A variable that is set but empty counts as unset, so the next choice is tried.
  if (const char* env = std::getenv("EMBERLODE_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/emberlode";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/emberlode";
  return "./emberlode-data";
}

const std::string& AppPaths::PersistentDataPath() {
  if (g_path.empty()) SetPersistentDataPath(DefaultDataPath());
  return g_path;
}

void AppPaths::SetPersistentDataPath(const std::string& dir) {
  g_path = dir;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  g_problem = FolderProblem(dir);
  if (!g_problem.empty()) {
    // A folder that could not be made says why it could not; one that exists says what is wrong with it.
    const bool missing = g_problem == std::strerror(ENOENT);
    g_problem = "The data folder " + dir + " cannot be used (" + (ec && missing ? ec.message() : g_problem) +
                "); playing without saving";
    Log::Error(g_problem);
    g_writing = g_problem;
    return;
  }
  // Clears the last folder's reason, because StopWriting keeps the first one it finds.
  g_writing.clear();
  // Found once here rather than by every failing write of the run.
  std::string temp, why;
  const int fd = SafeFile::CreateTemporary(Join(dir, ".emberlode-write-check"), &temp, &why);
  if (fd < 0) {
    StopWriting("The data folder " + dir + " cannot be written (" + why + "); playing without saving");
    return;
  }
  ::close(fd);
  ::unlink(temp.c_str());
}

const std::string& AppPaths::WritingProblem() { return g_writing; }

void AppPaths::StopWriting(const std::string& line) {
  // Only the first reason is kept and logged, so repeated failures do not fill the log.
  if (!g_writing.empty()) return;
  g_writing = line;
  Log::Error(line);
}

bool AppPaths::InDataFolder(const std::string& path) {
  const std::string& dir = PersistentDataPath();
  // The slash check keeps a neighbour out: with /data, /data/a is inside, but /database/a and
  // /data itself are not.
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

const std::string& AppPaths::DataFolderProblem() { return g_problem; }

std::string AppPaths::Join(const std::string& dir, const std::string& file) {
  return (std::filesystem::path(dir) / file).string();
}

}  // namespace eng
