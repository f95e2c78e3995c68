/*
 * Writes one shard's journey results as JSON, reads such files back with strict checks, and joins
 * the shards into one run. PartJson and ReadPartJson are mirror images and must agree on each key.
 * ReadPartJson reports faults by throwing DataError, which ReadPart turns into a line in `why`.
 * ShardRange decides which journeys belong to a shard, and the reader holds the file's indices and
 * seeds against it. MergeParts relies on those checks: once the headers agree and no part is
 * missing or doubled, joining the results in part order gives the journeys in order.
 */
#include "simulate/journey_part.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "core/game_data.h"
#include "engine/safe_file.h"

namespace ember {

namespace {

using ordered = nlohmann::ordered_json;

// The part file's own format number, so a later change is refused, not misread.
constexpr int kPartFormat = 1;
// 2 GiB, the size limit ReadPart gives to the file reader.
constexpr size_t kMaxPartBytes = size_t(1) << 31;
// Also bounds the number of parts, since ReadPartJson allows no more parts than journeys, and with
// it the table MergeParts allocates.
constexpr int kMaxJourneys = 100000;

// The whole text must be the number: from_chars takes no leading space or plus sign, `ptr != end`
// refuses "3x", and a value too large for int sets `ec`. A minus sign does pass, so callers check
// the range themselves.
std::optional<int> WholeNumber(const std::string& text) {
  int v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
  return v;
}

// The keys must match those ReadRecord asks for. The last branch takes whatever is not a battle,
// shrine or arrival, so a new event type needs its own branch both here and there.
ordered RecordJson(const JourneyRecord& r) {
  ordered j;
  if (const auto* b = std::get_if<BattleEvent>(&r.event)) {
    j = {{"kind", "battle"},       {"planet", b->planet},  {"node", b->node},       {"ring", b->ring},
         {"enemyLevel", b->enemyLevel}, {"playerLevel", b->playerLevel}, {"victory", b->victory},
         {"seconds", b->seconds}};
  } else if (const auto* s = std::get_if<ShrineEvent>(&r.event)) {
    j = {{"kind", "shrine"}, {"planet", s->planet}, {"node", s->node}, {"health", s->healthAfter}};
  } else if (const auto* a = std::get_if<ArrivalEvent>(&r.event)) {
    j = {{"kind", "arrival"}, {"planet", a->planet},   {"level", a->level},         {"attack", a->attack},
         {"defense", a->defense}, {"health", a->health}, {"maxHealth", a->maxHealth}, {"maxMana", a->maxMana}};
  } else {
    j = {{"kind", "complete"}};
  }
  // nlohmann writes a double with enough digits to read back the same value.
  j["at"] = r.at;  // exact: the merged report must be the one the numbers give
  return j;
}

// Readers that throw DataError(entry, rule), for numbers past data::Int's range.
const ordered& Field(const ordered& obj, const std::string& entry, const char* key) {
  // Tested first because find() on a value that is not an object would just report the key as
  // missing. The returned reference points into `obj`, which must outlive it.
  if (!obj.is_object()) throw DataError(entry, "must be an object");
  auto it = obj.find(key);
  if (it == obj.end()) throw DataError(entry, std::string("\"") + key + "\" is missing");
  return *it;
}

// Gives the number under `key` if it is an integer in lo..hi, both ends included; 3.0 is refused
// because it is stored as a floating-point value. Passing lo == hi asks for one exact value, and
// the message then names it.
long long Whole(const ordered& obj, const std::string& entry, const char* key, long long lo, long long hi) {
  const ordered& v = Field(obj, entry, key);
  // The unsigned comparison comes first because get<long long> would wrap a huge value:
  // 18446744073709551615 would read as -1 and pass the range that Int uses.
  if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > (unsigned long long)hi) ||
      v.get<long long>() < lo || v.get<long long>() > hi)
    throw DataError(entry, std::string("\"") + key + "\" must be " +
                               (lo == hi ? std::to_string(lo)
                                         : "a whole number " + std::to_string(lo) + " to " + std::to_string(hi)));
  return v.get<long long>();
}

