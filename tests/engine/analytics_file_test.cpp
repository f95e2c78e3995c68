// The analytics file: a report is one whole line or nothing, and the file
// never grows past its limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/log.h"
#include "engine/safe_file.h"
#include "engine/services/analytics_service.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using eng::services::AnalyticsReport;
using eng::services::AnalyticsService;

// The number is written to the file under the key "value", which is where Levels reads it back, so
// n identifies a report.
AnalyticsReport Report(int n) {
  AnalyticsReport r;
  r.kind = "levelUp";
  r.number = n;
  return r;
}

std::string Text(const std::string& path) {
  // Binary mode keeps the bytes as written, so the newline checks see the real line ends. A file
  // that cannot be opened reads as empty text.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line parses, and the file ends with a newline.
std::vector<int> Levels(const std::string& path) {
  // Reads the numbers back in file order. A line cut in half does not parse and throws, which
  // fails the test.
  const std::string text = Text(path);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << text;
  std::vector<int> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["value"].get<int>());
  return out;
}

class AnalyticsFile : public ::testing::Test {
 protected:
  void TearDown() override {
    AnalyticsService::FileSpaceLeftForTest(std::nullopt);
    eng::SafeFile::FreeBytesForTest(std::nullopt);
  }
  eng::test::Harness h;
  std::string path = h.dataDir() + "/analytics.jsonl";
};

// The save comes first: once the disk fails or runs low, reports stop for the
// run with one message, so the save never meets a disk they filled.
TEST_F(AnalyticsFile, AFullDiskStopsTheReportsOnceAndNeverCutsALine) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::string message;
  } cases[] = {
      {"a write fails", [] { AnalyticsService::FileSpaceLeftForTest(10); },  // less than one line
       "a report could not be written whole (No space left on device)"},
      {"little space is left", [] { eng::SafeFile::FreeBytesForTest(AnalyticsService::kKeepFreeBytes); },
       "only 8192 KiB are free on its disk, kept for the save"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    eng::Log::Clear();
    auto sink = AnalyticsService::FileSink(path);
    sink->Write(Report(1));
    c.fault();
    sink->Write(Report(2));
    AnalyticsService::FileSpaceLeftForTest(std::nullopt);
    eng::SafeFile::FreeBytesForTest(std::nullopt);
    sink->Write(Report(3));
    sink->Write(Report(4));
    EXPECT_EQ(Levels(path), (std::vector<int>{1}));
    EXPECT_EQ(eng::Log::Count("Analytics reports stop for this run: " + path + ": " + c.message), 1);
  }
}

TEST_F(AnalyticsFile, ALineCutByAnEarlierRunIsRemovedBeforeTheNextIsWritten) {
  { std::ofstream(path) << AnalyticsService::ToJsonLine(Report(1)) << "\n{\"time\":0,\"sess"; }
  // The new sink finds half a line without a newline at the end; appending to that would spoil
  // report 2 as well.
  AnalyticsService::FileSink(path)->Write(Report(2));
  EXPECT_EQ(Levels(path), (std::vector<int>{1, 2}));
  EXPECT_TRUE(eng::Log::Contains("The last line of " + path + " was cut off by an earlier run; removed it"));
}

TEST_F(AnalyticsFile, TheFileIsRotatedBeforeItPassesItsLimitKeepingOneOlderFile) {
  // The extra byte is the newline. Reports 0 to 7 all have a one-digit number, so the number does
  // not change the length.
  const size_t line = AnalyticsService::ToJsonLine(Report(0)).size() + 1;
  auto sink = AnalyticsService::FileSink(path, 3 * line);  // three lines a file
  for (int i = 0; i < 8; ++i) sink->Write(Report(i));
  const std::string older = h.dataDir() + "/analytics.1.jsonl";
  // Reports 0 to 2 fill the first file and are moved aside when 3 arrives. At report 6 the file
  // with 3 to 5 takes their place, so 0 to 2 are lost and no third file appears.
  EXPECT_EQ(Levels(older), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Levels(path), (std::vector<int>{6, 7}));
  EXPECT_LE(fs::file_size(path), 3 * line);
  EXPECT_FALSE(fs::exists(h.dataDir() + "/analytics.2.jsonl"));
  EXPECT_EQ(AnalyticsService::kMaxFileBytes, size_t{8} << 20);
}

}  // namespace
