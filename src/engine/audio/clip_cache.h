#pragma once
// Generated sounds kept between runs, so a second start reads them instead of
// synthesising them again. The folder is the user's cache
// ($XDG_CACHE_HOME/emberlode, else ~/.cache/emberlode); each generator keys
// its entries by its own version, so a changed generator never reads old
// sound. An entry that is short, too long or fails its checksum is not
// trusted: it is made again and written over.
#include <cstdint>
#include <string>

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

  // Null when the entry is missing or damaged.
  static AudioClipPtr Read(const std::string& name, const std::string& version);
  // False when the folder cannot be written (the game goes on without it).
  static bool Write(const std::string& name, const std::string& version, const AudioClip& clip);
  // Where the entry lives (tests damage it on purpose).
  static std::string EntryPath(const std::string& name, const std::string& version);
};

}  // namespace eng
