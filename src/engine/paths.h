#pragma once
// The app's persistent data folder: --data-dir, else $EMBERLODE_DATA_DIR,
// else the user's data folder ($XDG_DATA_HOME/emberlode or ~/.local/share/emberlode).
#include <string>

namespace eng {

class AppPaths {
 public:
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(const std::string& dir);  // also creates it
  static std::string DefaultDataPath();
  static std::string Join(const std::string& dir, const std::string& file);
};

}  // namespace eng
