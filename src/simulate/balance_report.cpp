/*
 * Boils journeys down to figures per planet and writes them out. Summarise sends each finished
 * journey through AddJourney, while an unfinished one is listed apart and adds just its time and
 * malformed lines to the totals. Time is summed as whole centiseconds, so the sums carry no
 * floating-point drift. ReportJson and ReportTable read the finished report; JourneysCsv goes back
 * to the journeys themselves.
 */
#include "simulate/balance_report.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "procgen/paths.h"

namespace ember {

namespace {

// Rounds to the nearest hundredth: 1.234 s becomes 123.
long long Centiseconds(double seconds) { return std::llround(seconds * 100.0); }

// The scale sets the decimals kept: 2/3 with a scale of 1000 gives 0.667.
double Rounded(double v, double scale) { return std::round(v * scale) / scale; }

nlohmann::ordered_json SpreadJson(const Spread& s) {
  // Null keeps "no samples" apart from a measured zero.
  if (s.count == 0) return nullptr;
  nlohmann::ordered_json j;
  j["min"] = s.min;
  j["mean"] = Rounded(s.Mean(), 100);
  j["max"] = s.max;
  return j;
}

// Must hold before a planet number is used as an index, as the arrays end at kJourneySunPlanet.
// AddJourney drops an event that fails this, though its time stamp still moves the clock.
bool ValidPlanet(int p) { return p >= kJourneyFirstPlanet && p <= kJourneySunPlanet; }

// Adds one journey to the figures. Time between two arrivals belongs to the
// planet arrived at first; before the first arrival, to the planet of the
// first battle or shrine.
void AddJourney(BalanceReport& report, const JourneyResult& journey) {
  auto& planets = report.planets;
  // Marks each planet once per journey, however many events it has there.
  std::array<bool, kJourneySunPlanet + 1> visited{};
  int current = -1;
  long long segmentStart = 0;
  long long last = 0;
  auto closeSegment = [&](long long at) {
    // With no current planet the stretch is credited to none, yet segmentStart still moves on.
    // Example: a battle on planet 1 at 10 s, an arrival on 2 at 30 s and a last record at 50 s
    // give planet 1 3000 and planet 2 2000 centiseconds.
    if (current >= 0) planets[size_t(current)].centiseconds += at - segmentStart;
    segmentStart = at;
  };
  auto enter = [&](int planet) {
    visited[size_t(planet)] = true;
    // Just sets a planet where there is none, without touching segmentStart, so the time already
    // run in the open stretch goes to it too. A battle elsewhere later counts for its own planet
    // but does not move the clock there.
    if (current < 0) current = planet;
  };
  for (const JourneyRecord& r : journey.records) {
    const long long at = std::max(last, Centiseconds(r.at));  // a clock going back counts as standing still
    last = at;
    if (const auto* b = std::get_if<BattleEvent>(&r.event)) {
      if (!ValidPlanet(b->planet)) continue;
      enter(b->planet);
      PlanetFigures& p = planets[size_t(b->planet)];
      ++p.battles;
      if (!b->victory) ++p.defeats;
      p.enemyLevel.Add(b->enemyLevel);
      p.playerLevel.Add(b->playerLevel);
    } else if (const auto* s = std::get_if<ShrineEvent>(&r.event)) {
      if (!ValidPlanet(s->planet)) continue;
      enter(s->planet);
      ++planets[size_t(s->planet)].shrines;
    } else if (const auto* a = std::get_if<ArrivalEvent>(&r.event)) {
      if (!ValidPlanet(a->planet)) continue;
      // Has to come before current changes, or the stretch just ended would go to the new planet.
      closeSegment(at);
      current = a->planet;
      visited[size_t(a->planet)] = true;
      PlanetFigures& p = planets[size_t(a->planet)];
      // One sample per arrival: a journey that comes back to a planet adds a second one.
      p.level.Add(a->level);
      p.attack.Add(a->attack);
      p.defense.Add(a->defense);
      p.health.Add(a->health);
      p.maxHealth.Add(a->maxHealth);
      p.maxMana.Add(a->maxMana);
    } else {
      // Any other event ends the stay. Time after it belongs to no planet unless a later battle,
      // shrine or arrival names one.
      closeSegment(at);
      current = -1;
    }
  }
  // The last stretch has no arrival after it to close it.
  closeSegment(last);
  for (size_t i = 0; i < visited.size(); ++i)
    if (visited[i]) ++planets[i].journeys;
  // The whole journey, including time credited to no planet, so this total can exceed the sum over
  // the planets.
  report.centiseconds += last;
}

std::string Fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

void Spread::Add(int v) {
  // The first sample sets both ends; otherwise the initial 0 would stay as the minimum of, say, 7
  // and 9.
  if (count == 0 || v < min) min = v;
  if (count == 0 || v > max) max = v;
  ++count;
  sum += v;
}

// Leaves `settings` null; the report's caller has to fill it in if there are any.
BalanceReport Summarise(const std::vector<JourneyResult>& journeys, long long seed, long long secondsCap) {
  BalanceReport report;
  report.journeys = int(journeys.size());
  report.seed = seed;
  report.secondsCap = secondsCap;
  for (const JourneyResult& j : journeys) {
    report.malformedLines += j.malformedLines;
    if (!j.finished) {
      BalanceReport::Unfinished u{j.index, j.seed, j.problem};
      for (const JourneyRecord& r : j.records) {
        u.battles += std::holds_alternative<BattleEvent>(r.event);
        // The greatest stamp and not the last one, since a clock may go back; AddJourney treats it
        // likewise.
        u.lastRecordAt = std::max(u.lastRecordAt, r.at);
      }
      report.centiseconds += Centiseconds(u.lastRecordAt);
      report.unfinished.push_back(std::move(u));
      continue;
    }
    ++report.finished;
    AddJourney(report, j);
    for (const JourneyRecord& r : j.records)
      if (std::holds_alternative<CompleteEvent>(r.event)) {
        // Spread takes an int, so a longer time is held at INT_MAX instead of wrapping. The break
        // keeps to the first completion of the journey.
        report.completeCentiseconds.Add(int(std::min<long long>(Centiseconds(r.at), INT_MAX)));
        break;
      }
  }
  return report;
}

// The ordered JSON type keeps keys in the order they are added, so moving a line here changes the
// bytes of the file.
std::string ReportJson(const BalanceReport& report) {
  nlohmann::ordered_json root;
  root["journeys"] = report.journeys;
  root["seed"] = report.seed;
  root["secondsCap"] = report.secondsCap;
  root["settings"] = report.settings;
  root["finished"] = report.finished;
  nlohmann::ordered_json unfinished = nlohmann::ordered_json::array();
  for (const auto& u : report.unfinished)
    unfinished.push_back({{"journey", u.journey},
                          {"seed", u.seed},
                          {"problem", u.problem},
                          {"battles", u.battles},
                          {"lastRecordAt", Rounded(u.lastRecordAt, 100)}});
  root["unfinished"] = unfinished;
  root["malformedLines"] = report.malformedLines;
  root["simulatedSeconds"] = Rounded(double(report.centiseconds) / 100.0, 100);
  const Spread& done = report.completeCentiseconds;
  // The spread is in centiseconds, so each figure is divided by 100 to give seconds.
  root["secondsToComplete"] =
      done.count
          ? nlohmann::ordered_json(
                {{"min", done.min / 100.0}, {"mean", Rounded(done.Mean() / 100.0, 100)}, {"max", done.max / 100.0}})
          : nlohmann::ordered_json(nullptr);

  nlohmann::ordered_json planets = nlohmann::ordered_json::array();
  for (size_t i = 0; i < report.planets.size(); ++i) {
    const PlanetFigures& p = report.planets[i];
    nlohmann::ordered_json j;
    j["planet"] = int(i);
    j["name"] = procgen::PlanetName(int(i));
    j["journeys"] = p.journeys;
    j["battles"] = p.battles;
    j["victories"] = p.battles - p.defeats;
    j["defeats"] = p.defeats;
    // 8 battles with 3 defeats give 0.625; without battles the rate is null, which also avoids
    // dividing by zero.
    j["winRate"] = p.battles ? nlohmann::ordered_json(Rounded(double(p.battles - p.defeats) / p.battles, 1000))
                             : nlohmann::ordered_json(nullptr);
    j["enemyLevel"] = SpreadJson(p.enemyLevel);
    j["playerLevelInBattle"] = SpreadJson(p.playerLevel);
    nlohmann::ordered_json arrival;
    arrival["count"] = p.level.count;
    arrival["level"] = SpreadJson(p.level);
    arrival["attack"] = SpreadJson(p.attack);
    arrival["defense"] = SpreadJson(p.defense);
    arrival["health"] = SpreadJson(p.health);
    arrival["maxHealth"] = SpreadJson(p.maxHealth);
    arrival["maxMana"] = SpreadJson(p.maxMana);
    j["arrival"] = arrival;
    j["shrinesUsed"] = p.shrines;
    const double seconds = double(p.centiseconds) / 100.0;
    j["simulatedSeconds"] = Rounded(seconds, 100);
    // The mean is over journeys that visited the planet: 300 s from 4 visitors out of 10 journeys
    // gives 75.
    j["meanSecondsPerJourney"] =
        p.journeys ? nlohmann::ordered_json(Rounded(seconds / p.journeys, 100)) : nlohmann::ordered_json(nullptr);
    planets.push_back(j);
  }
  root["planets"] = planets;
  return root.dump(2) + "\n";
}

std::string ReportTable(const BalanceReport& report) {
  std::string table =
      "planet      journeys battles defeats win rate arrival level  enemy level min/mean/max shrines s/journey\n";
  char row[200];
  for (size_t i = 0; i < report.planets.size(); ++i) {
    const PlanetFigures& p = report.planets[i];
    // The dash stays wherever a planet has no sample to work from.
    char win[16] = "-", arrival[16] = "-", enemy[40] = "-", perJourney[24] = "-";
    if (p.battles) std::snprintf(win, sizeof win, "%.3f", double(p.battles - p.defeats) / p.battles);
    if (p.level.count) std::snprintf(arrival, sizeof arrival, "%.2f", p.level.Mean());
    if (p.enemyLevel.count)
      std::snprintf(enemy, sizeof enemy, "%d/%.2f/%d", p.enemyLevel.min, p.enemyLevel.Mean(), p.enemyLevel.max);
    if (p.journeys) std::snprintf(perJourney, sizeof perJourney, "%.2f", double(p.centiseconds) / 100.0 / p.journeys);
    std::snprintf(row, sizeof row, "%-2zu %-8s %8d %7d %7d %8s %13s %25s %7d %9s\n", i,
                  procgen::PlanetName(int(i)).c_str(), p.journeys, p.battles, p.defeats, win, arrival, enemy, p.shrines,
                  perJourney);
    table += row;
  }
  if (!report.unfinished.empty()) {
    table += "unfinished, not in the table above:\n";
    for (const auto& u : report.unfinished) {
      std::snprintf(row, sizeof row, "  journey %d (seed %lld): %d battles, the last record at %.0f s: ", u.journey,
                    u.seed, u.battles, u.lastRecordAt);
      // The problem text is joined outside `row`, so its length is not cut to the buffer.
      table += row + u.problem + "\n";
    }
  }
  return table;
}

std::string JourneysCsv(const std::vector<JourneyResult>& journeys) {
  std::string csv = "journey,seed,battle,planet,node,ring,enemyLevel,playerLevel,result,seconds,at\n";
  for (const JourneyResult& j : journeys) {
    if (!j.finished) continue;  // listed apart in the report
    // Battles are numbered from 1 afresh in each journey.
    int n = 0;
    for (const JourneyRecord& r : j.records) {
      const auto* b = std::get_if<BattleEvent>(&r.event);
      if (!b) continue;
      // The planet is not checked here, so a battle that AddJourney drops for its planet number
      // still gets a row.
      csv += std::to_string(j.index) + ',' + std::to_string(j.seed) + ',' + std::to_string(++n) + ',' +
             std::to_string(b->planet) + ',' + std::to_string(b->node) + ',' + std::to_string(b->ring) + ',' +
             std::to_string(b->enemyLevel) + ',' + std::to_string(b->playerLevel) + ',' +
             (b->victory ? "victory" : "defeat") + ',' + Fixed2(b->seconds) + ',' + Fixed2(r.at) + '\n';
    }
  }
  return csv;
}

}  // namespace ember
