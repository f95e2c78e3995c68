/*
 * Stores built pictures on disk and loads them back: CachedBuild tries ReadEntry, and on a miss
 * runs the builder and passes the result to WriteEntry. An entry is the magic, an eight-byte
 * checksum and a payload. Writer and Reader must agree on the order and size of the fields, so a
 * change to one needs the same change in the other.
 */
#include "content/procgen/art_cache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/clip_cache.h"
#include "engine/log.h"

namespace ember::procgen::detail {

namespace {

constexpr char kMagic[8] = {'E', 'M', 'B', 'A', 'R', 'T', '0', '1'};

// The payload: a flat list of little records, read back with every size checked.
class Writer {
 public:
  // Copies the value's bytes as they lie in memory, so an entry reads back correctly only on a
  // machine with the same byte order.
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
    const eng::Image& img = s.image ? *s.image : eng::Image();
    U32(uint32_t(img.width)), U32(uint32_t(img.height));
    Raw(img.pixels.data(), img.pixels.size() * 4);
  }
  void Raw(const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }
  std::string out;
};

class Reader {
 public:
  explicit Reader(const std::string& s) : s_(s) {}
  bool U32(uint32_t& v) { return Raw(&v, 4); }
  bool F32(float& v) { return Raw(&v, 4); }
  bool Str(std::string& v) {
    uint32_t n;
    // The length is compared with the bytes left before anything is copied, so a damaged length
    // can neither read past the end nor ask for a huge string.
    if (!U32(n) || n > left()) return false;
    v.assign(s_.data() + at_, n);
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
    // Bounds the size before the image is allocated. At the limit of 8192 by 8192 the pixels take
    // 268,435,456 bytes, and that many must still be in the payload.
    if (w > 8192 || h > 8192 || uint64_t(w) * h * 4 > left()) return false;
    auto img = std::make_shared<eng::Image>(int(w), int(h));
    if (!Raw(img->pixels.data(), img->pixels.size() * 4)) return false;
    s->image = std::move(img);
    out = std::move(s);
    return true;
  }
  bool Raw(void* p, size_t n) {
    if (n > left()) return false;
    std::memcpy(p, s_.data() + at_, n);
    at_ += n;
    return true;
  }
  size_t left() const { return s_.size() - at_; }

 private:
  // A reference, not a copy: the string must outlive the Reader.
  const std::string& s_;
  size_t at_ = 0;
};

// Mixes eight bytes per step, then the tail one byte at a time: 19 bytes make two word steps and
// three byte steps. The shift brings high bits back down, since a multiplication carries changes
// only upwards.
uint64_t Checksum(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ w) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < s.size(); ++i) h = (h ^ uint8_t(s[i])) * 1099511628211ull;
  return h;
}

std::string Encode(const Sink& sink) {
  Writer w;
  w.U32(uint32_t(sink.sprites().size()));
  for (const auto& [path, s] : sink.sprites()) w.Str(path), w.Sprite(*s);
  w.U32(uint32_t(sink.sets().size()));
  for (const auto& [path, set] : sink.sets()) {
    w.Str(path);
    w.U32(uint32_t(set.size()));
    for (const auto& s : set) w.Sprite(*s);
  }
  return w.out;
}

bool Decode(const std::string& payload, Sink& sink) {
  Reader r(payload);
  // Everything is decoded into a local sink and handed over at the very end, so a false return
  // leaves the caller's sink as it was.
  Sink out;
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
    // A sprite record takes more than one byte, so a count above the bytes left must be wrong;
    // checking it here keeps a damaged count from sizing the vector.
    if (!r.Str(path) || !r.U32(count) || count > r.left()) return false;
    std::vector<eng::SpritePtr> set(count);
    for (auto& s : set)
      if (!r.Sprite(s)) return false;
    out.AddSprites(path, std::move(set));
  }
  if (r.left() != 0) return false;
  sink.Take(out);
  return true;
}

bool ReadEntry(const std::string& path, Sink& sink) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buf;
  buf << in.rdbuf();
  const std::string file = buf.str();
  auto damaged = [&](const char* why) {
    eng::Log::Warning("Cached pictures " + path + " are damaged (" + why + "); drawing them again");
    return false;
  };
  if (file.size() < sizeof kMagic + 8 || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return damaged("not a picture entry");
  uint64_t sum;
  std::memcpy(&sum, file.data() + sizeof kMagic, 8);
  const std::string payload = file.substr(sizeof kMagic + 8);
  if (Checksum(payload) != sum) return damaged("checksum");
  if (!Decode(payload, sink)) return damaged("sizes do not add up");
  return true;
}

void WriteEntry(const std::string& path, const Sink& sink) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string payload = Encode(sink);
  const uint64_t sum = Checksum(payload);
  // The entry is written under a temporary name and renamed once it is complete, so an interrupted
  // write does not leave half an entry at the real path. The inner block closes the stream before
  // the rename.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return;
    out.write(kMagic, sizeof kMagic);
    out.write(reinterpret_cast<const char*>(&sum), 8);
    out.write(payload.data(), std::streamsize(payload.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
}

}  // namespace

std::string ArtEntryPath(const std::string& key) {
  const std::string& folder = eng::ClipCache::Folder();
  if (folder.empty()) return {};
  // The version is a folder of its own, so after a bump the older entries are no longer looked up.
  return (std::filesystem::path(folder) / kArtGeneratorVersion / (key + ".art")).string();
}

void CachedBuild(const std::string& key, Sink& sink, const std::function<void(Sink&)>& build) {
  const std::string path = ArtEntryPath(key);
  if (!path.empty() && ReadEntry(path, sink)) return;
  // The builder gets a sink of its own, so the stored entry holds just its pictures and not what
  // the caller's sink already had.
  Sink made;
  build(made);
  if (!path.empty()) WriteEntry(path, made);
  sink.Take(made);
}

}  // namespace ember::procgen::detail
