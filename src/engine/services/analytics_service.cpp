#include "engine/services/analytics_service.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/random.h"
#include "engine/safe_file.h"

namespace eng::services {

namespace {

using nlohmann::ordered_json;

// Shared by the file sinks of the process. Empty means no limit; a number is how many bytes their
// writes may still use up. The reset below does not touch it.
std::optional<size_t> g_failAfterBytes;

std::string ErrnoText(int e) { return std::strerror(e); }

// One report is one line, written whole or not at all, and the file is
// rotated before it passes its limit, so a full disk or a long life can
// neither cut a line nor fill the disk.
class FileSinkImpl : public AnalyticsSink {
 public:
  FileSinkImpl(std::string path, size_t maxBytes)
      : path_(std::move(path)), folder_(std::filesystem::path(path_).parent_path().string()), maxBytes_(maxBytes) {
    if (folder_.empty()) folder_ = ".";
  }
  ~FileSinkImpl() override { Close(); }

  void Write(const AnalyticsReport& r) override {
    if (failed_) return;
    const std::string line = AnalyticsService::ToJsonLine(r) + "\n";
    if (fd_ >= 0 && size_ > 0 && size_ + line.size() > maxBytes_ && !Rotate()) return;
    if (fd_ < 0 && !Open()) return;
    // The save comes first: reports stop before they could take its space.
    if (std::optional<uint64_t> free = SafeFile::FreeBytes(folder_);
        free && *free < AnalyticsService::kKeepFreeBytes + line.size()) {
      Stop("only " + std::to_string(*free >> 10) + " KiB are free on its disk, kept for the save");
      return;
    }
    std::string why;
    if (!WriteAll(line, &why)) {
      // Back to the last whole line; the report is lost, the file stays sound.
      if (::ftruncate(fd_, off_t(size_)) != 0) why += "; the cut line stays";
      Stop("a report could not be written whole (" + why + ")");
      return;
    }
    size_ += line.size();
  }

 private:
  // Said once; a failing disk is not tried again in this run, so the save
  // never meets a disk the reports filled.
  void Stop(const std::string& why) {
    failed_ = true;
    Close();
    Log::Error("Analytics reports stop for this run: " + path_ + ": " + why);
  }

  bool Open() {
    if (!AppPaths::WritingProblem().empty() && AppPaths::InDataFolder(path_)) {
      failed_ = true;  // the folder's one report has been given
      return false;
    }
    std::string why;
    fd_ = SafeFile::OpenForWriting(path_, O_RDWR | O_APPEND, &why);
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) != 0) {
      why = ErrnoText(errno);
      Close();
    }
    if (fd_ < 0) {
      failed_ = true;  // said once; the game goes on without reports
      Log::Error("Analytics reports cannot be written to " + path_ + " (" + why +
                 "); reporting goes nowhere for this run");
      return false;
    }
    size_ = size_t(st.st_size);
    const size_t whole = WholeLinesLength();
    if (whole != size_) {
      if (::ftruncate(fd_, off_t(whole)) == 0) {
        Log::Warning("The last line of " + path_ + " was cut off by an earlier run; removed it");
        size_ = whole;
      }
    }
    ::lseek(fd_, 0, SEEK_END);
    return true;
  }

  // The length of the file up to and including its last newline.
  size_t WholeLinesLength() const {
    // Searches backwards in blocks of up to 4096 bytes. For the four bytes "a\nbc" the newline is
    // at i = 1, so the result is 0 + 1 + 1 = 2 and Open cuts off "bc". A file without a newline
    // gives 0. A failed read returns size_, so nothing is cut on a guess.
    size_t end = size_;
    char buf[4096];
    while (end > 0) {
      const size_t n = std::min(end, sizeof buf);
      if (::pread(fd_, buf, n, off_t(end - n)) != ssize_t(n)) return size_;
      for (size_t i = n; i-- > 0;)
        if (buf[i] == '\n') return end - n + i + 1;
      end -= n;
    }
    return 0;
  }

  // A rename replaces a link at the older file's name, never writes through it.
  bool Rotate() {
    Close();
    const std::string kept = RotatedName();
    if (::rename(path_.c_str(), kept.c_str()) == 0) return true;
    // Past its limit the file may not grow, and trying again at every report would say so every time.
    Stop("it cannot be rotated to " + kept + " (" + ErrnoText(errno) + ")");
    return false;
  }

  // "analytics.jsonl" becomes "analytics.1.jsonl", while "report.log" becomes "report.log.1".
  std::string RotatedName() const {
    const std::string ext = ".jsonl";
    if (path_.size() > ext.size() && path_.compare(path_.size() - ext.size(), ext.size(), ext) == 0)
      return path_.substr(0, path_.size() - ext.size()) + ".1" + ext;
    return path_ + ".1";
  }

