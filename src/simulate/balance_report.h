#pragma once
// The balance figures of a set of simulated journeys, per planet, and the
// files they are written to. Everything here is a figure of the simulated
// play, summed in journey order, so the same journeys give the same bytes.
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulate/journey_runner.h"

namespace ember {

// Whole-number samples: count, sum, least and greatest.
struct Spread {
  long long count = 0;
  long long sum = 0;
  int min = 0;
  int max = 0;
  void Add(int v);
  double Mean() const { return count ? double(sum) / double(count) : 0.0; }
};

// Figures of finished journeys only.
struct PlanetFigures {
  int journeys = 0;  // journeys that spent time on the planet
  int battles = 0;
  int defeats = 0;
  int shrines = 0;
  Spread enemyLevel, playerLevel;                             // in the planet's battles
  Spread level, attack, defense, health, maxHealth, maxMana;  // on arrival
  long long centiseconds = 0;                                 // simulated time spent on the planet, all journeys
};

struct BalanceReport {
  int journeys = 0;
  long long seed = 0;
  long long secondsCap = 0;
  nlohmann::ordered_json settings;  // the changed designer data (SettingsJson), null for the shipped data
  int finished = 0;
  // Journeys that did not finish, apart: their battles are in no per-planet figure.
  struct Unfinished {
    int journey = 0;
    long long seed = 0;
    std::string problem;
    int battles = 0;
    double lastRecordAt = 0;  // simulated seconds
  };
  std::vector<Unfinished> unfinished;
  int malformedLines = 0;
  long long centiseconds = 0;   // simulated time of all journeys, finished or not
  Spread completeCentiseconds;  // when the Sun's boss first fell, in finished journeys
  std::array<PlanetFigures, kJourneySunPlanet + 1> planets{};
};

BalanceReport Summarise(const std::vector<JourneyResult>& journeys, long long seed, long long secondsCap);

std::string ReportJson(const BalanceReport& report);
// The per-planet figures as a table for the terminal.
std::string ReportTable(const BalanceReport& report);
// One row per battle, in journey order.
std::string JourneysCsv(const std::vector<JourneyResult>& journeys);

}  // namespace ember
