#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/app_context.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/safe_file.h"

namespace eng {
namespace {
struct PrefsState {
  bool loaded = false;
  bool mayWrite = true;  // false when the file is out of reach: it stays as it is
  bool failing = false;  // the last write failed (and said so)
  nlohmann::json data = nlohmann::json::object();
};
PrefsState& S() { return AppContext::Current().Get<PrefsState>(); }
constexpr size_t kMaxPrefsBytes = size_t{1} << 20;
std::string FilePath() { return AppPaths::Join(AppPaths::PersistentDataPath(), "prefs.json"); }

// Moves a file whose content is no preferences out of the way, as the save store does.
void SetAside(const std::string& path, const std::string& why) {
  std::string aside = path + ".unreadable";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as a taken name. With
  // .unreadable present the next try is .unreadable.2, then .unreadable.3, so earlier copies
  // survive.
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = path + ".unreadable." + std::to_string(n);
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    S().mayWrite = false;
    Log::Error("The preferences file " + path + " " + why + " and could not be moved aside (" + ec.message() +
               "); using the defaults without saving them");
    return;
  }
  Log::Error("The preferences file " + path + " " + why + "; kept it as " + aside + " and using the defaults");
}

// The file's text, or nothing (with the reason reported) when it cannot be used.
std::optional<std::string> ReadPrefsFile(const std::string& path) {
  if (!AppPaths::DataFolderProblem().empty()) {
    S().mayWrite = false;
    return std::nullopt;
  }
  SafeFile::ReadResult r = SafeFile::ReadRegular(path, kMaxPrefsBytes);
  switch (r.status) {
    case SafeFile::ReadStatus::Ok:
      return std::move(r.bytes);
    case SafeFile::ReadStatus::Missing:
      return std::nullopt;
    case SafeFile::ReadStatus::TooLarge:
      SetAside(path, "is larger than 1 MiB");
      return std::nullopt;
    case SafeFile::ReadStatus::NotRegular:
      S().mayWrite = false;
      Log::Error("The preferences file " + path + " is not a regular file (" + r.why +
                 "); using the defaults without saving them");
      return std::nullopt;
    case SafeFile::ReadStatus::Failed:
      break;
  }
  S().mayWrite = false;
  Log::Error("The preferences file " + path + " cannot be opened (" + r.why +
             "); using the defaults without saving them");
  return std::nullopt;
}

nlohmann::json& Data() {
  auto& s = S();
  if (!s.loaded) {
    s.loaded = true;
    s.data = nlohmann::json::object();
    const std::string path = FilePath();
    // What an interrupted save of the preferences left behind.
    struct stat st {};
    if (AppPaths::DataFolderProblem().empty()) {
      if (::lstat((path + ".tmp").c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink((path + ".tmp").c_str());
      SafeFile::RemoveLeftoverTemporaries(path);
    }
    if (std::optional<std::string> text = ReadPrefsFile(path)) {
      auto parsed = nlohmann::json::parse(*text, nullptr, false);
      if (parsed.is_object())
        s.data = std::move(parsed);
      else if (!text->empty())
        SetAside(path, "is unreadable");
    }
  }
  return s.data;
}
}  // namespace

bool Prefs::HasKey(const std::string& k) { return Data().contains(k); }
int Prefs::GetInt(const std::string& k, int f) {
  auto& d = Data();
  auto it = d.find(k);
  return (it != d.end() && it->is_number_integer()) ? it->get<int>() : f;
}
void Prefs::SetInt(const std::string& k, int v) { Data()[k] = v; Save(); }
void Prefs::Save() {
  // Written whole to a side file and renamed, so a crash never leaves half a file.
  std::string path = FilePath();
  Data();
  if (!S().mayWrite || !AppPaths::WritingProblem().empty()) return;  // said where it was found
  const std::string text = Data().dump(2);
  std::string why;
  if (SafeFile::Replace(path, text, &why)) {
    if (S().failing) Log::Warning("The preferences are written to " + path + " again");
    S().failing = false;
    return;
  }
  // Said once while it lasts, not at every change of a setting.
  if (!S().failing) Log::Error("Cannot write preferences to " + path + " (" + why + ")");
  S().failing = true;
}
void Prefs::Unload() {
  S().loaded = false;
  S().mayWrite = true;
  S().failing = false;
  S().data = nlohmann::json::object();
}

}  // namespace eng
