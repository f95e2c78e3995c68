#include "battle/seams.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include "engine/log.h"

namespace ember {

namespace {

// "IRefusalNote" for ember::IRefusalNote; the raw name where it cannot be read.
std::string SeamName(const std::type_info& seam) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(seam.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && text ? text.get() : seam.name();
  if (name.rfind("ember::", 0) == 0) name.erase(0, 7);
  return name;
}

// The caller's file from the source folder: the build names it from there
// (src/CMakeLists.txt), or from the build folder when a compiler cache does.
std::string CallerFile(const std::source_location& where) {
  std::string file = where.file_name();
  while (file.rfind("../", 0) == 0) file.erase(0, 3);
  return file;
}

}  // namespace

void ReportMissingSeam(const std::type_info& seam, const std::source_location& where) {
  const std::string line = "[Seams] No " + SeamName(seam) + " in the running scenes, asked for at " +
                           CallerFile(where) + ":" + std::to_string(where.line()) + "; going on without it";
  // A seam asked for every battle would fill the log; its first absence says it all.
  static std::mutex mutex;
  static std::set<std::string> said;
  {
    std::lock_guard lock(mutex);
    if (!said.insert(line).second) return;
  }
  eng::Log::Info(line);
}

}  // namespace ember
