/*
 * Keeps sounds on disk as a header followed by raw 16-bit samples, so they can be read back
 * instead of made again. Write fills the header, checksums it with the samples and stores the
 * entry; Read checks format, length and checksum before it returns a clip. Both find the file
 * through EntryPath, and with no folder set neither touches the disk. Read answers null for a
 * missing or damaged entry.
 */
#include "engine/audio/clip_cache.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/log.h"

namespace eng {

namespace {

std::string& FolderRef() {
  static std::string f;
  return f;
}

constexpr char kMagic[8] = {'E', 'M', 'B', 'C', 'L', 'I', 'P', '1'};

// Copied to and from disk byte for byte, so field order and sizes are the file format; a changed
// layout needs another kMagic to turn old entries away.
struct Header {
  char magic[8];
  uint32_t sampleRate;
  uint32_t channels;
  uint64_t samples;
  uint64_t checksum;
};

uint64_t Checksum(const int16_t* p, size_t n, const Header& h) {
  // Rate, channels and count go into the seed, so a damaged header fails the check as well as
  // damaged samples.
  uint64_t x = 1469598103934665603ull ^ (uint64_t(h.sampleRate) << 32 | h.channels) ^ (h.samples * 0x9E3779B97F4A7C15ull);
  // The cast to uint16_t keeps a negative sample's sign from spreading over the upper 48 bits.
  for (size_t i = 0; i < n; ++i) x = (x ^ uint16_t(p[i])) * 1099511628211ull;
  return x;
}

// A file name from anything: letters and digits stay, the rest becomes '_'.
std::string Safe(const std::string& s) {
  std::string out;
  for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return out.empty() ? "_" : out;
}

}  // namespace

void ClipCache::SetFolder(const std::string& folder) { FolderRef() = folder; }
const std::string& ClipCache::Folder() { return FolderRef(); }

std::string ClipCache::DefaultFolder() {
  // A relative XDG_CACHE_HOME is ignored and HOME is tried next.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/emberlode";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/emberlode";
  return {};
}

std::string ClipCache::EntryPath(const std::string& name, const std::string& version) {
  if (Folder().empty()) return {};
  // Version "1.2" and name "rain/loop" give sounds-1.2/rain_loop.clip, so another version looks in
  // a folder of its own.
  return (std::filesystem::path(Folder()) / ("sounds-" + Safe(version)) / (Safe(name) + ".clip")).string();
}

AudioClipPtr ClipCache::Read(const std::string& name, const std::string& version) {
  const std::string path = EntryPath(name, version);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  // A plain miss, with no warning.
  if (!in) return nullptr;
  Header h{};
  auto damaged = [&](const char* why) -> AudioClipPtr {
    Log::Warning("Cached sound " + path + " is damaged (" + why + "); making it again");
    return nullptr;
  };
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return damaged("short header");
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) return damaged("not a sound entry");
  // No generated sound is longer than a few minutes: a huge count is damage, not a reason to allocate.
  constexpr uint64_t kMostSamples = uint64_t(48000) * 2 * 600;
  // Checked before the buffer is sized from the count; the channel range comes first, so the
  // remainder never divides by zero.
  if (h.channels < 1 || h.channels > 2 || h.sampleRate < 8000 || h.sampleRate > 192000 || h.samples > kMostSamples ||
      h.samples % h.channels != 0)
    return damaged("impossible format");
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = int(h.sampleRate);
  clip->channels = int(h.channels);
  clip->pcm.resize(size_t(h.samples));
  if (!in.read(reinterpret_cast<char*>(clip->pcm.data()), std::streamsize(h.samples * sizeof(int16_t))))
    return damaged("cut short");
  if (in.peek() != std::char_traits<char>::eof()) return damaged("trailing bytes");
  if (Checksum(clip->pcm.data(), clip->pcm.size(), h) != h.checksum) return damaged("checksum");
  return clip;
}

bool ClipCache::Write(const std::string& name, const std::string& version, const AudioClip& clip) {
  const std::string path = EntryPath(name, version);
  // Looks at pcm directly: a clip not yet made, or holding only floats, has none and is refused.
  if (path.empty() || clip.pcm.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Written aside and renamed, so a crash never leaves half an entry under the real name.
  const std::string tmp = path + ".tmp";
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.sampleRate = uint32_t(clip.sampleRate);
  h.channels = uint32_t(clip.channels);
  h.samples = clip.pcm.size();
  // Comes after the three fields above, which Checksum mixes in.
  h.checksum = Checksum(clip.pcm.data(), clip.pcm.size(), h);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(clip.pcm.data()), std::streamsize(clip.pcm.size() * sizeof(int16_t)));
    // Flushing here brings out a failed write, such as a full disk, before the rename.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

}  // namespace eng
