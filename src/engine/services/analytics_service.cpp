#include "engine/services/analytics_service.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/reset.h"

namespace eng::services {

namespace {

using nlohmann::ordered_json;

class FileSinkImpl : public AnalyticsSink {
 public:
  explicit FileSinkImpl(std::string path) : path_(std::move(path)) {}
  void Write(const AnalyticsReport& r) override {
    if (!out_.is_open() && !failed_) {
      out_.open(path_, std::ios::app);
      if (!out_) {
        failed_ = true;  // said once; the game goes on without reports
        Log::Error("Analytics reports cannot be written to " + path_ + "; reporting goes nowhere for this run");
      }
    }
    if (failed_) return;
    out_ << AnalyticsService::ToJsonLine(r) << '\n';
    out_.flush();
  }

 private:
  std::string path_;
  std::ofstream out_;
  bool failed_ = false;
};

struct State {
  bool enabled = true;
  std::shared_ptr<AnalyticsSink> sink;  // null: the default file in the data folder
  std::string session;
};
State& S() {
  static State s;
  return s;
}
AutoReset g_reset{"eng.services.analytics", [] {
                    auto& s = S();
                    s.sink.reset();
                    s.session.clear();
                    // The enabled switch is the app's option, not run state; it stays.
                  }};

const std::string& SessionId() {
  auto& s = S();
  if (s.session.empty()) {
    std::random_device rd;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    char buf[40];
    std::snprintf(buf, sizeof buf, "%011llx-%08x", static_cast<unsigned long long>(ms.count()), rd());
    s.session = buf;
  }
  return s.session;
}

void Send(AnalyticsReport r) {
  auto& s = S();
  if (!s.enabled) return;
  r.time = Engine::Exists() ? double(Engine::Get().realtimeSinceStartup) : 0.0;
  r.session = SessionId();
  if (!s.sink) s.sink = AnalyticsService::FileSink(AppPaths::Join(AppPaths::PersistentDataPath(), "analytics.jsonl"));
  s.sink->Write(r);
}

void AddTypedValue(ordered_json& j, const AnalyticsValue& v) {
  std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, int32_t>) j["type"] = "int32";
        else if constexpr (std::is_same_v<X, int64_t>) j["type"] = "int64";
        else if constexpr (std::is_same_v<X, double>) j["type"] = "double";
        else j["type"] = "string";
        j["value"] = x;
      },
      v);
}

}  // namespace

void AnalyticsService::CustomEvent(const std::string& name, const AnalyticsParams& params) {
  AnalyticsReport r;
  r.kind = "custom";
  r.name = name;
  r.params = params;
  Send(std::move(r));
}

void AnalyticsService::ProgressionStart(const std::string& id, const ProgressionParams& p) {
  AnalyticsReport r;
  r.kind = "progressionStart";
  r.name = id;
  r.progression = p;
  Send(std::move(r));
}

void AnalyticsService::ProgressionEnd(const std::string& id, const ProgressionParams& p) {
  AnalyticsReport r;
  r.kind = "progressionEnd";
  r.name = id;
  r.progression = p;
  Send(std::move(r));
}

void AnalyticsService::TutorialStep(int32_t step) {
  AnalyticsReport r;
  r.kind = "tutorialStep";
  r.number = step;
  Send(std::move(r));
}

void AnalyticsService::LevelUp(int32_t level) {
  AnalyticsReport r;
  r.kind = "levelUp";
  r.number = level;
  Send(std::move(r));
}

void AnalyticsService::UserData(const std::string& key, const std::string& jsonValue) {
  AnalyticsReport r;
  r.kind = "userData";
  r.name = key;
  r.userDataJson = jsonValue;
  Send(std::move(r));
}

void AnalyticsService::SetEnabled(bool on) { S().enabled = on; }

void AnalyticsService::SetSink(std::shared_ptr<AnalyticsSink> sink) { S().sink = std::move(sink); }

std::shared_ptr<AnalyticsSink> AnalyticsService::FileSink(const std::string& path) {
  return std::make_shared<FileSinkImpl>(path);
}

std::shared_ptr<AnalyticsService::MemorySink> AnalyticsService::UseMemorySink() {
  auto m = std::make_shared<MemorySink>();
  S().sink = m;
  return m;
}

std::string AnalyticsService::ToJsonLine(const AnalyticsReport& r) {
  ordered_json j;
  j["time"] = r.time;
  j["session"] = r.session;
  j["kind"] = r.kind;
  j["name"] = r.name;
  if (r.kind == "custom") {
    // A list, not an object: the order is the report's and keys may repeat.
    ordered_json params = ordered_json::array();
    for (auto& [key, value] : r.params) {
      ordered_json p;
      p["name"] = key;
      AddTypedValue(p, value);
      params.push_back(std::move(p));
    }
    j["params"] = std::move(params);
  } else if (r.kind == "progressionStart" || r.kind == "progressionEnd") {
    ordered_json p;
    p["location"] = r.progression.sourceLocation;
    p["difficulty"] = r.progression.difficulty;
    p["duration"] = r.progression.duration;
    p["successfulCompletion"] = r.progression.successfulCompletion;
    p["spent"] = r.progression.spent;
    p["earned"] = r.progression.earned;
    j["progression"] = std::move(p);
  } else if (r.kind == "tutorialStep" || r.kind == "levelUp") {
    j["value"] = r.number;
  } else if (r.kind == "userData") {
    auto parsed = ordered_json::parse(r.userDataJson, nullptr, false);
    if (parsed.is_discarded()) j["value"] = r.userDataJson;
    else j["value"] = std::move(parsed);
  }
  // Strings from the game are UTF-8 by convention; anything else is replaced, never fatal.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace eng::services
