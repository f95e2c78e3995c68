/*
 * Stores the sprites one builder made and loads them again on a later call. CachedBuild is the way
 * in: it tries ReadEntry, and if that fails it runs the builder, saves the result through
 * WriteEntry and passes it on. Encode and Decode must walk the same fields in the same order,
 * because the format has no tags, only counts and lengths. Decoding fills a temporary sink that is
 * handed over after the checksum matches, so a bad entry leaves nothing half loaded. Audio clips
 * in a sink are not stored.
 */
#include "procgen/art_cache.h"

#include <cstring>
#include <filesystem>
#include <sstream>

#include "engine/audio/clip_cache.h"
#include "engine/log.h"
#include "engine/safe_file.h"

namespace ember::procgen::detail {

namespace {

// Eight characters with no terminator, so sizeof is the exact length written and compared.
constexpr char kMagic[8] = {'E', 'M', 'B', 'A', 'R', 'T', '0', '1'};

uint64_t Checksum(const char* p, size_t n) {
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  // Whole words are copied out with memcpy because p need not be aligned; the last one to seven
  // bytes are mixed in singly below.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
  return h;
}

// The entry is the magic, a flat list of little records and a checksum of
// them. Writer and Reader fold every record into the checksum alike, so the
// writer streams to the file and the reader checks as it decodes.
struct RunningSum {
  uint64_t h = 0x2545F4914F6CDD1Dull;
  // Each piece is hashed alone and then folded in, so the sum depends on where the pieces are cut.
  // Merging two writes into one without changing the reads would make every entry fail its check.
  void Add(const void* p, size_t n) { h = (h ^ Checksum(static_cast<const char*>(p), n)) * 0x9E3779B97F4A7C15ull; }
};

class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}
  void U32(uint32_t v) { Raw(&v, 4); }
  void F32(float v) { Raw(&v, 4); }
  void Str(const std::string& s) {
    U32(uint32_t(s.size()));
    Raw(s.data(), s.size());
  }
  void Sprite(const eng::Sprite& s) {
    Str(s.name);
    F32(s.pivot.x), F32(s.pivot.y);
    for (float b : s.border) F32(b);
    F32(s.pixelsPerUnit);
    static const eng::Image kNone;
    // A sprite without a picture is written with the default image, and Reader gives it back
    // holding an image object, not null.
    const eng::Image& img = s.image ? *s.image : kNone;
    U32(uint32_t(img.width)), U32(uint32_t(img.height));
    Raw(img.pixels.data(), img.pixels.size() * 4);
  }
  void Raw(const void* p, size_t n) {
    sum.Add(p, n);
    out_.write(static_cast<const char*>(p), std::streamsize(n));
  }
  RunningSum sum;

 private:
  std::ostream& out_;
};

class Reader {
 public:
  // Reads `s` from `from` up to `to`.
  Reader(std::string_view s, size_t from, size_t to) : s_(s), at_(from), end_(to) {}
  bool U32(uint32_t& v) { return Raw(&v, 4); }
  bool F32(float& v) { return Raw(&v, 4); }
  bool Str(std::string& v) {
    uint32_t n;
    // The length is compared with the bytes left before anything is allocated, so a corrupt one
    // cannot ask for gigabytes.
    if (!U32(n) || n > left()) return false;
    v.assign(s_.data() + at_, n);
    sum.Add(s_.data() + at_, n);
    at_ += n;
    return true;
  }
  bool Sprite(eng::SpritePtr& out) {
    auto s = std::make_shared<eng::Sprite>();
    uint32_t w, h;
    if (!Str(s->name) || !F32(s->pivot.x) || !F32(s->pivot.y)) return false;
    for (float& b : s->border)
      if (!F32(b)) return false;
    if (!F32(s->pixelsPerUnit) || !U32(w) || !U32(h)) return false;
    // Checked before the image is allocated: a 256 by 256 picture needs 262,144 unread bytes or
    // the entry is refused.
    if (w > 8192 || h > 8192 || uint64_t(w) * h * 4 > left()) return false;
    auto img = std::make_shared<eng::Image>(int(w), int(h));
    if (!Raw(img->pixels.data(), img->pixels.size() * 4)) return false;
    s->image = std::move(img);
    out = std::move(s);
    return true;
  }
  bool Raw(void* p, size_t n) {
    if (n > left()) return false;
    if (n) std::memcpy(p, s_.data() + at_, n);  // an empty picture has no pixel buffer at all
    sum.Add(p, n);
    at_ += n;
    return true;
  }
  // Cannot wrap, because each read checks its length before it moves at_, and DecodeArtEntry
  // starts with from no greater than to.
  size_t left() const { return end_ - at_; }
  RunningSum sum;

 private:
  std::string_view s_;
  size_t at_, end_;
};

