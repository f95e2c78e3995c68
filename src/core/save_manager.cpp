#include "core/save_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <unordered_map>

#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save/save_file.h"
#include "core/save/save_keys.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/safe_file.h"

namespace ember {

namespace fs = std::filesystem;

namespace {

// The store keeps the map's order (insertion order), which is also the file's.
struct Store {
  std::vector<SaveEntry> items;
  std::unordered_map<std::string, size_t> index;
  bool hasFileBeenRead = false;
  bool canWrite = false;
  bool hasBeenInstantiated = false;
  bool keepUnreadableFile = false;  // it could not be moved aside, so nothing may replace it
  std::string notSavingBecause;     // said once; every write of this run is skipped
  std::vector<uint8_t> lastWritten;  // what this run last put in the file
  struct stat lastWrittenStat {};    // and how the file looked right after
  bool writeFailing = false;         // the last write failed and said so
  float sessionStartTime = 0;
  uint64_t changes = 0;  // SetData, RemoveData and wipes of this run

  SaveEntry* Find(const std::string& key) {
    auto it = index.find(key);
    return it == index.end() ? nullptr : &items[it->second];
  }
  void Clear() {
    items.clear();
    index.clear();
  }
  void Erase(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return;
    items.erase(items.begin() + long(it->second));
    index.clear();
    for (size_t i = 0; i < items.size(); ++i) index[items[i].key] = i;
  }
};
Store& S() { return eng::AppContext::Current().Get<Store>(); }

// The first free name beside the save file for a copy of it ("SaveData.dat.bad", ".bad.2", ...).
std::string FreeAsideName(const std::string& path, const std::string& suffix) {
  std::string candidate = path + suffix;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) candidate = path + suffix + "." + std::to_string(n);
  return candidate;
}

// Copies the file as it is to "SaveData.dat.bad" (or the next free name)
// before the store changes what it held. When that fails the file must stay
// as it is, so this run does not save. `what` says what is wrong with it.
void CopyAside(const std::string& path, const std::string& what, Store& s) {
  std::string aside, why;
  bool copied = false;
  // A new file each time: a name taken meanwhile (or a link planted there) is passed over.
  for (int attempt = 0; attempt < 100 && !copied; ++attempt) {
    aside = FreeAsideName(path, ".bad");
    copied = eng::SafeFile::CopyToNew(path, aside, &why);
    if (!copied && errno != EEXIST) break;
  }
  if (!copied) {
    eng::Log::Error("The save file " + path + " " + what + " and could not be copied aside (" + why +
                    "); this run does not save, so the file stays as it is");
    s.keepUnreadableFile = true;
    s.notSavingBecause = "the save file could not be copied aside";
  } else {
    eng::Log::Error("The save file " + what + "; kept a copy as " + aside);
  }
}

// Wrong values are mended before anything reads them; the file as it was is
// copied aside first, so whatever the player had can still be recovered.
void MendValues(const std::string& path, std::vector<SaveEntry>& entries,
                const std::vector<SaveValueReport>& unreadable, Store& s) {
  std::vector<SaveValueReport> reports = RepairSaveEntries(entries, unreadable);
  if (reports.empty()) return;
  CopyAside(path, "holds wrong values", s);
  for (const SaveValueReport& r : reports) eng::Log::Error(r.message);
}

// open-or-create: the file exists from now on, made in the folder and never through a link.
void CreateMissing(const std::string& path) {
  if (!eng::AppPaths::WritingProblem().empty()) return;
  std::string why;
  const int fd = eng::SafeFile::OpenForWriting(path, O_WRONLY, &why);
  if (fd >= 0) ::close(fd);
}

// The file is still the one this run last wrote (nobody removed or replaced it since).
bool StillAsWritten(const Store& s, const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  const struct stat& w = s.lastWrittenStat;
  return st.st_dev == w.st_dev && st.st_ino == w.st_ino && st.st_size == w.st_size &&
         st.st_mtim.tv_sec == w.st_mtim.tv_sec && st.st_mtim.tv_nsec == w.st_mtim.tv_nsec;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A failing write is said once, and once more when writing works again, not at every write.
void ReportWrite(Store& s, const std::string& path, const SaveFile::WriteResult& r) {
  if (r.ok) {
    if (s.writeFailing) eng::Log::Warning("The save file " + path + " is written again");
    s.writeFailing = false;
    return;
  }
  // The old file is still whole; the store stays in memory for the next write.
  if (!s.writeFailing)
    eng::Log::Error("The save file " + path + " could not be written: " + r.error);
  else
    eng::Log::Info("The save file " + path + " still cannot be written: " + r.error);
  s.writeFailing = true;
}

// The file stays as it is for this run, which plays without saving.
void PlayWithoutSaving(Store& s, const std::string& why) {
  s.notSavingBecause = why;
  s.hasFileBeenRead = true;
  s.keepUnreadableFile = true;
}

// The file's entries become the store, mended first; built aside and taken
// whole, so a failed read leaves the store as it was.
void TakeEntries(Store& s, const std::string& path, SaveFile::Result& r) {
  std::vector<SaveEntry> entries = std::move(r.entries);
  std::unordered_map<std::string, size_t> seen;
  for (auto& e : entries)
    if (!seen.emplace(e.key, 0).second) throw SaveFileUnreadable(path, "the key \"" + e.key + "\" is saved twice");
  MendValues(path, entries, r.unreadable, s);
  Store fresh;
  for (auto& e : entries) {
    fresh.index[e.key] = fresh.items.size();
    if (IsNull(e.value)) e.value = std::monostate{};
    fresh.items.push_back(std::move(e));
  }
  // Every operation reads before it adds, so the store is empty here.
  s.items = std::move(fresh.items);
  s.index = std::move(fresh.index);
  s.hasFileBeenRead = true;
}

}  // namespace

// ---- the store ----------------------------------------------------------------

std::string SaveManager::nameOfSavingFile() {
  return eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), "SaveData.dat");
}

