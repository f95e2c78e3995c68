#pragma once
// The app's persistent data folder: --data-dir, else $EMBERLODE_DATA_DIR,
// else the user's data folder ($XDG_DATA_HOME/emberlode or ~/.local/share/emberlode).
#include <string>

namespace eng {

class AppPaths {
 public:
  static const std::string& PersistentDataPath();
  // Also creates it, and checks that the game may search and read it.
  static void SetPersistentDataPath(const std::string& dir);
  static std::string DefaultDataPath();
  static std::string Join(const std::string& dir, const std::string& file);
  // Empty when the folder can be used; else one line naming the folder and
  // the reason. The game then plays without reading or saving anything.
  static const std::string& DataFolderProblem();
};

}  // namespace eng
