#include "engine/prefs.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/paths.h"
#include "engine/reset.h"

namespace eng {
namespace {
struct PrefsState {
  bool loaded = false;
  nlohmann::json data = nlohmann::json::object();
};
PrefsState& S() {
  static PrefsState s;
  return s;
}
std::string FilePath() { return AppPaths::Join(AppPaths::PersistentDataPath(), "prefs.json"); }
nlohmann::json& Data() {
  auto& s = S();
  if (!s.loaded) {
    s.loaded = true;
    s.data = nlohmann::json::object();
    std::ifstream in(FilePath());
    if (in) {
      auto parsed = nlohmann::json::parse(in, nullptr, false);
      if (parsed.is_object())
        s.data = std::move(parsed);
      else
        Log::Warning("Preferences file " + FilePath() + " is unreadable; starting with empty preferences");
    }
  }
  return s.data;
}
AutoReset g_reset{"eng.prefs", [] { Prefs::Unload(); }};
}  // namespace

bool Prefs::HasKey(const std::string& k) { return Data().contains(k); }
int Prefs::GetInt(const std::string& k, int f) {
  auto& d = Data();
  auto it = d.find(k);
  return (it != d.end() && it->is_number_integer()) ? it->get<int>() : f;
}
void Prefs::SetInt(const std::string& k, int v) { Data()[k] = v; Save(); }
float Prefs::GetFloat(const std::string& k, float f) {
  auto& d = Data();
  auto it = d.find(k);
  return (it != d.end() && it->is_number()) ? it->get<float>() : f;
}
void Prefs::SetFloat(const std::string& k, float v) { Data()[k] = v; Save(); }
std::string Prefs::GetString(const std::string& k, const std::string& f) {
  auto& d = Data();
  auto it = d.find(k);
  return (it != d.end() && it->is_string()) ? it->get<std::string>() : f;
}
void Prefs::SetString(const std::string& k, const std::string& v) { Data()[k] = v; Save(); }
void Prefs::DeleteKey(const std::string& k) { Data().erase(k); Save(); }
void Prefs::DeleteAll() { Data() = nlohmann::json::object(); Save(); }
void Prefs::Save() {
  // Written whole to a side file and renamed, so a crash never leaves half a file.
  std::string path = FilePath();
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << Data().dump(2);
    if (!out) {
      Log::Error("Cannot write preferences to " + tmp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) Log::Error("Cannot replace " + path + ": " + ec.message());
}
void Prefs::Unload() {
  S().loaded = false;
  S().data = nlohmann::json::object();
}

}  // namespace eng
