#pragma once
// An analytics event that keeps what it was sent, and a reader for its
// integer parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/analytics.h"

namespace ember::test {

class RecordingEvent : public AnalyticsEvent {
 public:
  using AnalyticsEvent::AnalyticsEvent;
  std::vector<ParamMap> calls;
  void Invoke(const ParamMap& parameters) override { calls.push_back(parameters); }
};

// A missing or non-integer parameter fails the test and reads as -999.
inline int IntParam(const ParamMap& p, const std::string& key) {
  const Boxed* v = p.Find(key);
  if (!v || !std::holds_alternative<int32_t>(*v)) {
    ADD_FAILURE() << "no 32-bit integer parameter \"" << key << "\"";
    return -999;
  }
  return std::get<int32_t>(*v);
}

}  // namespace ember::test
