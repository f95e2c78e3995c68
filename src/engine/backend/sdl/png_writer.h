#pragma once
// A small PNG writer for screenshots: 8-bit RGB or RGBA, zlib stream of
// stored (uncompressed) blocks. Screenshots are rare; a bigger file beats a
// compression dependency.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image.h"

namespace eng::png {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t n, uint32_t adler = 1);

// The whole file in memory. `alpha` keeps the alpha channel.
std::vector<uint8_t> Encode(const Image& img, bool alpha = false);
// Writes through a temporary file so a failed write never leaves half a file.
bool Write(const std::string& path, const Image& img, bool alpha = false, std::string* error = nullptr);

}  // namespace eng::png
