// libFuzzer entry point for the save file reader. Besides not crashing, what
// reads must write, and what we write must read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/save/save_cli.h"
#include "core/save/save_file.h"
#include "engine/nrbf/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> in(data, size);

  eng::nrbf::ReadResult graph;
  bool read = true;
  try {
    graph = eng::nrbf::Read(in);
  } catch (const eng::nrbf::FormatError&) {
    read = false;
  }
  if (read) {
    std::vector<uint8_t> once = eng::nrbf::Write(graph.graph);
    if (eng::nrbf::Write(eng::nrbf::Read(once).graph) != once) std::abort();
  }

  ember::SaveFile::Result save = ember::SaveFile::Decode(in);
  if (save.ok) {
    std::vector<uint8_t> bytes = ember::SaveFile::Encode(save.entries);
    ember::SaveFile::Result back = ember::SaveFile::Decode(bytes);
    if (!back.ok || ember::SaveFile::Encode(back.entries) != bytes) std::abort();
    (void)ember::SaveDumpJson(save.entries);
  }
  return 0;
}
