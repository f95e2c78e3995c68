#pragma once
// One copy of the game per data folder: the first holds an advisory lock on
// "emberlode.lock" in the folder until it exits; a second copy learns that
// the folder is in use before it reads or writes anything there.
#include <string>

namespace eng {

class DataFolderLock {
 public:
  // The line to print when another copy holds the folder; else empty: this
  // process holds it, or (said in one line) the lock cannot be opened or
  // taken and the game plays without saving, never as a second writer.
  static std::string Acquire(const std::string& dir);
  static void Release();
};

}  // namespace eng