bool SaveManager::canWrite() { return S().canWrite; }
uint64_t SaveManager::Changes() { return S().changes; }
bool SaveManager::hasFileBeenRead() { return S().hasFileBeenRead; }

std::vector<std::string> SaveManager::Keys() {
  std::vector<std::string> out;
  for (auto& e : S().items) out.push_back(e.key);
  return out;
}

void SaveManager::ReadFromFile() {
  Store& s = S();
  if (s.hasFileBeenRead) return;
  eng::Log::Info("Reading from file.");
  const std::string path = nameOfSavingFile();
  if (const std::string& folder = eng::AppPaths::DataFolderProblem(); !folder.empty()) {
    PlayWithoutSaving(s, folder);  // already reported where the folder was chosen
    return;
  }
  if (IsLink(path)) {
    const std::string why = "The save file " + path + " is a link; it is left alone and this run plays without saving";
    eng::Log::Error(why);
    PlayWithoutSaving(s, why);
    return;
  }
  if (int n = SaveFile::RemoveLeftoverTemporaries(path))
    eng::Log::Warning("Removed " + std::to_string(n) + " temporary file(s) left by an interrupted save");
  SaveFile::Result r = SaveFile::Read(path);
  if (r.cannotOpen) {
    // Not the player's save gone bad, only out of reach: it stays as it is.
    const std::string why = "The save file " + path + " cannot be opened (" + r.error + "); playing without saving";
    eng::Log::Error(why);
    PlayWithoutSaving(s, why);
    return;
  }
  if (r.missing) {
    CreateMissing(path);
    r.ok = true;
  }
  if (!r.ok) throw SaveFileUnreadable(path, r.error);
  TakeEntries(s, path, r);
}

void SaveManager::WriteToFile() { WriteFile(false); }

void SaveManager::WriteFile(bool skipUnchanged) {
  Store& s = S();
  if (!s.canWrite) {
    eng::Log::Info("Writing disabled");
    return;
  }
  const std::string path = nameOfSavingFile();
  if (const std::string& why = eng::AppPaths::WritingProblem(); !why.empty()) {
    eng::Log::Info("Not writing: " + why);  // said as an error once, when it was found
    return;
  }
  if (s.keepUnreadableFile) {
    if (s.notSavingBecause.empty())
      eng::Log::Error("Not writing: the unreadable save file " + path + " is kept as it is for this run");
    else
      eng::Log::Info("Not writing: " + s.notSavingBecause);
    return;
  }
  SaveFile::WriteResult r;
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveFile::Encode(s.items);
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  if (r.error.empty()) {
    // Progress points come often (a scene change right after a move); the
    // same bytes need no second flush and rename.
    if (skipUnchanged && bytes == s.lastWritten && StillAsWritten(s, path)) return;
    eng::Log::Info("Writing to file.");
    r = SaveFile::WriteBytes(path, bytes);
    if (r.ok) {
      s.lastWritten = std::move(bytes);
      if (::lstat(path.c_str(), &s.lastWrittenStat) != 0) s.lastWritten.clear();
    }
  }
  ReportWrite(s, path, r);
}

