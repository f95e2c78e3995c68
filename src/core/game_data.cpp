/*
 * Finds, reads and checks the JSON files of designer data, and turns what goes wrong into one
 * printable line. ReadText takes the bytes from the overlay folder when that has an entry of the
 * name, else from the folder Dir() settles on; a parse function then walks the document with the
 * readers in `data`, which throw DataError with the place and the rule. Describe joins file, place
 * and rule, and ReportFallback logs the line. The folder is shared state behind a mutex, searched
 * for on first use and then kept, so SetDir has to come before the reads it should affect.
 */
#include "core/game_data.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/game_names.h"
#include "engine/log.h"
#include "engine/safe_file.h"

// The last resort: the web build's packaged folder, else data/ of the working folder.
#ifndef EMBER_SOURCE_DATA_DIR
#define EMBER_SOURCE_DATA_DIR "data"
#endif
// Where an install puts data/, from the folder of the program (set by the build).
#ifndef EMBER_INSTALLED_DATA_DIR
#define EMBER_INSTALLED_DATA_DIR "../share/emberlode/data"
#endif

namespace ember {

// Generated at build time from data/ (cmake/embed_data.cmake).
std::optional<std::string_view> BuiltInDataFile(std::string_view name);

namespace fs = std::filesystem;

// The base is built before the members, so the message is put together from both texts before they
// are moved from.
DataError::DataError(std::string entry, std::string rule)
    : std::runtime_error(entry.empty() ? rule : entry + ": " + rule), entry_(std::move(entry)), rule_(std::move(rule)) {}

namespace {

std::mutex g_dirMutex;
// Guarded by g_dirMutex; empty means that no folder has been set or searched for yet.
std::string g_dir;

std::string SearchDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed first: <prefix>/bin/../../data would be a stranger's /data.
    for (const char* up : {EMBER_INSTALLED_DATA_DIR, "../data", "../../data"}) {
      fs::path candidate = exe.parent_path() / up;
      // An error in the test reads as "no folder here" and the next candidate is tried.
      if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
    }
  }
  return EMBER_SOURCE_DATA_DIR;
}

}  // namespace

