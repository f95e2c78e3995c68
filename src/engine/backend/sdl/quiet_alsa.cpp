#include "engine/backend/sdl/quiet_alsa.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace eng::sdl {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void Silent(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void QuietAlsaErrors() {
  // SDL loads the same library by its name later and so shares the handler;
  // ours stays loaded so the handler never points into unloaded code.
  static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  using SetHandler = int (*)(ErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"))) set(Silent);
}
#else
void QuietAlsaErrors() {}
#endif

}  // namespace eng::sdl
