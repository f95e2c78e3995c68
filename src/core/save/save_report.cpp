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
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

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

namespace {

// What the game would do on reading the file: one line per mended value, and
// a warning when the whole store would be wiped.
std::vector<std::string> CheckLines(SaveFile::Result& r) {
  std::vector<std::string> lines;
  for (const SaveValueReport& report : RepairSaveEntries(r.entries, r.unreadable))
    lines.push_back(report.key.empty() ? report.message : report.key + ": " + report.message);
  if (const std::string why = WipeReason(r.entries); !why.empty())
    lines.push_back("the game would wipe this file at its next start: " + why +
                    ", so it counts as a first run (a copy is kept as SaveData.dat.bad)");
  return lines;
}

}  // namespace

std::string SaveCheck(const std::string& path) {
  SaveFile::Result r = SaveFile::Read(path);
  if (!r.ok) return r.error;
  std::string wrong;
  for (const std::string& line : CheckLines(r)) wrong += (wrong.empty() ? "" : "\n") + line;
  return wrong;
}

std::vector<std::pair<std::string, std::string>> SaveUsage() {
  return {{"save dump FILE", "the save file as JSON"},
          {"save check FILE", "exit 0 when the game reads FILE as it is, else what it would mend and exit 1"}};
}

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto usage = [](std::ostream& to) {
    bool first = true;
    for (const auto& [usage, summary] : SaveUsage()) {
      to << (first ? "usage: " : "       ") << "emberlode-tools " << usage << "\n";
      first = false;
    }
  };
  auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
  if (!args.empty() && isHelp(args[0])) {
    usage(out);
    return 0;
  }
  if (args.empty() || (args[0] != "dump" && args[0] != "check")) {
    if (!args.empty()) err << "emberlode-tools save: unknown command '" << args[0] << "'\n";
    usage(err);
    return 2;
  }
  for (size_t i = 1; i < args.size(); ++i)
    if (isHelp(args[i])) {
      out << "usage: emberlode-tools save " << args[0] << " FILE\n";
      return 0;
    }
  if (args.size() != 2) {
    err << "emberlode-tools save " << args[0] << ": "
        << (args.size() < 2 ? std::string("needs a FILE") : "one FILE only, not also '" + args[2] + "'") << "\n";
    usage(err);
    return 2;
  }
  const std::string& path = args[1];
  SaveFile::Result r = SaveFile::Read(path);
  if (!r.ok) {
    // Most reasons name the file already.
    err << (r.error.find(path) != std::string::npos ? r.error : path + ": " + r.error) << "\n";
    return 1;
  }
  if (args[0] == "dump") {
    // Values that cannot be read show as null; what they were is said apart.
    for (const SaveValueReport& u : r.unreadable) err << path << ": " << u.message << "\n";
    out << SaveDumpJson(r.entries) << "\n";
    return 0;
  }
  // The same judgement the game makes of every value it reads.
  const size_t count = r.entries.size();
  const std::vector<std::string> lines = CheckLines(r);
  for (const std::string& line : lines) err << path << ": " << line << "\n";
  if (!lines.empty()) return 1;
  out << path << ": ok, " << count << (count == 1 ? " entry" : " entries") << "\n";
  return 0;
}

}  // namespace ember