namespace data {

std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// The result refers into `obj` and is good for only as long as that document lives.
const nlohmann::json& Field(const nlohmann::json& obj, const std::string& entry, const char* key) {
  // find() on a list or a number returns end(), so without this test the error would wrongly name
  // a missing key.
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
  // True for signed and unsigned integers alike; 2.0 is stored as a floating-point number and is
  // refused.
  if (!value.is_number_integer()) throw DataError(entry, "must be a whole number");
  // A count past what int64_t holds arrives unsigned; it must not wrap into range.
  if (value.is_number_unsigned() && value.get<uint64_t>() > 1000000) throw DataError(entry, "is out of range");
  const auto n = value.get<int64_t>();
  if (n < -1000000 || n > 1000000) throw DataError(entry, "is out of range");
  return int(n);
}

int Int(const nlohmann::json& obj, const std::string& entry, const char* key) {
  const nlohmann::json& v = Field(obj, entry, key);
  // Puts the key before the rule, as in "cost" must be a whole number. Field stays outside the try
  // because its errors name the key already.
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

// `absent` covers a missing key alone: a key that is there with null or 0 still throws.
bool Bool(const nlohmann::json& obj, const std::string& entry, const char* key, bool absent) {
  if (!obj.is_object()) throw DataError(entry, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) return absent;
  if (!it->is_boolean()) throw DataError(entry, std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

namespace {
// The length of the UTF-8 character at `p` (at most `left` bytes), or 0 when it is none.
size_t CharLength(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  // Also keeps the loop below from reading past the end when the text stops inside a character.
  if (n == 0 || n > left) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  // Joins the payload bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  const uint32_t cp = n == 1   ? c
                      : n == 2 ? (c & 0x1Fu) << 6 | (p[1] & 0x3Fu)
                      : n == 3 ? (c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu)
                               : (c & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
  // The least code point that needs n bytes, indexed by n. C0 80 decodes to 0, below 0x80, and is
  // refused as overlong.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) return 0;               // a control character
  return n;
}
}  // namespace

std::string Printable(std::string_view text, size_t maxBytes) {
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    std::string piece;
    // On a bad character one byte is escaped and the scan goes on at the next, so C2 85, a control
    // character in two bytes, comes out as \xc2\x85.
    if (const size_t n = CharLength(p + i, text.size() - i)) {
      piece.assign(text.substr(i, n));
      i += n;
    } else {
      static const char kHex[] = "0123456789abcdef";
      piece = {'\\', 'x', kHex[p[i] >> 4], kHex[p[i] & 15]};
      ++i;
    }
    // Tested before the piece is added, so neither a character nor an escape is split. The note
    // comes on top of maxBytes and gives the length of the input, not of the output.
    if (out.size() + piece.size() > maxBytes) return out + "... (" + std::to_string(text.size()) + " bytes)";
    out += piece;
  }
  return out;
}

std::string Quoted(const std::string& text) {
  size_t cut = 40;
  const bool clipped = text.size() > cut;
  // With a two-byte character at 39 and 40, text[40] is a continuation byte, so cut steps back to
  // 39 and the character is dropped whole.
  if (clipped)
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
  // Appended, not "lit" + string: GCC 12 warns (-Wrestrict) about that form in its own header.
  std::string out(1, '"');
  // Clipping comes before escaping: 40 control bytes grow to 160 characters, still under
  // Printable's own limit.
  out += Printable(clipped ? std::string_view(text).substr(0, cut) : std::string_view(text));
  out += clipped ? "...\"" : "\"";
  return out;
}

}  // namespace data

std::string GameData::Dir() {
  std::lock_guard lock(g_dirMutex);
  // The search runs under the lock, so threads that ask at the same time get the same folder.
  if (g_dir.empty()) g_dir = SearchDir();
  return g_dir;
}

void GameData::SetDir(const std::string& dir) {
  std::lock_guard lock(g_dirMutex);
  g_dir = dir;
}

std::string GameData::PathOf(const std::string& name) { return (fs::path(Dir()) / name).string(); }

std::string GameData::OverlayDir() {
  // Read anew on each call, so a change of the variable counts from the next ReadText on.
  const char* dir = std::getenv(env::kDataOverlay);
  return dir ? dir : "";
}

std::optional<std::string> GameData::ReadText(const std::string& name, std::string* why, size_t maxBytes) {
  std::string path = PathOf(name);
  bool followLinks = true;
  if (const std::string overlay = OverlayDir(); !overlay.empty()) {
    // Anything of that name there stands in, even a broken one: it is then
    // reported, never quietly passed over for the shipped file.
    std::error_code ec;
    const fs::path candidate = fs::path(overlay) / name;
    // symlink_status looks at the link itself, so a dangling link counts as present and is
    // reported.
    if (fs::symlink_status(candidate, ec).type() != fs::file_type::not_found) {
      path = candidate.string();
      followLinks = false;
    }
  }
  // Takes `path` by reference, so the line names the file that was really tried; `why` may be
  // null.
  auto fail = [&](const std::string& rule) -> std::optional<std::string> {
    if (why) *why = Describe(name, "", rule + " (" + path + ")");
    return std::nullopt;
  };
  // Opened without blocking (a FIFO must never stall the start) and sized before it is read.
  eng::SafeFile::ReadResult r = eng::SafeFile::ReadRegular(path, maxBytes, followLinks);
  switch (r.status) {
    case eng::SafeFile::ReadStatus::Ok:
      return std::move(r.bytes);
    case eng::SafeFile::ReadStatus::Missing:
      return fail("missing");
    case eng::SafeFile::ReadStatus::TooLarge:
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    case eng::SafeFile::ReadStatus::NotRegular:
      return fail(r.why == "a link loop" ? r.why : "not a regular file (" + r.why + ")");
    case eng::SafeFile::ReadStatus::Failed:
      break;
  }
  return fail(r.why);
}

std::optional<std::string_view> GameData::BuiltIn(const std::string& name) { return BuiltInDataFile(name); }

std::string GameData::Describe(const std::string& name, const std::string& entry, const std::string& rule) {
  // Name and entry are cut at 200 bytes each and the rule at 400. A result looks like
  // data/map.json: nodes[2]: must be an object.
  return "data/" + data::Printable(name, 200) + ": " + (entry.empty() ? "" : data::Printable(entry, 200) + ": ") +
         data::Printable(rule);
}

void GameData::ReportFallback(const std::string& name, const std::string& why) {
  eng::Log::Error(why + "; using the built-in copy");
}

}  // namespace ember
