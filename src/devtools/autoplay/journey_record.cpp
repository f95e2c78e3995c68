/*
 * Converts journey events to text lines and back. Formatting visits the event variant, so each
 * kind has its own overload and key set. Parsing splits the line into a key map, then a reader
 * pulls out the typed values that the kind requires. The reader collects failures in one flag,
 * which is tested only at the end, so a half-filled record is never returned. Keys written by the
 * formatter must match those asked for in the parser.
 */
#include "devtools/autoplay/journey_record.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace ember {

namespace {

// Upper bound, inclusive, for both the battle length and the timestamp when a line is read.
constexpr double kMaxSeconds = 1e9;

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", s);
  return buf;
}

// Holds the timestamp because the visitor receives only the event, yet every line ends with `at`.
struct Formatter {
  double at;
  std::string operator()(const BattleEvent& b) const {
    return "kind=battle planet=" + std::to_string(b.planet) + " node=" + std::to_string(b.node) +
           " ring=" + std::to_string(b.ring) + " enemyLevel=" + std::to_string(b.enemyLevel) +
           " playerLevel=" + std::to_string(b.playerLevel) + " result=" + (b.victory ? "victory" : "defeat") +
           " seconds=" + Seconds(b.seconds) + " at=" + Seconds(at);
  }
  std::string operator()(const ShrineEvent& s) const {
    return "kind=shrine planet=" + std::to_string(s.planet) + " node=" + std::to_string(s.node) +
           " health=" + std::to_string(s.healthAfter) + " at=" + Seconds(at);
  }
  std::string operator()(const ArrivalEvent& a) const {
    return "kind=arrival planet=" + std::to_string(a.planet) + " level=" + std::to_string(a.level) +
           " attack=" + std::to_string(a.attack) + " defense=" + std::to_string(a.defense) +
           " health=" + std::to_string(a.health) + " maxHealth=" + std::to_string(a.maxHealth) +
           " mana=" + std::to_string(a.maxMana) + " at=" + Seconds(at);
  }
  std::string operator()(const CompleteEvent&) const { return "kind=complete at=" + Seconds(at); }
};

// The key=value pairs of a line; nullopt when a pair is broken or a key repeats.
std::optional<std::map<std::string_view, std::string_view>> Fields(std::string_view text) {
  std::map<std::string_view, std::string_view> fields;
  while (!text.empty()) {
    // For "a=1 b=2" the first pass takes "a=1" and leaves "b=2"; with no space left, the rest
    // becomes empty and the loop ends. A double space yields an empty pair, which has no '=' and
    // rejects the line.
    size_t end = text.find(' ');
    std::string_view pair = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    size_t eq = pair.find('=');
    if (eq == 0 || eq == std::string_view::npos) return std::nullopt;
    // emplace does not overwrite, so a false result means the key was already there.
    if (!fields.emplace(pair.substr(0, eq), pair.substr(eq + 1)).second) return std::nullopt;
  }
  return fields;
}

// Looks up values by key and remembers any failure. Keys and values are views into the parsed
// line, so the line must outlive the reader. Keys nobody asks for are simply ignored.
class Reader {
 public:
  explicit Reader(std::map<std::string_view, std::string_view> fields) : fields_(std::move(fields)) {}

  int Int(std::string_view key, int lo = 0, int hi = 1000000000) {
    std::string_view v = Take(key);
    int value = 0;
    // from_chars stops at the first character that does not fit, so "12x" parses as 12 with ptr
    // short of the end; the ptr check below rejects it. Overflow is reported through ec.
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size() || value < lo || value > hi) ok_ = false;
    return value;
  }

  double Seconds(std::string_view key) {
    std::string_view v = Take(key);
    double value = 0;
    // The fixed format takes no exponent, so "1e5" stops at the 'e' and fails. "inf" and "nan" do
    // parse, hence the isfinite check.
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::fixed);
    if (v.empty() || ec != std::errc{} || ptr != v.data() + v.size() || !std::isfinite(value) || value < 0 ||
        value > kMaxSeconds)
      ok_ = false;
    return value;
  }

  std::string_view Word(std::string_view key) { return Take(key); }
  bool ok() const { return ok_; }
  void Fail() { ok_ = false; }

 private:
  std::string_view Take(std::string_view key) {
    auto it = fields_.find(key);
    if (it == fields_.end()) {
      ok_ = false;
      return {};
    }
    return it->second;
  }
  std::map<std::string_view, std::string_view> fields_;
  bool ok_ = true;
};

}  // namespace

std::string FormatRecord(const JourneyRecord& record) {
  return std::string(kRecordPrefix) + std::visit(Formatter{record.at}, record.event);
}

std::optional<JourneyRecord> ParseRecord(std::string_view line) {
  // substr clamps to the line's length, so a line shorter than the prefix just compares unequal.
  if (line.substr(0, kRecordPrefix.size()) != kRecordPrefix) return std::nullopt;
  auto fields = Fields(line.substr(kRecordPrefix.size()));
  if (!fields) return std::nullopt;
  Reader r(std::move(*fields));
  JourneyRecord record;
  const std::string_view kind = r.Word("kind");
  if (kind == "battle") {
    BattleEvent b;
    b.planet = r.Int("planet", kJourneyFirstPlanet, kJourneySunPlanet);
    b.node = r.Int("node");
    b.ring = r.Int("ring");
    b.enemyLevel = r.Int("enemyLevel");
    b.playerLevel = r.Int("playerLevel");
    // Any other word, or a missing result, must fail here; otherwise it would pass as a defeat.
    const std::string_view result = r.Word("result");
    if (result != "victory" && result != "defeat") r.Fail();
    b.victory = result == "victory";
    b.seconds = r.Seconds("seconds");
    record.event = b;
  } else if (kind == "shrine") {
    ShrineEvent s;
    s.planet = r.Int("planet", kJourneyFirstPlanet, kJourneySunPlanet);
    s.node = r.Int("node");
    s.healthAfter = r.Int("health");
    record.event = s;
  } else if (kind == "arrival") {
    ArrivalEvent a;
    a.planet = r.Int("planet", kJourneyFirstPlanet, kJourneySunPlanet);
    a.level = r.Int("level");
    a.attack = r.Int("attack");
    a.defense = r.Int("defense");
    a.health = r.Int("health");
    a.maxHealth = r.Int("maxHealth");
    a.maxMana = r.Int("mana");
    record.event = a;
  } else if (kind == "complete") {
    record.event = CompleteEvent{};
  } else {
    return std::nullopt;
  }
  // Required for every kind, so it is read once after the branches.
  record.at = r.Seconds("at");
  if (!r.ok()) return std::nullopt;
  return record;
}

}  // namespace ember
