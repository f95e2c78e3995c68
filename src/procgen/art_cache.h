#pragma once
// Generated pictures kept between runs in the game's cache folder (the one
// the sound cache uses), one entry per builder, so a second start reads the
// pictures instead of drawing them again. Entries are keyed by the art
// generator's version. An entry is outside input: one that is damaged (short,
// wrong sizes, bad checksum), larger than kMaxArtEntryBytes or no regular
// file (a folder, a FIFO, a link) is drawn again with a warning and replaced.
#include <functional>
#include <string>
#include <string_view>

#include "procgen/art.h"

namespace ember::procgen::detail {

// Part of every key: bump it with any change to what the art builders draw.
inline constexpr const char* kArtGeneratorVersion = "art-1";

// Fills `sink` from the entry `key` if it is whole, else runs `build` into it
// and stores the result. Without a cache folder it only runs `build`.
void CachedBuild(const std::string& key, Sink& sink, const std::function<void(Sink&)>& build);

// The largest entry read (the largest drawn is about 7 MB).
inline constexpr size_t kMaxArtEntryBytes = size_t{64} << 20;

// Adds the pictures of a whole entry to `out`; false with `why` when it is damaged.
bool DecodeArtEntry(std::string_view bytes, Sink& out, std::string* why);

// For tests.
std::string ArtEntryPath(const std::string& key);

}  // namespace ember::procgen::detail
