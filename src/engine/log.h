#pragma once
// The game's log. Lines are kept (for tests and the developer console) and
// echoed to stderr or a file when the app asks for it.
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(const std::string& text);
  static void Warning(const std::string& text);
  static void Error(const std::string& text);

  static const std::vector<LogLine>& Lines();
  static bool Contains(const std::string& fragment);
  static int Count(const std::string& exact);
  static void Clear();
  // Where lines go besides the captured list: stderr when echo is on, for
  // lines at `least` and above (a player's terminal wants warnings and
  // errors, not the game's chatter), and every line to the file.
  static void SetEcho(bool on, LogLevel least = LogLevel::Warning);
  // Appends to `path`; false with `error` set when it cannot be written
  // (the previous file, if any, stays).
  static bool SetFile(const std::string& path, std::string* error = nullptr);
  // Listeners (the debug console) see every line as it arrives.
  static int AddListener(std::function<void(const LogLine&)> fn);
  static void RemoveListener(int id);
  // Cap on kept lines so a long autoplay run does not grow without bound.
  static void SetCapacity(size_t lines);
};

}  // namespace eng
