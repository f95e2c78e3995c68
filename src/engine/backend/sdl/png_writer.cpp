/*
 * Turns an image into PNG bytes and puts them on disk. Encode lays the pixels out as scanlines,
 * wraps them in a zlib stream closed by their Adler32, and passes the parts to Chunk, which adds a
 * length and a Crc32. Write checks the picture's size before calling Encode, since Encode does no
 * checking of its own, then renames the finished temporary file to the target.
 */
#include "engine/backend/sdl/png_writer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng::png {

namespace {

// Entry n is what byte n leaves after eight shift steps, so Crc32 can take a whole byte per
// lookup. The static is built once, on the first call, even when several threads arrive together.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> t = [] {
    std::array<uint32_t, 256> a{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      a[n] = c;
    }
    return a;
  }();
  return t;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 24));
  out.push_back(uint8_t(v >> 16));
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  Put32(out, uint32_t(data.size()));
  // The length counts the data alone but the checksum covers type and data, so the start is taken
  // after the length is written.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc) {
  const auto& t = CrcTable();
  // Inverting on entry and exit lets calls be chained: passing one result as the next crc gives
  // the same value as one call over the joined data.
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler) {
  uint32_t a = adler & 0xFFFF, b = adler >> 16;
  while (n > 0) {
    // 5552 bytes is the most that can be summed before the modulo overflows.
    size_t k = n < 5552 ? n : 5552;
    n -= k;
    while (k--) {
      a += *data++;
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> Encode(const Image& img, bool alpha) {
  const int w = img.width, h = img.height;
  const int bpp = alpha ? 4 : 3;
  // Raw scanlines, each led by filter type 0.
  std::vector<uint8_t> raw;
  raw.reserve((size_t(w) * bpp + 1) * size_t(h));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      uint32_t p = img.at(x, y);
      raw.push_back(uint8_t(p >> 24));
      raw.push_back(uint8_t(p >> 16));
      raw.push_back(uint8_t(p >> 8));
      if (alpha) raw.push_back(uint8_t(p));
    }
  }
  std::vector<uint8_t> z;
  // Each block costs 5 header bytes. The spare 16 cover the last block's header, the 2 bytes below
  // and the 4-byte checksum.
  z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
  z.push_back(0x78);  // deflate, 32K window
  z.push_back(0x01);  // no preset dictionary; 0x7801 is a multiple of 31
  size_t pos = 0;
  // 70000 raw bytes become blocks of 65535 and 4465, with just the second marked last.
  do {
    size_t len = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + len == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(uint8_t(len));
    z.push_back(uint8_t(len >> 8));
    // The length is repeated inverted, low byte first, unlike Put32: 4465 is stored as 71 11 8E
    // EE.
    z.push_back(uint8_t(~len));
    z.push_back(uint8_t(~len >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
    pos += len;
  } while (pos < raw.size());
  Put32(z, Adler32(raw.data(), raw.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Put32(ihdr, uint32_t(w));
  Put32(ihdr, uint32_t(h));
  ihdr.push_back(8);                  // bit depth
  ihdr.push_back(alpha ? 6 : 2);      // RGBA or RGB
  ihdr.push_back(0);                  // deflate
  ihdr.push_back(0);                  // adaptive filtering
  ihdr.push_back(0);                  // no interlace
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

bool Write(const std::string& path, const Image& img, bool alpha, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (img.width <= 0 || img.height <= 0 || img.pixels.size() != size_t(img.width) * size_t(img.height))
    return fail("empty picture");
  std::vector<uint8_t> bytes = Encode(img, alpha);
  std::string tmp = path + ".part";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return fail(std::string(std::strerror(errno)));
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes buffered bytes, so a failed close counts as a failed write. fclose stands
  // first so the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::remove(tmp.c_str());
    return fail("write failed");
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return fail(ec.message());
  }
  return true;
}

}  // namespace eng::png
