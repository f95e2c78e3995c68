/*
 * Draws the application icon and writes it as a PNG with alpha to the one file named, returning 2
 * for bad arguments and 1 when drawing or writing fails.
 */
#include "tools/icon_command.h"

#include <ostream>

#include "procgen/app_icon.h"
#include "procgen/procgen.h"
#include "engine/backend/sdl/png_writer.h"

namespace ember {

int RunIconCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  for (size_t i = 1; i < args.size(); ++i)
    if (args[i] == "--help" || args[i] == "-h") {
      out << "usage: emberlode-tools " << kIconUsage << '\n';
      return 0;
    }
  // A leading dash is refused so that a mistyped option does not become a file name.
  if (args.size() != 2 || args[1].empty() || args[1][0] == '-') {
    err << "icon: " << (args.size() < 2 ? "needs a FILE" : "one FILE, not '" + args.back() + "'") << '\n'
        << "usage: emberlode-tools " << kIconUsage << '\n';
    return 2;
  }
  eng::Resources& res = eng::Resources::Get();
  procgen::RegisterArt(res);
  const eng::Image icon = AppIcon(res);
  std::string why;
  if (icon.pixels.empty() || !eng::png::Write(args[1], icon, /*alpha=*/true, &why)) {
    err << "icon: cannot write " << args[1] << (why.empty() ? "" : ": " + why) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace ember
