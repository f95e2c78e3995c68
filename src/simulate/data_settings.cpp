/*
 * Turns a settings file into whole changed copies of data files, and stores, reports or describes
 * the outcome. ReadDataSettings parses the file and hands it to Apply, which takes one data file
 * at a time: it loads the unchanged document, replaces the value at each pointer, runs the game's
 * parser on the result and keeps old value, new value and final text. Rule breaks in Apply travel
 * as a thrown Fault, which ReadDataSettings turns into a line in `why`. WriteDataOverlay puts the
 * texts into a folder, and SettingsJson builds the report form that DescribeSettings reads back.
 */
#include "simulate/data_settings.h"

#include <functional>
#include <map>

#include "battle/record/start_values.h"
#include "procgen/roster.h"
#include "assets/skills_data.h"
#include "core/game_data.h"
#include "engine/safe_file.h"
#include "map/map_graph.h"

namespace ember {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ordered = nlohmann::ordered_json;

// 1 MiB. ReadDataSettings spells the same figure in its "larger than 1 MiB" message, so the two
// change together.
constexpr size_t kMaxSettingsBytes = size_t(1) << 20;
// Counted in bytes, so a UTF-8 name with accented letters reaches the limit with fewer than 80
// characters.
constexpr size_t kMaxNameBytes = 80;

// The files a simulation may change, each with the game's own check. The
// tutorial and the texts play no part in the balance.
const std::map<std::string, std::function<void(const json&)>>& Checks() {
  // The parsed results are thrown away: a document passes when its parser returns without
  // throwing. The keys double as the list of files Apply accepts, so adding an entry here also
  // opens that file to changes.
  static const std::map<std::string, std::function<void(const json&)>> checks = {
      {MapGraph::kFileName, [](const json& doc) { MapGraph::Parse(doc); }},
      {kPlayerStartFile, [](const json& doc) { ParsePlayerStart(doc); }},
      {kSkillsFile, [](const json& doc) { ParseSkillTable(doc); }},
      {kStartingSkillsFile, [](const json& doc) { ParseStartingSkills(doc); }},
      {procgen::kRosterFile, [](const json& doc) { procgen::ParseRoster(doc); }},
  };
  return checks;
}

std::string FileNames() {
  std::string names;
  for (const auto& [name, check] : Checks()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// nullopt when the check passes, else "<entry>: <rule>".
std::optional<std::string> CheckFails(const std::string& file, const json& doc) {
  // at() throws std::out_of_range for a name without a check, and no handler here takes that, so
  // callers pass a key of Checks(). Apply tests this before it calls.
  try {
    Checks().at(file)(doc);
  } catch (const DataError& e) {
    return e.what();
  } catch (const json::exception& e) {
    return std::string("wrong kind of value (") + e.what() + ")";
  }
  return std::nullopt;
}

// The file as the game reads it with no overlay: data/'s when it passes the
// game's check (the game falls back to its built-in copy otherwise), key
// order kept.
std::optional<ordered> ShippedFile(const std::string& file) {
  eng::SafeFile::ReadResult r = eng::SafeFile::ReadRegular(GameData::PathOf(file), size_t(4) << 20, true);
  if (r.status == eng::SafeFile::ReadStatus::Ok) {
    // With the last argument false, a syntax error gives a discarded value instead of an
    // exception.
    ordered doc = ordered::parse(r.bytes, nullptr, false);
    // The checks take the plain json type, which sorts its keys, so they get a reparsed copy while
    // `doc` keeps the file's order.
    if (!doc.is_discarded() && !CheckFails(file, json::parse(doc.dump()))) return doc;
  }
  // Reached when the file could not be read, is not JSON or fails its check. This copy is tested
  // for syntax alone; its rules are checked in Apply, after the changes are in.
  if (auto builtIn = GameData::BuiltIn(file)) {
    ordered doc = ordered::parse(*builtIn, nullptr, false);
    if (!doc.is_discarded()) return doc;
  }
  return std::nullopt;
}

// Whole and fractional numbers are one kind, so replacing 20 with 20.5 passes the kind test in
// Apply and is left to the game's parser to judge.
const char* Kind(const ordered& v) {
  if (v.is_number()) return "a number";
  if (v.is_string()) return "a text";
  if (v.is_boolean()) return "true or false";
  if (v.is_array()) return "a list";
  if (v.is_object()) return "an object";
  return "null";
}

// Thrown in Apply and caught by type in ReadDataSettings, which puts the settings file's name in
// front. It has no std::exception base, so a handler for that would not see it.
struct Fault {
  std::string why;
};

// "/planets/0" and "/planets/0/shrineHeal" change the same value twice.
bool Overlap(const std::string& a, const std::string& b) {
  // The slash test keeps neighbours apart: "/planets/1" is a prefix of "/planets/10", but the next
  // character is '0', so they do not overlap. Against "/planets/1/shrineHeal" the next character
  // is '/', so they do. Equal pointers overlap as well.
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  return longer.compare(0, shorter.size(), shorter) == 0 && (longer.size() == shorter.size() || longer[shorter.size()] == '/');
}

// Returns complete settings or throws Fault, so a caller never gets half of the changes. A
// "comment" key is accepted and ignored.
DataSettings Apply(const json& doc, const std::string& defaultName) {
  if (!doc.is_object()) throw Fault{"must hold one object with \"name\" and \"changes\""};
  for (const auto& [key, value] : doc.items())
    if (key != "name" && key != "changes" && key != "comment")
      throw Fault{"unknown key " + data::Quoted(key) + " (a settings file holds \"name\", \"changes\" and \"comment\")"};
  DataSettings s;
  s.name = defaultName;
  if (doc.contains("name")) {
    const json& name = doc["name"];
    if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > kMaxNameBytes)
      throw Fault{"\"name\" must be a text of 1 to " + std::to_string(kMaxNameBytes) + " bytes"};
    s.name = name.get<std::string>();
  }
  const auto changes = doc.find("changes");
  if (changes == doc.end() || !changes->is_object() || changes->empty())
    throw Fault{"\"changes\" must be an object of data files, such as {\"map.json\": {\"/planets/0/shrineHeal\": 20}}"};

  // Plain json iterates its keys in sorted order, so the changes come out by file and then
  // pointer, however the settings file lists them.
  for (const auto& [file, pointers] : changes->items()) {
    const std::string where = "changes." + data::Printable(file, 60);
    if (!Checks().count(file))
      throw Fault{where + ": no data file a simulation may change (these may: " + FileNames() + ")"};
    if (!pointers.is_object() || pointers.empty())
      throw Fault{where + ": must be an object of JSON pointers and values, such as {\"/health\": 20}"};
    // Loaded once per file, so that the file's changes gather in one document.
    std::optional<ordered> changed = ShippedFile(file);
    if (!changed) throw Fault{where + ": the shipped file cannot be read"};
    std::vector<std::string> done;
    for (const auto& [at, value] : pointers.items()) {
      const std::string entry = where + " " + data::Quoted(at);
      ordered::json_pointer pointer;
      try {
        pointer = ordered::json_pointer(at);
      } catch (const json::exception&) {
        throw Fault{entry + ": not a JSON pointer (such as \"/planets/0/shrineHeal\")"};
      }
      for (const std::string& other : done)
        if (Overlap(at, other)) throw Fault{entry + ": changes what " + data::Quoted(other) + " changes too"};
      // Must come before the [] below, which on a non-const document would add a missing member
      // instead of reporting it.
      if (!changed->contains(pointer)) throw Fault{entry + ": the shipped file holds no such value"};
      done.push_back(at);
      ordered& target = (*changed)[pointer];
      const ordered now = ordered::parse(value.dump());
      if (std::string(Kind(target)) != Kind(now))
        throw Fault{entry + ": must be " + Kind(target) + " like the shipped value, not " + Kind(now)};
      // Records the old value, so it has to stand before the assignment that overwrites `target`.
      s.changes.push_back({file, at, json::parse(target.dump()), value});
      target = now;
    }
    // Runs after the last pointer of the file, so values that depend on each other can change
    // together without a half-changed state being refused.
    if (auto rule = CheckFails(file, json::parse(changed->dump())))
      throw Fault{where + ": the changed file breaks a rule of the game: " + data::Printable(*rule)};
    s.files.emplace_back(file, changed->dump(2) + "\n");
  }
  return s;
}

}  // namespace

std::optional<DataSettings> ReadDataSettings(const fs::path& file, std::string* why) {
  const std::string shown = data::Printable(file.string(), 200);
  eng::SafeFile::ReadResult r = eng::SafeFile::ReadRegular(file.string(), kMaxSettingsBytes, /*followLinks=*/true);
  if (r.status != eng::SafeFile::ReadStatus::Ok) {
    // Two statuses get fixed words; for the others the reader's own reason is shown, or "cannot be
    // read" when it gave none.
    const char* what = r.status == eng::SafeFile::ReadStatus::Missing    ? "no such file"
                       : r.status == eng::SafeFile::ReadStatus::TooLarge ? "larger than 1 MiB"
                                                                          : nullptr;
    *why = shown + ": " + (what ? what : r.why.empty() ? "cannot be read" : data::Printable(r.why));
    return std::nullopt;
  }
  const json doc = json::parse(r.bytes, nullptr, false);
  if (doc.is_discarded()) {
    *why = shown + ": not valid JSON";
    return std::nullopt;
  }
  try {
    // The stem is the name used when the file gives none: "shrines.json" becomes "shrines".
    return Apply(doc, file.stem().string());
  } catch (const Fault& f) {
    *why = shown + ": " + f.why;
  }
  return std::nullopt;
}

bool WriteDataOverlay(const DataSettings& settings, const fs::path& dir, std::string* why) {
  std::error_code ec;
  // With an error_code the call reports failure through `ec` instead of throwing, and a folder
  // that already exists is no error.
  fs::create_directories(dir, ec);
  if (ec) {
    *why = "could not make " + dir.string() + ": " + ec.message();
    return false;
  }
  // Stops at the first failure, for which Replace gets `why`. Files written before it stay in
  // `dir`, as does whatever else was there.
  for (const auto& [name, text] : settings.files)
    if (!eng::SafeFile::Replace((dir / name).string(), text, why)) return false;
  return true;
}

// A null pointer gives JSON null, which DescribeSettings prints as the shipped data. The old and
// new values go through text because json and ordered_json are different types.
ordered SettingsJson(const DataSettings* settings) {
  if (!settings) return nullptr;
  ordered changes = ordered::array();
  for (const DataChange& c : settings->changes)
    changes.push_back({{"file", c.file}, {"at", c.at}, {"was", ordered::parse(c.was.dump())},
                       {"now", ordered::parse(c.now.dump())}});
  return {{"name", settings->name}, {"changes", changes}};
}

std::string DescribeSettings(const ordered& settings) {
  if (settings.is_null()) return "the shipped data";
  // Accepts any JSON, so the form is tested before a member is used; entries of "changes" that are
  // not objects are skipped further down.
  if (!settings.is_object() || !settings.contains("name") || !settings["name"].is_string() ||
      !settings.contains("changes") || !settings["changes"].is_array())
    return "changed data of an unknown form";
  std::string line = data::Quoted(settings["name"].get<std::string>()) + ":";
  size_t n = 0;
  std::string lastFile;
  for (const ordered& c : settings["changes"]) {
    if (!c.is_object()) continue;
    if (++n > 1) line += ",";
    // A missing key prints as "?". Strings are shown by their content, other values as JSON text.
    auto text = [&](const char* key) {
      if (!c.contains(key)) return std::string("?");
      return c[key].is_string() ? data::Printable(c[key].get<std::string>(), 60) : data::Printable(c[key].dump(), 60);
    };
    // The file is named once for the changes to it that follow each other.
    const std::string file = text("file");
    // Two changes to map.json therefore read " map.json /planets/0/shrineHeal 15 -> 20,
    // /planets/1/shrineHeal 15 -> 25" after the name.
    if (file != lastFile) line += " " + file;
    lastFile = file;
    line += " " + text("at") + " " + text("was") + " -> " + text("now");
  }
  return line;
}

}  // namespace ember
