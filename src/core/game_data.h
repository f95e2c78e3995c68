#pragma once
// Designer data: the files of the game's data/ folder (map graph, tutorial
// script, texts, ...). They are outside input: a file that is missing, not
// readable, not JSON or that breaks one of its loader's rules is reported in
// one line naming the file, the entry and the rule, and the copy built into
// the program from data/ at build time is used instead.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ember {

// A rule of a data file that does not hold. `entry` is a path such as
// "planets[3].nodes[5]" (empty for the whole file).
class DataError : public std::runtime_error {
 public:
  DataError(std::string entry, std::string rule);
  const std::string& entry() const { return entry_; }
  const std::string& rule() const { return rule_; }

 private:
  std::string entry_, rule_;
};

// Readers for a parse function. Each throws DataError(entry, rule) when the
// value is missing or of the wrong kind; `entry` names where it sits.
namespace data {
// "<list>[<i>]", the entry of a list's element.
std::string At(const std::string& list, size_t i);
// obj[key]; obj must be an object holding key.
const nlohmann::json& Field(const nlohmann::json& obj, const std::string& entry, const char* key);
// obj[key] as a text (empty allowed), a whole number in -1000000..1000000, a list.
std::string Text(const nlohmann::json& obj, const std::string& entry, const char* key);
// obj[key] as a text that holds at least one character.
std::string NonEmptyText(const nlohmann::json& obj, const std::string& entry, const char* key);
int Int(const nlohmann::json& obj, const std::string& entry, const char* key);
// A list element (or any value) as such a whole number.
int Int(const nlohmann::json& value, const std::string& entry);
const nlohmann::json& List(const nlohmann::json& obj, const std::string& entry, const char* key);
// obj[key] as true or false; `absent` when obj does not hold key.
bool Bool(const nlohmann::json& obj, const std::string& entry, const char* key, bool absent);
// `text` in double quotes for a rule, clipped to 40 bytes (at a character's
// start) with "..." so that a runaway text keeps the log line readable.
std::string Quoted(const std::string& text);
// `text` safe for a terminal: control characters and bytes that are no
// UTF-8 become "\xNN", and past `maxBytes` it is cut at a character with
// "... (N bytes)".
std::string Printable(std::string_view text, size_t maxBytes = 400);
}  // namespace data

class GameData {
 public:
  // The folder the files are read from: SetDir() if called, else the first of
  // <program>/../share/emberlode/data (an install), <program>/../data,
  // <program>/../../data (a build folder) that exists, else ./data.
  static std::string Dir();
  static void SetDir(const std::string& dir);  // empty: back to the search above
  static std::string PathOf(const std::string& name);
  // A folder whose files stand in for the ones of the same name in Dir():
  // the environment variable EMBERLODE_DATA_OVERLAY, empty when unset. The
  // simulator's journeys play changed designer data through it, data/ as it is.
  static std::string OverlayDir();

  // The file's text (from OverlayDir() when it holds `name`, links not
  // followed there); nullopt with `why` set when it is missing, not a regular
  // file, not readable or larger than `maxBytes`.
  static std::optional<std::string> ReadText(const std::string& name, std::string* why,
                                             size_t maxBytes = size_t(4) << 20);
  // The copy of data/<name> compiled into the program; nullopt for unknown names.
  static std::optional<std::string_view> BuiltIn(const std::string& name);

  // Reads data/<name> as JSON and hands it to `parse`, which throws DataError
  // for a broken rule. On any failure the line "data/<name>: <entry>: <rule>"
  // is logged as an error and the built-in copy is parsed instead; a built-in
  // copy that fails too throws std::logic_error (a build fault the tests catch).
  template <class T>
  static T Load(const std::string& name, const std::function<T(const nlohmann::json&)>& parse) {
    std::string why;
    if (auto text = ReadText(name, &why)) {
      if (auto parsed = TryParse<T>(name, *text, parse, &why)) return std::move(*parsed);
    }
    ReportFallback(name, why);
    auto builtIn = BuiltIn(name);
    if (!builtIn) throw std::logic_error("data/" + name + ": no built-in copy");
    std::string builtInWhy;
    if (auto parsed = TryParse<T>(name, std::string(*builtIn), parse, &builtInWhy)) return std::move(*parsed);
    throw std::logic_error("data/" + name + " (built-in copy): " + builtInWhy);
  }

  // "data/<name>: <entry>: <rule>" (no entry part when the entry is empty),
  // Printable: a data file's text never reaches the terminal raw or whole.
  static std::string Describe(const std::string& name, const std::string& entry, const std::string& rule);

 private:
  static void ReportFallback(const std::string& name, const std::string& why);
  template <class T>
  static std::optional<T> TryParse(const std::string& name, const std::string& text,
                                   const std::function<T(const nlohmann::json&)>& parse, std::string* why) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
      *why = Describe(name, "", "not valid JSON");
      return std::nullopt;
    }
    try {
      return parse(doc);
    } catch (const DataError& e) {
      *why = Describe(name, e.entry(), e.rule());
    } catch (const nlohmann::json::exception& e) {
      *why = Describe(name, "", std::string("wrong kind of value (") + e.what() + ")");
    }
    return std::nullopt;
  }
};

}  // namespace ember
