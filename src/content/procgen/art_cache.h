#pragma once
// Generated pictures kept between runs in the game's cache folder (the one
// the sound cache uses), one entry per builder, so a second start reads the
// pictures instead of drawing them again. Entries are keyed by the art
// generator's version; a damaged entry (short, wrong sizes, bad checksum) is
// drawn again and written over.
#include <functional>
#include <string>

#include "content/procgen/art.h"

namespace ember::procgen::detail {

// Part of every key: bump it with any change to what the art builders draw.
inline constexpr const char* kArtGeneratorVersion = "art-1";

// Fills `sink` from the entry `key` if it is whole, else runs `build` into it
// and stores the result. Without a cache folder it only runs `build`.
void CachedBuild(const std::string& key, Sink& sink, const std::function<void(Sink&)>& build);

// For tests.
std::string ArtEntryPath(const std::string& key);

}  // namespace ember::procgen::detail
