#pragma once
// The app's persistent data folder: --data-dir, else $EMBERLODE_DATA_DIR,
// else the user's data folder ($XDG_DATA_HOME/emberlode or ~/.local/share/emberlode).
#include <string>

namespace eng {

class AppPaths {
 public:
  static const std::string& PersistentDataPath();
  // Also creates it, and checks that the game may search, read and write it.
  static void SetPersistentDataPath(const std::string& dir);
  static std::string DefaultDataPath();
  static std::string Join(const std::string& dir, const std::string& file);
  // Empty when the folder can be used; else one line naming the folder and
  // the reason. The game then plays without reading or saving anything.
  static const std::string& DataFolderProblem();
  // Empty when the game may write in the folder; else the one line said about
  // it (the folder cannot be used or written, or its lock cannot be taken).
  // The game then reads what is there and saves nothing.
  static const std::string& WritingProblem();
  // Says `line` once as an error; nothing is written in the folder from now on.
  static void StopWriting(const std::string& line);
  // True when `path` lies in the data folder (its writes follow WritingProblem).
  static bool InDataFolder(const std::string& path);
};

}  // namespace eng