  bool WriteAll(const std::string& line, std::string* why) {
    size_t done = 0;
    while (done < line.size()) {
      size_t chunk = line.size() - done;
      if (g_failAfterBytes) {
        // A disk with this many bytes left.
        if (*g_failAfterBytes == 0) {
          *why = ErrnoText(ENOSPC);
          return false;
        }
        chunk = std::min(chunk, *g_failAfterBytes);
      }
      if (!SafeFile::WriteAll(fd_, std::span<const char>(line.data() + done, chunk), why)) return false;
      const size_t n = chunk;
      done += n;
      if (g_failAfterBytes) *g_failAfterBytes -= std::min(*g_failAfterBytes, size_t(n));
    }
    return true;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::string path_;
  std::string folder_;
  size_t maxBytes_;
  int fd_ = -1;
  size_t size_ = 0;
  // Set when opening fails and not cleared again, so later reports return early and the error is
  // logged once per sink.
  bool failed_ = false;
};

// The app's option, not run state: a restart keeps it.
bool g_enabled = true;

struct State {
  std::shared_ptr<AnalyticsSink> sink;  // null: the default file in the data folder
  std::string session;
};
State& S() { return AppContext::Current().Get<State>(); }

// An empty string means no id has been made yet; it is built at the first report and kept until
// the reset. Both forms are milliseconds in hex, padded to 11 digits, then 8 hex digits. The seed
// is multiplied by an odd number modulo 2^32, so different seeds keep different endings: seed 1
// gives 9e3779b1.
const std::string& SessionId() {
  auto& s = S();
  if (s.session.empty()) {
    char buf[40];
    if (std::optional<int> seed = RunSeed()) {
      // A seeded run writes the same reports as its twin.
      std::snprintf(buf, sizeof buf, "%011llx-%08x", static_cast<unsigned long long>(SeededSeconds()) * 1000ull,
                    uint32_t(*seed) * 2654435761u);
    } else {
      std::random_device rd;
      auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
      std::snprintf(buf, sizeof buf, "%011llx-%08x", static_cast<unsigned long long>(ms.count()), rd());
    }
    s.session = buf;
  }
  return s.session;
}

void Send(AnalyticsReport r) {
  auto& s = S();
  if (!g_enabled) return;
  r.time = Engine::Exists() ? double(Engine::Get().realtimeSinceStartup()) : 0.0;
  r.session = SessionId();
  if (!s.sink) s.sink = AnalyticsService::FileSink(AppPaths::Join(AppPaths::PersistentDataPath(), "analytics.jsonl"));
  s.sink->Write(r);
}

void SendProgression(const char* kind, const std::string& id, const ProgressionParams& p) {
  AnalyticsReport r;
  r.kind = kind;
  r.name = id;
  r.progression = p;
  Send(std::move(r));
}

// The type is written beside the value because JSON has a single number type: an int32 5 and an
// int64 5 would look the same. The last branch labels whatever remains as a string, so a new
// alternative in AnalyticsValue needs its own branch.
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
  SendProgression("progressionStart", id, p);
}

void AnalyticsService::ProgressionEnd(const std::string& id, const ProgressionParams& p) {
  SendProgression("progressionEnd", id, p);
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

void AnalyticsService::SetEnabled(bool on) { g_enabled = on; }

// Passing null brings back the default file at the next report.
void AnalyticsService::SetSink(std::shared_ptr<AnalyticsSink> sink) { S().sink = std::move(sink); }

// Nothing is opened or created until the first Write.
std::shared_ptr<AnalyticsSink> AnalyticsService::FileSink(const std::string& path, size_t maxBytes) {
  return std::make_shared<FileSinkImpl>(path, maxBytes);
}

void AnalyticsService::FileSpaceLeftForTest(std::optional<size_t> bytes) { g_failAfterBytes = bytes; }

// The caller shares ownership, so the reports stay readable after the sink is replaced or reset.
std::shared_ptr<AnalyticsService::MemorySink> AnalyticsService::UseMemorySink() {
  auto m = std::make_shared<MemorySink>();
  S().sink = m;
  return m;
}

// The ordered type keeps keys in the order they are set here. Dumping without indentation escapes
// newlines inside strings, so a report cannot spread over several lines. A kind that matches no
// branch gets just the four common fields.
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
    // Parsing without exceptions: the text {"a":1} is stored as an object, while abc is not valid
    // JSON and is stored as the string "abc".
    auto parsed = ordered_json::parse(r.userDataJson, nullptr, false);
    if (parsed.is_discarded()) j["value"] = r.userDataJson;
    else j["value"] = std::move(parsed);
  }
  // Strings from the game are UTF-8 by convention; anything else is replaced, never fatal.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

}  // namespace eng::services
