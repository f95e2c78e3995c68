#include "content/tools_commands.h"

#include <ostream>

namespace ember {

void PrintContentToolsUsage(std::ostream& out) { (void)out; }

int RunContentToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  (void)args;
  (void)out;
  (void)err;
  return -1;
}

}  // namespace ember
