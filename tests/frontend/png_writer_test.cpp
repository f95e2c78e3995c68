// The screenshot PNG writer: checksums against published values, and a file
// that a reader independent of the writer turns back into the same pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/png_writer.h"

namespace eng::png {
namespace {

// Encodes images to PNG and reads them back with a small decoder made for the writer's
// uncompressed output. Decode walks the chunks, joins the image data, unpacks the stored blocks
// and strips the filter bytes, naming the first check that fails in why. It borrows Crc32 and
// Adler32 from the writer, so a separate test compares those with known values. The last test
// covers writing to disk.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Reads back what the writer produces: chunks with their CRCs, then the
// stored deflate blocks of the zlib stream, then unfiltered scanlines.
bool Decode(const std::vector<uint8_t>& f, int& w, int& h, int& channels, std::vector<uint8_t>& pixels,
            std::string& why) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) return why = "signature", false;
  std::vector<uint8_t> z;
  bool sawEnd = false;
  // 12 is the size of a chunk without data: 4 bytes of length, 4 of type and 4 of CRC.
  for (size_t p = 8; p + 12 <= f.size();) {
    uint32_t len = Be32(&f[p]);
    if (p + 12 + len > f.size()) return why = "chunk overruns", false;
    std::string type(reinterpret_cast<const char*>(&f[p + 4]), 4);
    // The CRC covers the type and the data but not the length, hence len + 4 bytes starting at the
    // type.
    if (Crc32(&f[p + 4], len + 4) != Be32(&f[p + 8 + len])) return why = "crc of " + type, false;
    const uint8_t* d = &f[p + 8];
    if (type == "IHDR") {
      w = int(Be32(d));
      h = int(Be32(d + 4));
      if (d[8] != 8) return why = "depth", false;
      // Colour type 6 is RGBA and 2 is RGB.
      channels = d[9] == 6 ? 4 : d[9] == 2 ? 3 : 0;
    } else if (type == "IDAT") {
      // Image data may be spread over several chunks that form one zlib stream, so it is joined
      // before unpacking.
      z.insert(z.end(), d, d + len);
    } else if (type == "IEND") {
      sawEnd = true;
    }
    p += 12 + len;
  }
  if (!sawEnd) return why = "no IEND", false;
  // The two header bytes, read as one big-endian number, must divide by 31, and a low nibble of 8
  // means deflate. For example, 0x7801 is 30721 = 31 * 991.
  if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) return why = "zlib header", false;
  std::vector<uint8_t> raw;
  size_t q = 2;
  for (bool last = false; !last;) {
    if (q + 5 > z.size()) return why = "truncated block", false;
    last = z[q] & 1;
    // Bit 0 marks the last block and the next two bits give the type, 0 for stored. The padding is
    // expected to be zero too, so the byte is 0 or 1.
    if ((z[q] >> 1) != 0) return why = "not a stored block", false;
    // Block lengths are little-endian, unlike the chunk lengths, and are followed by their bitwise
    // complement as a check.
    uint16_t len = uint16_t(z[q + 1] | z[q + 2] << 8), nlen = uint16_t(z[q + 3] | z[q + 4] << 8);
    if (uint16_t(~len) != nlen) return why = "block length check", false;
    raw.insert(raw.end(), z.begin() + long(q + 5), z.begin() + long(q + 5 + len));
    q += 5 + len;
  }
  // Adler covers the unpacked bytes and follows the last block in big-endian order.
  if (Adler32(raw.data(), raw.size()) != Be32(&z[q])) return why = "adler", false;
  // The extra byte is the row's filter type. A 200-pixel RGB row takes 601 bytes, so 150 rows make
  // 90,150.
  size_t stride = size_t(w) * size_t(channels) + 1;
  if (raw.size() != stride * size_t(h)) return why = "size", false;
  pixels.clear();
  for (int y = 0; y < h; ++y) {
    if (raw[size_t(y) * stride] != 0) return why = "filter", false;
    pixels.insert(pixels.end(), raw.begin() + long(y * stride + 1), raw.begin() + long((y + 1) * stride));
  }
  return true;
}

TEST(PngWriterTest, ChecksumsMatchPublishedValues) {
  const std::string nine = "123456789";
  EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(nine.data()), nine.size()), 0xCBF43926u);
  const std::string wiki = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(wiki.data()), wiki.size()), 0x11E60398u);
  const uint8_t iend[] = {'I', 'E', 'N', 'D'};
  // An IEND chunk has no data, so its CRC is this constant.
  EXPECT_EQ(Crc32(iend, 4), 0xAE426082u);
  // Long inputs exercise the modulo folding of the Adler sums.
  std::vector<uint8_t> ones(100000, 0xFF);
  // This reference reduces after each byte. Without any reduction, b would far exceed 32 bits for
  // 100,000 bytes of 255.
  uint32_t a = 1, b = 0;
  for (uint8_t v : ones) a = (a + v) % 65521, b = (b + a) % 65521;
  EXPECT_EQ(Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriterTest, RoundTripsRgbAndRgbaAcrossManyBlocks) {
  // 200 x 150 RGBA is 120,150 bytes of scanlines: two stored blocks.
  Image img(200, 150);
  // The channels follow different formulas, so swapped channels or shifted rows show up. x stays
  // below 200 and y below 150, so both fit in a byte.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = uint32_t(x) << 24 | uint32_t(y) << 16 | uint32_t(x ^ y) << 8 | uint32_t(255 - x);
  for (bool alpha : {false, true}) {
    int w = 0, h = 0, ch = 0;
    std::vector<uint8_t> px;
    std::string why;
    ASSERT_TRUE(Decode(Encode(img, alpha), w, h, ch, px, why)) << why;
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 150);
    ASSERT_EQ(ch, alpha ? 4 : 3);
    // The samples include the corners and both stored blocks: with alpha, row 77 starts at byte
    // 61,677 and row 149 at 119,349, while a block holds at most 65,535.
    for (int y : {0, 77, 149})
      for (int x : {0, 123, 199}) {
        const uint8_t* p = &px[(size_t(y) * 200 + size_t(x)) * size_t(ch)];
        uint32_t v = img.at(x, y);
        EXPECT_EQ(p[0], v >> 24);
        EXPECT_EQ(p[1], (v >> 16) & 0xFF);
        EXPECT_EQ(p[2], (v >> 8) & 0xFF);
        if (alpha) {
          EXPECT_EQ(p[3], v & 0xFF);
        }
      }
  }
}

TEST(PngWriterTest, WriteFailsCleanly) {
  Image img(4, 4, 0x123456FFu);
  std::string why;
  EXPECT_FALSE(Write("/nonexistent-dir/x.png", img, false, &why));
  EXPECT_FALSE(why.empty());
  // An image without pixels is refused even though the folder can be written.
  EXPECT_FALSE(Write(::testing::TempDir() + "/empty.png", Image(), false, &why));

  std::string path = ::testing::TempDir() + "/ember_png_writer_test.png";
  ASSERT_TRUE(Write(path, img, false, &why)) << why;
  EXPECT_TRUE(std::filesystem::exists(path));
  // No partial file may remain beside the finished picture.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace eng::png