// Sprites come first as count, then path and record each; sets follow with a further count after
// each path. Null sprite pointers are not allowed here.
void Encode(const Sink& sink, Writer& w) {
  w.U32(uint32_t(sink.sprites().size()));
  for (const auto& [path, s] : sink.sprites()) w.Str(path), w.Sprite(*s);
  w.U32(uint32_t(sink.sets().size()));
  for (const auto& [path, set] : sink.sets()) {
    w.Str(path);
    w.U32(uint32_t(set.size()));
    for (const auto& s : set) w.Sprite(*s);
  }
}

bool Decode(Reader& r, Sink& out) {
  uint32_t n;
  if (!r.U32(n)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::string path;
    eng::SpritePtr s;
    if (!r.Str(path) || !r.Sprite(s)) return false;
    out.AddSprite(path, std::move(s));
  }
  if (!r.U32(n)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::string path;
    uint32_t count;
    // No sprite record is shorter than its name's length, pivot, border, scale and size.
    constexpr size_t kLeastSpriteBytes = 4 + 8 + 16 + 4 + 8;
    // The least size is 40 bytes, so with 400 left a count above 10 is refused before the vector
    // is sized.
    if (!r.Str(path) || !r.U32(count) || count > r.left() / kLeastSpriteBytes) return false;
    std::vector<eng::SpritePtr> set(count);
    for (auto& s : set)
      if (!r.Sprite(s)) return false;
    out.AddSprites(path, std::move(set));
  }
  // Bytes left over mean the counts do not describe this entry.
  return r.left() == 0;
}

// A cache entry is outside input: only a regular file of a bounded size is
// read, and anything else in its place is drawn again and replaced.
bool ReadEntry(const std::string& path, Sink& sink) {
  eng::SafeFile::ReadResult file = eng::SafeFile::ReadRegular(path, kMaxArtEntryBytes);
  // Normal on a first run, so it passes without a warning.
  if (file.status == eng::SafeFile::ReadStatus::Missing) return false;
  auto damaged = [&](const std::string& why) {
    eng::Log::Warning("Cached pictures " + path + " are damaged (" + why + "); drawing them again");
    return false;
  };
  if (file.status == eng::SafeFile::ReadStatus::Failed) {
    eng::ClipCache::CannotUse(path, file.why);
    return false;
  }
  if (file.status != eng::SafeFile::ReadStatus::Ok) return damaged(file.why);
  Sink decoded;
  std::string why;
  if (!DecodeArtEntry(file.bytes, decoded, &why)) return damaged(why);
  sink.Take(decoded);
  return true;
}

void WriteEntry(const std::string& path, const Sink& sink) {
  std::error_code ec;
  // With ec the call does not throw; Replace below reports whether the entry could be stored.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // What a run killed while writing this entry left (the cache is shared by every copy of the game).
  eng::SafeFile::RemoveLeftoverTemporaries(path, 3600);
  std::ostringstream out;
  out.write(kMagic, sizeof kMagic);
  Writer w(out);
  Encode(sink, w);
  // Written straight to the stream, since going through w would change the sum being written.
  out.write(reinterpret_cast<const char*>(&w.sum.h), 8);
  const std::string bytes = std::move(out).str();
  std::string why;
  if (!eng::SafeFile::Replace(path, bytes, &why)) eng::ClipCache::CannotStore(path, why);
}

}  // namespace

bool DecodeArtEntry(std::string_view bytes, Sink& out, std::string* why) {
  // At least 16 bytes are needed, which also keeps the size - 8 below from wrapping.
  if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    *why = "not a picture entry";
    return false;
  }
  Reader r(bytes, sizeof kMagic, bytes.size() - 8);
  Sink decoded;
  if (!Decode(r, decoded)) {
    *why = "sizes do not add up";
    return false;
  }
  uint64_t sum;
  std::memcpy(&sum, bytes.data() + bytes.size() - 8, 8);
  if (r.sum.h != sum) {
    *why = "checksum";
    return false;
  }
  out.Take(decoded);
  return true;
}

std::string ArtEntryPath(const std::string& key) {
  const std::string& folder = eng::ClipCache::Folder();
  if (folder.empty()) return {};
  return (std::filesystem::path(folder) / kArtGeneratorVersion / (key + ".art")).string();
}

void CachedBuild(const std::string& key, Sink& sink, const std::function<void(Sink&)>& build) {
  const std::string path = ArtEntryPath(key);
  // A failed ReadEntry leaves sink untouched, so building afterwards cannot add a picture twice.
  if (!path.empty() && ReadEntry(path, sink)) return;
  Sink made;
  build(made);
  // Saved before Take, which moves the sprites out of made.
  if (!path.empty()) WriteEntry(path, made);
  sink.Take(made);
}

}  // namespace ember::procgen::detail
