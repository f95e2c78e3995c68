// libFuzzer entry point for the cache readers (pictures and sounds). A cache
// entry is outside input: whatever the bytes, decoding ends quickly with a
// whole result or a reason, and never allocates more than the bytes promise.
// The first byte picks the reader; the rest is the entry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "procgen/art_cache.h"
#include "engine/audio/clip_cache.h"

// Compiled here so that libFuzzer's coverage reaches them (see fuzz_save_reader.cpp).
#include "../src/procgen/art_cache.cpp"
#include "../src/engine/audio/clip_cache.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view entry(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string why;
  if (data[0] & 1) {
    eng::AudioClipPtr clip = eng::ClipCache::Decode(entry, "Fuzz", &why);
    if (clip ? !why.empty() || clip->pcm.size() * 2 + 32 != entry.size() : why.empty()) std::abort();
  } else {
    ember::procgen::detail::Sink sink;
    const bool ok = ember::procgen::detail::DecodeArtEntry(entry, sink, &why);
    if (ok == !why.empty()) std::abort();
    if (!ok && (!sink.sprites().empty() || !sink.sets().empty())) std::abort();  // all or nothing
    for (const auto& [path, sprite] : sink.sprites())
      if (!sprite->image || sprite->image->pixels.size() * 4 > entry.size()) std::abort();
  }
  return 0;
}
