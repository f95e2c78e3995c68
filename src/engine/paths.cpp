#include "engine/paths.h"

#include <cstdlib>
#include <filesystem>

#include "engine/log.h"

namespace eng {
namespace {
std::string g_path;
}

std::string AppPaths::DefaultDataPath() {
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
  if (ec) Log::Error("Cannot create the data folder " + dir + ": " + ec.message());
}

std::string AppPaths::Join(const std::string& dir, const std::string& file) {
  return (std::filesystem::path(dir) / file).string();
}

}  // namespace eng