int Int(const ordered& obj, const std::string& entry, const char* key) {
  // The limits are those of int, so the cast loses nothing.
  return int(Whole(obj, entry, key, INT_MIN, INT_MAX));
}

double Seconds(const ordered& obj, const std::string& entry, const char* key) {
  const ordered& v = Field(obj, entry, key);
  // Whole numbers are accepted too; the range is 0 to 1e9.
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 1e9)
    throw DataError(entry, std::string("\"") + key + "\" must be a number of seconds");
  return v.get<double>();
}

bool Flag(const ordered& obj, const std::string& entry, const char* key) {
  const ordered& v = Field(obj, entry, key);
  if (!v.is_boolean()) throw DataError(entry, std::string("\"") + key + "\" must be true or false");
  return v.get<bool>();
}

std::string Text(const ordered& obj, const std::string& entry, const char* key) {
  const ordered& v = Field(obj, entry, key);
  if (!v.is_string()) throw DataError(entry, std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

JourneyRecord ReadRecord(const ordered& j, const std::string& entry) {
  JourneyRecord r;
  const std::string kind = Text(j, entry, "kind");
  if (kind == "battle") {
    // The events are filled by position, so the order here has to follow the fields of the event
    // types. Braces evaluate from left to right, so the first bad key in this order is the one
    // reported.
    r.event = BattleEvent{Int(j, entry, "planet"),     Int(j, entry, "node"),
                          Int(j, entry, "ring"),       Int(j, entry, "enemyLevel"),
                          Int(j, entry, "playerLevel"), Flag(j, entry, "victory"),
                          Seconds(j, entry, "seconds")};
  } else if (kind == "shrine") {
    r.event = ShrineEvent{Int(j, entry, "planet"), Int(j, entry, "node"), Int(j, entry, "health")};
  } else if (kind == "arrival") {
    r.event = ArrivalEvent{Int(j, entry, "planet"),  Int(j, entry, "level"),     Int(j, entry, "attack"),
                           Int(j, entry, "defense"), Int(j, entry, "health"),    Int(j, entry, "maxHealth"),
                           Int(j, entry, "maxMana")};
  } else if (kind == "complete") {
    r.event = CompleteEvent{};
  } else {
    throw DataError(entry, "unknown kind " + data::Quoted(kind));
  }
  // Stands outside the branches because records of each kind carry a time.
  r.at = Seconds(j, entry, "at");
  return r;
}

// The order of the reads matters: the format number is judged before other fields, and later
// limits use earlier values. With 1 <= part <= parts <= journeys, ShardRange cannot divide by zero
// and gives at least one journey.
SimulationPart ReadPartJson(const ordered& doc) {
  if (!doc.is_object()) throw DataError("", "must hold one object");
  // The wide range lets another format number through to the message below instead of failing as
  // out of range.
  if (Whole(doc, "", "emberlodeSimulationPart", 0, INT_MAX) != kPartFormat)
    throw DataError("", "written by another version of the simulator (part format " +
                            doc["emberlodeSimulationPart"].dump() + ", this one reads " + std::to_string(kPartFormat) +
                            ")");
  SimulationPart p;
  // Held to int's range, so adding a journey index to it cannot overflow long long.
  p.seed = Whole(doc, "", "seed", 0, INT_MAX);
  p.journeys = int(Whole(doc, "", "journeys", 1, kMaxJourneys));
  p.shard.parts = int(Whole(doc, "", "parts", 1, p.journeys));
  p.shard.part = int(Whole(doc, "", "part", 1, p.shard.parts));
  p.secondsCap = Whole(doc, "", "secondsCap", 1, 1000000000);
  // Taken as it is, whatever its form; MergeParts compares it between parts.
  p.settings = Field(doc, "", "settings");
  const JourneyRange range = ShardRange(p.journeys, p.shard);
  const ordered& results = Field(doc, "", "results");
  if (!results.is_array() || results.size() != size_t(range.count))
    throw DataError("results", "must list the part's " + std::to_string(range.count) + " journeys");
  for (size_t i = 0; i < results.size(); ++i) {
    const std::string entry = data::At("results", i);
    const ordered& j = results[i];
    JourneyResult r;
    // Equal limits turn the range check into an equality test. For part 2 of 3 of 10 journeys the
    // range starts at 3, so the first entry must be journey 3, and with seed 100 its seed must be
    // 103.
    r.index = int(Whole(j, entry, "journey", range.first + long(i), range.first + long(i)));
    r.seed = Whole(j, entry, "seed", p.seed + r.index, p.seed + r.index);
    r.finished = Flag(j, entry, "finished");
    r.failed = Flag(j, entry, "failed");
    r.problem = Text(j, entry, "problem");
    r.malformedLines = int(Whole(j, entry, "malformedLines", 0, INT_MAX));
    const ordered& records = Field(j, entry, "records");
    if (!records.is_array()) throw DataError(entry, "\"records\" must be a list");
    for (size_t k = 0; k < records.size(); ++k) r.records.push_back(ReadRecord(records[k], data::At(entry + ".records", k)));
    p.results.push_back(std::move(r));
  }
  return p;
}

std::string ShardText(ShardSpec s) { return std::to_string(s.part) + "/" + std::to_string(s.parts); }

}  // namespace

// "2/4" gives part 2 of 4. "0/4" and "5/4" fail the range test, and "2/4/6" fails because the text
// after the first slash, "4/6", is no whole number.
std::optional<ShardSpec> ParseShard(const std::string& text) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  auto part = WholeNumber(text.substr(0, slash));
  auto parts = WholeNumber(text.substr(slash + 1));
  if (!part || !parts || *parts < 1 || *part < 1 || *part > *parts) return std::nullopt;
  return ShardSpec{*part, *parts};
}

