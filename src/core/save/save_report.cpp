/*
 * Turns save entries into JSON text and lists what the game would change on reading a save. For a
 * dump, each entry is visited by its stored kind and written as one JSON object on its own line.
 * For a check, the file is read, its entries are repaired in place, and the repaired entries are
 * then tested for a wipe. A file that fails to read yields its read error alone, with no repair
 * tried.
 */
#include "core/save/save_report.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/save/save_file.h"
#include "core/save/save_keys.h"
#include "core/tool_json.h"
#include "core/tutorial_stage.h"

namespace ember {

namespace {

using Json = nlohmann::ordered_json;

// The shortest text that reads back as the same float, so 0.1f shows as 0.1.
Json FloatJson(float f) {
  // JSON numbers have no form for NaN or the infinities, so these become strings.
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  // Parsed as a double on purpose: widening 0.1f directly would print 0.10000000149011612.
  return std::strtod(buf, nullptr);
}

// A null pointer gives JSON null, while an empty list gives [], so the two stay distinct in a
// dump.
Json Ints(const std::vector<int32_t>* v) {
  if (!v) return nullptr;
  Json a = Json::array();
  for (int32_t x : *v) a.push_back(x);
  return a;
}

Json EntryJson(const SaveEntry& e) {
  Json j;
  j["key"] = e.key;
  struct Visitor {
    Json& j;
    void Set(const char* kind, Json v) const {
      j["kind"] = kind;
      j["value"] = std::move(v);
    }
    void operator()(std::monostate) const { Set("null", nullptr); }
    void operator()(int32_t x) const { Set("int", x); }
    void operator()(bool x) const { Set("bool", x); }
    void operator()(float x) const { Set("float", FloatJson(x)); }
    void operator()(const TutorialStageValue& s) const {
      Set("TutorialStage", s.value);
      // Added after Set because the ordered JSON keeps insertion order, which puts "name" last.
      j["name"] = TutorialStageName(static_cast<TutorialStage>(s.value));
    }
    void operator()(const IntArrayPtr& p) const { p ? Set("intArray", Ints(p.get())) : Set("null", nullptr); }
    void operator()(const IntListPtr& p) const { p ? Set("intList", Ints(p.get())) : Set("null", nullptr); }
    void operator()(const StringListPtr& p) const {
      if (!p) return Set("null", nullptr);
      Json a = Json::array();
      for (const std::string& s : *p) a.push_back(s);
      Set("stringList", std::move(a));
    }
    void operator()(const CheckpointStackPtr& p) const {
      if (!p) return Set("null", nullptr);
      Json a = Json::array();
      // The top of the stack is at the back, hence the reverse walk: nodes pushed as 3, then 5 are
      // listed as 5, 3.
      for (auto it = p->items.rbegin(); it != p->items.rend(); ++it) a.push_back(Json::array({Ints(it->stats.get()), it->node}));
      Set("checkpointStack", std::move(a));
    }
  };
  std::visit(Visitor{j}, e.value);
  return j;
}

}  // namespace

// One entry a line: readable, and still diffable when a list grows long.
std::string SaveDumpJson(const std::vector<SaveEntry>& entries) {
  std::string text = "{\"entries\": [";
  for (size_t i = 0; i < entries.size(); ++i) {
    text += i ? ",\n  " : "\n  ";
    // A hand-edited file may carry broken UTF-8 in a key; show it rather than fail.
    text += ToolJsonLine(EntryJson(entries[i]));
  }
  text += entries.empty() ? "]}" : "\n]}";
  return text;
}

std::vector<std::string> SaveCheckLines(SaveFile::Result& r) {
  std::vector<std::string> lines;
  // Must run before WipeReason, which then judges the mended entries rather than those the file
  // held.
  for (const SaveValueReport& report : RepairSaveEntries(r.entries, r.unreadable))
    lines.push_back(report.key.empty() ? report.message : report.key + ": " + report.message);
  if (const std::string why = WipeReason(r.entries); !why.empty())
    lines.push_back("the game would wipe this file at its next start: " + why +
                    ", so it counts as a first run (a copy is kept as SaveData.dat.bad)");
  return lines;
}

std::string SaveCheck(const std::string& path) {
  SaveFile::Result r = SaveFile::Read(path);
  if (!r.ok) return r.error;
  std::string wrong;
  for (const std::string& line : SaveCheckLines(r)) wrong += (wrong.empty() ? "" : "\n") + line;
  return wrong;
}

}  // namespace ember
