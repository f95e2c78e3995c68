/*
 * Keeps generated sounds on disk, each entry a fixed header followed by raw 16-bit samples.
 * ClipCache::Get tries Read, which builds the path, loads the bytes and lets Decode check them; a
 * null result sends it to make the clip and pass it to Write. An empty folder makes an empty path,
 * and that is how both directions learn that the cache is off. The folder setting lasts for the
 * whole process, while the flags for warnings already given live in the AppContext and start
 * afresh with each run.
 */
#include "engine/audio/clip_cache.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/app_context.h"
#include "engine/log.h"
#include "engine/safe_file.h"

namespace eng {

namespace {

std::string& FolderRef() {
  static std::string f;
  return f;
}

// Said once a run; the art's worker threads may say it.
struct CacheComplaints {
  std::atomic<bool> cannotStore{false}, cannotUse{false};
};
CacheComplaints& Said() { return AppContext::Current().Get<CacheComplaints>(); }

constexpr char kMagic[8] = {'E', 'M', 'B', 'C', 'L', 'I', 'P', '1'};

// Copied to and from disk byte for byte, so field order, sizes and the machine's byte order are
// the file format. 8 + 4 + 4 + 8 + 8 = 32 leaves no padding.
struct Header {
  char magic[8];
  uint32_t sampleRate;
  uint32_t channels;
  uint64_t samples;
  uint64_t checksum;
};

static_assert(sizeof(Header) == 32, "ClipCache::kMaxEntryBytes counts a 32-byte header");

// Rate, channels and count seed the hash, so a damaged header field shows up as well as a damaged
// sample. Changing the arithmetic makes every stored entry fail.
uint64_t Checksum(const int16_t* p, size_t n, const Header& h) {
  uint64_t x = 1469598103934665603ull ^ (uint64_t(h.sampleRate) << 32 | h.channels) ^ (h.samples * 0x9E3779B97F4A7C15ull);
  // Through uint16_t a sample of -1 enters as 0xFFFF; widened directly, its sign would fill all 64
  // bits.
  for (size_t i = 0; i < n; ++i) x = (x ^ uint16_t(p[i])) * 1099511628211ull;
  return x;
}

// A file name from anything: letters and digits stay, the rest becomes '_'.
std::string Safe(const std::string& s) {
  std::string out;
  // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
  for (char c : s) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.') ? c : '_';
  return out.empty() ? "_" : out;
}

}  // namespace

void ClipCache::SetFolder(const std::string& folder) { FolderRef() = folder; }
const std::string& ClipCache::Folder() { return FolderRef(); }

std::string ClipCache::DefaultFolder() {
  // A relative XDG_CACHE_HOME is passed over and HOME is tried instead.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/emberlode";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.cache/emberlode";
  return {};
}

std::string ClipCache::EntryPath(const std::string& name, const std::string& version) {
  if (Folder().empty()) return {};
  // Name "hit/1" with version "3" gives sounds-3/hit_1.clip under the folder.
  return (std::filesystem::path(Folder()) / ("sounds-" + Safe(version)) / (Safe(name) + ".clip")).string();
}

AudioClipPtr ClipCache::Decode(std::string_view bytes, const std::string& name, std::string* why) {
  Header h{};
  if (bytes.size() < sizeof h) {
    *why = "short header";
    return nullptr;
  }
  std::memcpy(&h, bytes.data(), sizeof h);
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0) {
    *why = "not a sound entry";
    return nullptr;
  }
  // Must come before the resize below: the count is still unproven here, and the cap bounds both
  // the allocation and the byte product. A stereo count of 7 fails, as it would end in half a
  // frame.
  if (h.samples == 0 || h.channels < 1 || h.channels > 2 || h.sampleRate < 8000 || h.sampleRate > 192000 ||
      h.samples > kMostSamples || h.samples % h.channels != 0) {
    *why = "impossible format";
    return nullptr;
  }
  const size_t pcmBytes = size_t(h.samples) * sizeof(int16_t);
  // The subtraction can't wrap, since the size was checked against the header first. Eight samples
  // need exactly 48 bytes: 32 + 16.
  if (bytes.size() - sizeof h < pcmBytes) {
    *why = "cut short";
    return nullptr;
  }
  if (bytes.size() - sizeof h > pcmBytes) {
    *why = "trailing bytes";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->sampleRate = int(h.sampleRate);
  clip->channels = int(h.channels);
  clip->pcm.resize(size_t(h.samples));
  std::memcpy(clip->pcm.data(), bytes.data() + sizeof h, pcmBytes);
  if (Checksum(clip->pcm.data(), clip->pcm.size(), h) != h.checksum) {
    *why = "checksum";
    return nullptr;
  }
  return clip;
}

AudioClipPtr ClipCache::Read(const std::string& name, const std::string& version) {
  const std::string path = EntryPath(name, version);
  if (path.empty()) return nullptr;
  // Outside input: a regular file of a bounded size, opened without blocking.
  SafeFile::ReadResult file = SafeFile::ReadRegular(path, kMaxEntryBytes);
  if (file.status == SafeFile::ReadStatus::Missing) return nullptr;
  std::string why = file.why;
  AudioClipPtr clip = file.status == SafeFile::ReadStatus::Ok ? Decode(file.bytes, name, &why) : nullptr;
  // A failed read is reported once a run, but damage is reported for each entry.
  if (file.status == SafeFile::ReadStatus::Failed)
    CannotUse(path, why);
  else if (!clip)
    Log::Warning("Cached sound " + path + " is damaged (" + why + "); making it again");
  return clip;
}

bool ClipCache::Write(const std::string& name, const std::string& version, const AudioClip& clip) {
  const std::string path = EntryPath(name, version);
  // Only pcm is stored, so a clip still held as floats needs Pack first.
  if (path.empty() || clip.pcm.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // What a run killed while writing this entry left (the cache is shared by every copy of the game).
  SafeFile::RemoveLeftoverTemporaries(path, 3600);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.sampleRate = uint32_t(clip.sampleRate);
  h.channels = uint32_t(clip.channels);
  h.samples = clip.pcm.size();
  // The hash reads the header's other fields, so they must be filled in before this.
  h.checksum = Checksum(clip.pcm.data(), clip.pcm.size(), h);
  std::string bytes(sizeof h + clip.pcm.size() * sizeof(int16_t), '\0');
  std::memcpy(bytes.data(), &h, sizeof h);
  std::memcpy(bytes.data() + sizeof h, clip.pcm.data(), clip.pcm.size() * sizeof(int16_t));
  // Written aside and renamed, so a crash never leaves half an entry under the real name.
  std::string why;
  if (SafeFile::Replace(path, bytes, &why)) return true;
  CannotStore(path, why);
  return false;
}

void ClipCache::CannotStore(const std::string& path, const std::string& why) {
  // exchange returns the old value, so of several threads arriving together just one logs.
  if (Said().cannotStore.exchange(true)) return;
  Log::Warning("The cache cannot store " + path + " (" + why + "); what it cannot keep is made again at every start");
}

void ClipCache::CannotUse(const std::string& path, const std::string& why) {
  if (Said().cannotUse.exchange(true)) return;
  Log::Warning("The cache cannot read " + path + " (" + why + "); what it cannot read is made again");
}

}  // namespace eng