void SaveManager::WriteProgress() {
  if (S().canWrite) WriteFile(true);
}

void SaveManager::WipeFile() {
  Store& s = S();
  eng::Log::Info("Wiping file.");
  ++s.changes;
  s.Clear();
  s.lastWritten.clear();
  // The store stays empty and read; the file stays as it is.
  if (s.keepUnreadableFile || !eng::AppPaths::WritingProblem().empty()) return;
  SaveFile::WriteResult r = SaveFile::Delete(nameOfSavingFile());
  if (!r.ok) eng::Log::Error("The save file " + nameOfSavingFile() + " could not be deleted: " + r.error);
  s.hasFileBeenRead = false;
}

void SaveManager::DisableWriting() { S().canWrite = false; }

SaveValue SaveManager::GetData(const std::string& key) {
  SaveEntry* e = S().Find(key);
  return e ? e->value : SaveValue{};
}

void SaveManager::SetData(const std::string& key, SaveValue value) {
  ReadFromFile();
  Store& s = S();
  ++s.changes;
  if (IsNull(value)) value = std::monostate{};
  // Judged as it comes in, like a value of the file, so every read finds it sound.
  std::vector<SaveValueReport> reports;
  value = SoundValue(key, std::move(value), reports);
  for (const SaveValueReport& r : reports) eng::Log::Error(r.message);
  if (!reports.empty() && IsNull(value)) {
    s.Erase(key);  // a default only the key's creator knows
    return;
  }
  if (SaveEntry* e = s.Find(key)) {
    e->value = std::move(value);
    return;
  }
  s.index[key] = s.items.size();
  s.items.push_back(SaveEntry{key, std::move(value)});
}

void SaveManager::SetDefault(const std::string& key, SaveValue value) {
  ReadFromFile();
  if (IsNull(GetData(key))) SetData(key, std::move(value));
}

void SaveManager::RemoveData(const std::string& key) {
  ReadFromFile();
  ++S().changes;
  S().Erase(key);
}

// ---- the component ------------------------------------------------------------

void SaveManager::ReadOrSetAside() {
  try {
    ReadFromFile();
    return;
  } catch (const SaveFileUnreadable& e) {
    const std::string path = nameOfSavingFile();
    const std::string aside = FreeAsideName(path, ".unreadable");
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
      eng::Log::Error("The save file " + path + " cannot be read (" + e.reason() +
                      ") and could not be moved aside (" + ec.message() +
                      "); starting with an empty store that is not saved");
      S().hasFileBeenRead = true;
      S().keepUnreadableFile = true;
      return;
    }
    eng::Log::Error("The save file cannot be read (" + e.reason() + "); kept it as " + aside +
                    " and started with an empty store");
  }
  ReadFromFile();
}

void SaveManager::Awake() {
  Store& s = S();
  if (s.hasBeenInstantiated) eng::Destroy(&gameObject());  // goes at the end of this frame, writing as it goes
  eng::DontDestroyOnLoad(&gameObject());
  s.hasBeenInstantiated = true;
  ReadOrSetAside();
  if (std::holds_alternative<std::monostate>(GetData(keys::kSaveDataRefresh))) {
    // The first-run wipe; a store that held something is kept aside first.
    if (const std::string why = WipeReason(s.items); !why.empty() && !s.keepUnreadableFile) {
      std::error_code ec;
      if (fs::exists(nameOfSavingFile(), ec))
        CopyAside(nameOfSavingFile(), "is wiped: " + why + ", so it counts as a first run", s);
      else
        eng::Log::Error("The store is wiped: " + why + ", so it counts as a first run");
    }
    WipeFile();
    SetData(keys::kSaveDataRefresh, 1.0f);
  }
  ReadFromFile();
  s.canWrite = true;
  s.sessionStartTime = eng::Time::realtimeSinceStartup();
}

// Both come right after a progress point more often than not (a scene change
// destroys the store component after the scene loader wrote): the same bytes
// already on the file need no second flush and rename.
void SaveManager::OnApplicationPause(bool) { WriteFile(true); }

void SaveManager::OnApplicationQuit() {
  parameters_.Clear();
  parameters_.Add("Session length (total)", float(eng::Time::realtimeSinceStartup() - S().sessionStartTime));
  if (!sessionEndEvent) return;
  try {
    sessionEndEvent->Invoke(parameters_);
  } catch (const std::exception& e) {
    eng::Log::Error("The session end report failed: " + std::string(e.what()));
  }
}

void SaveManager::OnDestroy() { WriteFile(true); }

}  // namespace ember
