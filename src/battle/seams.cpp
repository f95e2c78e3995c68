#include "battle/seams.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>

#include "engine/app_context.h"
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
std::string CallerFile(std::string file) {
  while (file.rfind("../", 0) == 0) file.erase(0, 3);
  return file;
}

struct SaidSeams {
  std::mutex mutex;
  std::set<std::string> lines;
};

}  // namespace

void ReportMissingSeam(const std::type_info& seam, const char* file, int line) {
  const std::string text = "[Seams] No " + SeamName(seam) + " in the running scenes, asked for at " +
                           CallerFile(file) + ":" + std::to_string(line) + "; going on without it";
  // A seam asked for every battle would fill the log; its first absence in
  // a run says it all.
  SaidSeams& said = eng::AppContext::Current().Get<SaidSeams>();
  {
    std::lock_guard lock(said.mutex);
    if (!said.lines.insert(text).second) return;
  }
  eng::Log::Info(text);
}

}  // namespace ember
