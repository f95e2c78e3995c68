/*
 * Finds the data folder, reads its files within a size limit, and turns broken rules in their JSON
 * into errors that name the entry. The folder is searched for on first use and then shared behind
 * a mutex, so a change of folder affects later reads only. File reading reports failure by an
 * empty result and a reason, while the JSON readers throw DataError; the loader template in the
 * header handles both and falls back on the built-in copy.
 */
#include "core/game_data.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/log.h"

#ifndef EMBER_SOURCE_DATA_DIR
// A relative path, so it is resolved against the working directory.
#define EMBER_SOURCE_DATA_DIR "data"
#endif

namespace ember {

// Generated at build time from data/ (cmake/embed_data.cmake).
std::optional<std::string_view> BuiltInDataFile(std::string_view name);

namespace fs = std::filesystem;

// The base class is built before the members, so the message is composed while both strings are
// still whole; only then are they moved.
DataError::DataError(std::string entry, std::string rule)
    : std::runtime_error(entry.empty() ? rule : entry + ": " + rule), entry_(std::move(entry)), rule_(std::move(rule)) {}

namespace {

std::mutex g_dirMutex;
std::string g_dir;

std::string SearchDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For a program at /opt/ember/bin/game this tries /opt/ember/data, then /opt/data.
    for (const char* up : {"../data", "../../data"}) {
      fs::path candidate = exe.parent_path() / up;
      if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
  }
  return EMBER_SOURCE_DATA_DIR;
}

}  // namespace

namespace data {

std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

const nlohmann::json& Field(const nlohmann::json& obj, const std::string& entry, const char* key) {
  if (!obj.is_object()) throw DataError(entry, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) throw DataError(entry, std::string("\"") + key + "\" is missing");
  return *it;
}

std::string Text(const nlohmann::json& obj, const std::string& entry, const char* key) {
  const nlohmann::json& v = Field(obj, entry, key);
  if (!v.is_string()) throw DataError(entry, std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

std::string NonEmptyText(const nlohmann::json& obj, const std::string& entry, const char* key) {
  std::string text = Text(obj, entry, key);
  if (text.empty()) throw DataError(entry, std::string("\"") + key + "\" must not be empty");
  return text;
}

int Int(const nlohmann::json& value, const std::string& entry) {
  if (!value.is_number_integer()) throw DataError(entry, "must be a whole number");
  // A count past what int64_t holds arrives unsigned; it must not wrap into range.
  if (value.is_number_unsigned() && value.get<uint64_t>() > 1000000) throw DataError(entry, "is out of range");
  // Without the unsigned check above, 18446744073709551615 would turn into -1 here and pass as in
  // range.
  const auto n = value.get<int64_t>();
  if (n < -1000000 || n > 1000000) throw DataError(entry, "is out of range");
  return int(n);
}

int Int(const nlohmann::json& obj, const std::string& entry, const char* key) {
  const nlohmann::json& v = Field(obj, entry, key);
  // The other overload knows the entry but not the key, so its rule is rethrown with the key in
  // front, as in "count" is out of range.
  try {
    return Int(v, entry);
  } catch (const DataError& e) {
    throw DataError(entry, std::string("\"") + key + "\" " + e.rule());
  }
}

const nlohmann::json& List(const nlohmann::json& obj, const std::string& entry, const char* key) {
  const nlohmann::json& v = Field(obj, entry, key);
  if (!v.is_array()) throw DataError(entry, std::string("\"") + key + "\" must be a list");
  return v;
}

bool Bool(const nlohmann::json& obj, const std::string& entry, const char* key, bool absent) {
  if (!obj.is_object()) throw DataError(entry, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) return absent;
  // Only a missing key gives `absent`; a key that is present with null is an error.
  if (!it->is_boolean()) throw DataError(entry, std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

std::string Quoted(const std::string& text) {
  // text[cut] is the first byte dropped. If a two-byte character fills bytes 39 and 40, the cut
  // moves back to 39 and the whole character goes.
  size_t cut = 40;
  if (text.size() <= cut) return "\"" + text + "\"";
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  return "\"" + text.substr(0, cut) + "...\"";
}

}  // namespace data

std::string GameData::Dir() {
  // The lock is held through the search, so threads arriving together search once; the result is a
  // copy, which a later SetDir cannot change.
  std::lock_guard lock(g_dirMutex);
  if (g_dir.empty()) g_dir = SearchDir();
  return g_dir;
}

void GameData::SetDir(const std::string& dir) {
  std::lock_guard lock(g_dirMutex);
  g_dir = dir;
}

std::string GameData::PathOf(const std::string& name) { return (fs::path(Dir()) / name).string(); }

std::optional<std::string> GameData::ReadText(const std::string& name, std::string* why, size_t maxBytes) {
  const std::string path = PathOf(name);
  auto fail = [&](const std::string& rule) -> std::optional<std::string> {
    // `why` may be null for callers who need no reason.
    if (why) *why = Describe(name, "", rule + " (" + path + ")");
    return std::nullopt;
  };
  // stat, not open, first: a FIFO or a device must never block the start.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return fail("missing");
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  if (size_t(st.st_size) > maxBytes) return fail("larger than " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("not readable");
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file sets a fail bit on `text`, not the bad bit on `in`, so it comes back as an empty
  // string and is rejected later as invalid JSON.
  if (in.bad()) return fail("not readable");
  return text.str();
}

std::optional<std::string_view> GameData::BuiltIn(const std::string& name) { return BuiltInDataFile(name); }

std::string GameData::Describe(const std::string& name, const std::string& entry, const std::string& rule) {
  return "data/" + name + ": " + (entry.empty() ? "" : entry + ": ") + rule;
}

void GameData::ReportFallback(const std::string& name, const std::string& why) {
  eng::Log::Error(why + "; using the built-in copy");
}

}  // namespace ember
