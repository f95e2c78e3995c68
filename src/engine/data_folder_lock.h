#pragma once
// One copy of the game per data folder: the first holds an advisory lock on
// "emberlode.lock" in the folder until it exits; a second copy learns that
// the folder is in use before it reads or writes anything there.
#include <string>

namespace eng {

class DataFolderLock {
 public:
  // Empty when this process now holds the folder (or the folder cannot hold
  // a lock file at all, as a read-only one; nothing can be saved there
  // anyway); else the line to print.
  static std::string Acquire(const std::string& dir);
  static void Release();
};

}  // namespace eng
