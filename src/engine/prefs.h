#pragma once
// The small key-value preferences store, kept in "prefs.json" in the data folder.
#include <string>

namespace eng {

class Prefs {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static void Save();
  // Forget what is in memory; the next access reads the file again.
  static void Unload();
};

}  // namespace eng