// Each part ends where the next begins, so there are no gaps or overlaps: 10 journeys in 3 parts
// start at 0, 3 and 6 and end at 10, giving sizes 3, 3 and 4. The product is taken in long long
// because 100000 * 100000 does not fit an int. `shard.parts` must not be zero.
JourneyRange ShardRange(int journeys, ShardSpec shard) {
  auto start = [&](int k) { return int((long long)journeys * k / shard.parts); };
  return {start(shard.part - 1), start(shard.part) - start(shard.part - 1)};
}

std::string PartJson(const SimulationPart& part) {
  ordered root;
  root["emberlodeSimulationPart"] = kPartFormat;
  root["seed"] = part.seed;
  root["journeys"] = part.journeys;
  root["part"] = part.shard.part;
  root["parts"] = part.shard.parts;
  root["secondsCap"] = part.secondsCap;
  root["settings"] = part.settings;
  ordered results = ordered::array();
  // Written in the order given; ReadPartJson later demands the indices of the shard's range,
  // rising by one.
  for (const JourneyResult& r : part.results) {
    ordered records = ordered::array();
    for (const JourneyRecord& rec : r.records) records.push_back(RecordJson(rec));
    // Each inner pair begins with a string, which makes nlohmann build an object here and not a
    // list of lists.
    results.push_back({{"journey", r.index},
                       {"seed", r.seed},
                       {"finished", r.finished},
                       {"failed", r.failed},
                       {"problem", r.problem},
                       {"malformedLines", r.malformedLines},
                       {"records", records}});
  }
  root["results"] = results;
  return root.dump(1) + "\n";
}

