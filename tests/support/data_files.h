#pragma once
// Helpers for the tests of a data file's parse: the shipped file, and a
// refused document checked for its entry and rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_data.h"

// data/<name> as it ships (a test failure and an empty object when unreadable).
inline nlohmann::json ShippedData(const std::string& name) {
  std::string why;
  auto text = ember::GameData::ReadText(name, &why);
  if (!text) ADD_FAILURE() << why;
  return nlohmann::json::parse(text.value_or("{}"));
}

// The DataError `parse` throws for `doc` must name this entry and this rule.
template <class Parse>
void ExpectDataError(const Parse& parse, const nlohmann::json& doc, const std::string& entry, const std::string& rule) {
  try {
    parse(doc);
    ADD_FAILURE() << "accepted";
  } catch (const ember::DataError& e) {
    EXPECT_EQ(e.entry(), entry);
    EXPECT_EQ(e.rule(), rule);
  }
}

// One way to break a shipped file, and what its parse must say about it.
struct BrokenData {
  const char* what;
  std::function<void(nlohmann::json&)> breakIt;
  std::string entry;
  std::string rule;
};

// Each case applied to its own copy of `shipped` must be refused as it says.
template <class Parse, class Cases>
void ExpectEachRefused(const Parse& parse, const nlohmann::json& shipped, const Cases& cases) {
  for (const BrokenData& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json doc = shipped;
    c.breakIt(doc);
    ExpectDataError(parse, doc, c.entry, c.rule);
  }
}
