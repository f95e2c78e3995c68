#pragma once
// The small key-value preferences store, kept in "prefs.json" in the data folder.
#include <string>

namespace eng {

class Prefs {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float fallback = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // Forget what is in memory; the next access reads the file again.
  static void Unload();
};

}  // namespace eng
