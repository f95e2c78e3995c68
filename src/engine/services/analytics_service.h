#pragma once
// The analytics SDK stand-in: the operations the game uses. Reports go to a
// sink: a JSON-lines file in the data folder, memory (tests), or nowhere.
// Nothing leaves the machine.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace eng::services {

using AnalyticsValue = std::variant<int32_t, int64_t, double, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct ProgressionParams {
  std::string sourceLocation;
  int32_t difficulty = 0;
  int64_t duration = 0;
  bool successfulCompletion = false;
  std::map<std::string, int32_t> spent, earned;
};

// One report as the sink records it.
struct AnalyticsReport {
  double time = 0;          // seconds of real time since app start
  std::string session;      // an id for this run of the app
  std::string kind;         // "custom", "progressionStart", "progressionEnd", "tutorialStep", "levelUp", "userData"
  std::string name;         // event name, progression id, or user-data key
  AnalyticsParams params;   // custom events
  ProgressionParams progression;
  int32_t number = 0;       // tutorial step, level
  std::string userDataJson; // user data value as JSON
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void Write(const AnalyticsReport& r) = 0;
};

class AnalyticsService {
 public:
  static void CustomEvent(const std::string& name, const AnalyticsParams& params = {});
  static void ProgressionStart(const std::string& id, const ProgressionParams& p);
  static void ProgressionEnd(const std::string& id, const ProgressionParams& p);
  static void TutorialStep(int32_t step);
  static void LevelUp(int32_t level);
  static void UserData(const std::string& key, const std::string& jsonValue);

  static void SetEnabled(bool on);  // --analytics off
  static void SetSink(std::shared_ptr<AnalyticsSink> sink);
  // Writes one JSON line per report to `path` (the app uses "analytics.jsonl"
  // in the data folder), each whole or not at all; a link or anything but a
  // regular file at the name is left alone and nothing is reported. A file that would pass
  // `maxBytes` is first renamed "<name>.1.jsonl", replacing the older one.
  static constexpr size_t kMaxFileBytes = size_t{8} << 20;
  static std::shared_ptr<AnalyticsSink> FileSink(const std::string& path, size_t maxBytes = kMaxFileBytes);
  // Reports stop for the run (one message) when a write fails or when less
  // than this is free beside the file: the space is the save's.
  static constexpr uint64_t kKeepFreeBytes = uint64_t{8} << 20;
  // Test seam: file writes act as on a disk with only this many bytes left.
  static void FileSpaceLeftForTest(std::optional<size_t> bytes);
  // Keeps reports in memory; tests read them back.
  struct MemorySink : AnalyticsSink {
    std::vector<AnalyticsReport> reports;
    void Write(const AnalyticsReport& r) override { reports.push_back(r); }
  };
  static std::shared_ptr<MemorySink> UseMemorySink();
  static std::string ToJsonLine(const AnalyticsReport& r);
};

}  // namespace eng::services
