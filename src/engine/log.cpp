/*
 * Keeps log lines in memory and passes each new one on to stderr, a file and listeners, as
 * configured. All of it runs through Write and one shared state. The stored text has no level
 * prefix; only the echo and the file get one.
 */
#include "engine/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace eng {
namespace {
struct LogState {
  std::vector<LogLine> lines;
  size_t capacity = 200000;
  bool echo = false;
  LogLevel echoLeast = LogLevel::Warning;
  std::unique_ptr<std::ofstream> file;
  std::map<int, std::function<void(const LogLine&)>> listeners;
  int nextId = 1;
};
LogState& S() {
  static LogState s;
  return s;
}
void Write(LogLevel lv, const std::string& text) {
  auto& s = S();
  // A full log drops its oldest half at once (100000 lines at the default capacity), so the costly
  // shift of the vector is rare.
  if (s.lines.size() >= s.capacity) s.lines.erase(s.lines.begin(), s.lines.begin() + long(s.capacity / 2));
  s.lines.push_back({lv, text});
  const char* prefix = lv == LogLevel::Error ? "error: " : lv == LogLevel::Warning ? "warning: " : "";
  if (s.echo && int(lv) >= int(s.echoLeast)) std::cerr << prefix << text << '\n';
  // Flushed per line so that the file is up to date if the program dies right after.
  if (s.file) *s.file << prefix << text << '\n' << std::flush;
  if (!s.listeners.empty()) {
    // Iterating over a copy lets a listener add or remove listeners without breaking this loop.
    auto copy = s.listeners;
    for (auto& [id, fn] : copy) fn(s.lines.back());
  }
}
}  // namespace

void Log::Info(const std::string& t) { Write(LogLevel::Info, t); }
void Log::Warning(const std::string& t) { Write(LogLevel::Warning, t); }
void Log::Error(const std::string& t) { Write(LogLevel::Error, t); }
const std::vector<LogLine>& Log::Lines() { return S().lines; }
bool Log::Contains(const std::string& f) {
  for (auto& l : S().lines)
    if (l.text.find(f) != std::string::npos) return true;
  return false;
}
int Log::Count(const std::string& exact) {
  int n = 0;
  for (auto& l : S().lines) n += l.text == exact;
  return n;
}
void Log::Clear() { S().lines.clear(); }
void Log::SetEcho(bool on, LogLevel least) {
  S().echo = on;
  S().echoLeast = least;
}
bool Log::SetFile(const std::string& path, std::string* error) {
  if (path.empty()) {
    S().file.reset();
    return true;
  }
  // Cleared first so that an earlier, unrelated failure is not reported as the reason.
  errno = 0;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) {
    if (error) *error = errno ? std::strerror(errno) : "cannot open it for writing";
    return false;
  }
  // Replaced only after the new file has opened, so a failed call leaves the current one in use.
  S().file = std::move(f);
  return true;
}
int Log::AddListener(std::function<void(const LogLine&)> fn) {
  int id = S().nextId++;
  S().listeners[id] = std::move(fn);
  return id;
}
void Log::RemoveListener(int id) { S().listeners.erase(id); }
// At least 2, because half of 1 rounds to 0 and trimming would then remove nothing.
void Log::SetCapacity(size_t n) { S().capacity = n < 2 ? 2 : n; }

}  // namespace eng