std::optional<SimulationPart> ReadPart(const std::filesystem::path& file, std::string* why) {
  const std::string shown = data::Printable(file.string(), 200);
  eng::SafeFile::ReadResult r = eng::SafeFile::ReadRegular(file.string(), kMaxPartBytes, /*followLinks=*/true);
  if (r.status != eng::SafeFile::ReadStatus::Ok) {
    *why = shown + ": " +
           (r.status == eng::SafeFile::ReadStatus::Missing ? std::string("no such file (a part's folder holds ") +
                                                                 kPartFile + ", written by simulate --shard)"
            : r.why.empty()                                ? std::string("cannot be read")
                                                           : data::Printable(r.why));
    return std::nullopt;
  }
  // A syntax error gives a discarded value, not an exception, so the handlers below deal with
  // content alone.
  const ordered doc = ordered::parse(r.bytes, nullptr, false);
  if (doc.is_discarded()) {
    *why = shown + ": not valid JSON";
    return std::nullopt;
  }
  try {
    return ReadPartJson(doc);
  } catch (const DataError& e) {
    *why = shown + ": " + data::Printable(e.what());
  } catch (const nlohmann::json::exception& e) {
    *why = shown + ": wrong kind of value (" + e.what() + ")";
  }
  return std::nullopt;
}

// Takes the parts by value because their results are moved out at the end. `names` needs an entry
// for each part, at the same index.
std::optional<SimulationPart> MergeParts(std::vector<SimulationPart> parts, const std::vector<std::string>& names,
                                         std::string* why) {
  if (parts.empty()) {
    *why = "no parts to merge";
    return std::nullopt;
  }
  const SimulationPart& first = parts.front();
  // Fills `why` and returns nullopt, so a mismatch can be reported and left in one statement; `a`
  // is the first part's value and `b` the one that differs.
  auto differ = [&](size_t i, const std::string& what, const std::string& a, const std::string& b) {
    *why = names[i] + " is a part of another run: " + what + " " + b + ", not " + a + " as in " + names[0];
    return std::nullopt;
  };
  // seen[k] holds the index in `parts` of part k + 1, or -1 while it has not turned up.
  std::vector<int> seen(size_t(first.shard.parts), -1);
  for (size_t i = 0; i < parts.size(); ++i) {
    const SimulationPart& p = parts[i];
    if (p.seed != first.seed) return differ(i, "seed", std::to_string(first.seed), std::to_string(p.seed));
    if (p.journeys != first.journeys)
      return differ(i, "journeys", std::to_string(first.journeys), std::to_string(p.journeys));
    if (p.shard.parts != first.shard.parts)
      return differ(i, "parts", std::to_string(first.shard.parts), std::to_string(p.shard.parts));
    if (p.secondsCap != first.secondsCap)
      return differ(i, "--seconds", std::to_string(first.secondsCap), std::to_string(p.secondsCap));
    // In an ordered_json the order of keys counts in a comparison; SettingsJson writes them in a
    // fixed order.
    if (p.settings != first.settings) {
      *why = names[i] + " is a part of another run: its changed data differ from " + names[0] + "'s";
      return std::nullopt;
    }
    // The comparison of `parts` above must come first: it makes this part's number fit the table,
    // which was sized from the first part. `at` is a reference, so the assignment below marks the
    // part as given.
    int& at = seen[size_t(p.shard.part - 1)];
    if (at >= 0) {
      *why = "part " + ShardText(p.shard) + " given twice: " + names[size_t(at)] + " and " + names[i];
      return std::nullopt;
    }
    at = int(i);
  }
  std::string missing;
  // With parts 1 and 3 of 4 given, this collects "2/4, 4/4"; the comma then selects the plural in
  // the message.
  for (size_t k = 0; k < seen.size(); ++k)
    if (seen[k] < 0) missing += (missing.empty() ? "" : ", ") + ShardText({int(k) + 1, first.shard.parts});
  if (!missing.empty()) {
    *why = "missing part" + std::string(missing.find(',') == std::string::npos ? " " : "s ") + missing + " of the run";
    return std::nullopt;
  }

  // `shard` keeps its default of 1/1, which marks the result as a whole run.
  SimulationPart whole;
  whole.seed = first.seed;
  whole.journeys = first.journeys;
  whole.secondsCap = first.secondsCap;
  whole.settings = first.settings;
  // Goes by part number, not by the order in which the files were named. No entry is -1 any more,
  // since a missing part has returned above.
  for (int at : seen)
    for (JourneyResult& r : parts[size_t(at)].results) whole.results.push_back(std::move(r));
  return whole;
}

}  // namespace ember
