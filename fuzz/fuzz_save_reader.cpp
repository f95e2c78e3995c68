// libFuzzer entry point for the save file reader. Besides not crashing, what
// reads must write, and what we write must read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/save/save_report.h"
#include "core/save/save_file.h"
#include "core/save/save_keys.h"
#include "engine/nrbf/nrbf.h"

// The code under test is compiled here rather than taken from the libraries,
// so it carries libFuzzer's coverage instrumentation whatever flags the
// libraries were built with (clang 14 cannot instrument some of the engine's
// coroutine code). Nothing else links these objects from the archives.
#include "../src/engine/nrbf/model.cpp"
#include "../src/engine/nrbf/reader.cpp"
#include "../src/engine/nrbf/writer.cpp"
#include "../src/core/save/save_value.cpp"
#include "../src/core/save/save_file.cpp"
#include "../src/core/save/save_keys.cpp"
#include "../src/core/save/save_report.cpp"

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
    // What the game makes of the values: mended once, they must pass as they are.
    std::vector<ember::SaveEntry> mended = save.entries;
    (void)ember::RepairSaveEntries(mended);
    if (!ember::RepairSaveEntries(mended).empty()) std::abort();
    // What the file lets in, the store lets in as it is; a judged value passes again unchanged.
    for (const ember::SaveEntry& e : mended) {
      std::vector<ember::SaveValueReport> reports;
      (void)ember::SoundValue(e.key, e.value, reports);
      if (!reports.empty()) std::abort();
    }
    for (const ember::SaveEntry& e : save.entries) {
      std::vector<ember::SaveValueReport> reports;
      ember::SaveValue once = ember::SoundValue(e.key, e.value, reports);
      reports.clear();
      (void)ember::SoundValue(e.key, once, reports);
      if (!reports.empty()) std::abort();
    }
  }
  return 0;
}
