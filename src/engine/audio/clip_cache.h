#pragma once
// Generated sounds kept between runs, so a second start reads them instead of
// synthesising them again. The folder is the user's cache
// ($XDG_CACHE_HOME/emberlode, else ~/.cache/emberlode); each generator keys
// its entries by its own version, so a changed generator never reads old
// sound. An entry that is short, too long or fails its checksum is not
// trusted: it is made again and written over.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/clip.h"

namespace eng {

class ClipCache {
 public:
  // Empty (the default) turns the cache off: nothing is read or written.
  static void SetFolder(const std::string& folder);
  static const std::string& Folder();
  // The user's cache folder for the game; empty when there is no home.
  static std::string DefaultFolder();

  // The clip `make` produces, read from the cache when a sound entry for
  // (`name`, `version`) is whole, else made and stored.
  template <class Make>
  static AudioClipPtr Get(const std::string& name, const std::string& version, Make&& make) {
    if (auto c = Read(name, version)) return c;
    AudioClipPtr made = make();
    if (made) Write(name, version, *made);
    return made;
  }

  // No generated sound is longer than a few minutes: a larger count is damage, not a reason to allocate.
  static constexpr uint64_t kMostSamples = uint64_t(48000) * 2 * 600;
  static constexpr size_t kMaxEntryBytes = 32 + size_t(kMostSamples) * 2;
  // Null (with a warning) when the entry is missing, damaged, too large or no
  // regular file (a folder, a FIFO, a link): the caller makes it again.
  static AudioClipPtr Read(const std::string& name, const std::string& version);
  // The clip a whole entry holds; null with `why` when it is damaged.
  static AudioClipPtr Decode(std::string_view bytes, const std::string& name, std::string* why);
  // False when the folder cannot be written (the game goes on without it).
  static bool Write(const std::string& name, const std::string& version, const AudioClip& clip);
  // Says once a run that an entry cannot be stored (the folder is read-only,
  // the disk full): the game goes on making what it cannot keep.
  static void CannotStore(const std::string& path, const std::string& why);
  // The same for an entry that is out of reach (not readable): a fault of the
  // folder, not of the entry.
  static void CannotUse(const std::string& path, const std::string& why);
  // Where the entry lives (tests damage it on purpose).
  static std::string EntryPath(const std::string& name, const std::string& version);
};

}  // namespace eng
