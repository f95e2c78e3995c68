// Not a check: a way to look at the generated content. With
// EMBER_PROCGEN_DUMP=<folder> set, writes every picture as a PNG, a contact
// sheet (contact.png) and every clip as a WAV there; otherwise it is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "procgen/font.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"

namespace ember::procgen {
namespace {

// The bitwise CRC-32 that PNG uses, lowest bit first. It returns the bare running value: the
// caller passes 0xffffffff to start with and inverts the result at the end.
uint32_t Crc(const uint8_t* d, size_t n, uint32_t c) {
  for (size_t i = 0; i < n; ++i) {
    c ^= d[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
  }
  return c;
}

// A plain PNG: zlib stream of stored (uncompressed) blocks.
void WritePng(const std::string& path, const eng::Image& img) {
  std::vector<uint8_t> raw;
  // Each row takes four bytes a pixel plus one filter byte, so a picture 2 wide and 3 high needs 3
  // * 9 = 27 bytes.
  raw.reserve(size_t(img.height) * (size_t(img.width) * 4 + 1));
  for (int y = 0; y < img.height; ++y) {
    // Every PNG row starts with its filter type; 0 means the bytes follow unchanged.
    raw.push_back(0);
    for (int x = 0; x < img.width; ++x) {
      uint32_t p = img.at(x, y);
      // Shifting from the top byte down writes red, green, blue, alpha, the order PNG expects,
      // whatever the machine's byte order.
      for (int s : {24, 16, 8, 0}) raw.push_back(uint8_t(p >> s));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t pos = 0; pos < raw.size();) {
    // A stored block gives its length in 16 bits, so it holds at most 65535 bytes. 100000 bytes
    // become one block of 65535 and a last one of 34465, and only the last carries the final flag.
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n >= raw.size() ? 1 : 0);
    // The length is followed by its complement, which decoders check. Both go low byte first,
    // unlike the checksum below and PNG's own numbers, which go high byte first.
    for (uint16_t v : {uint16_t(n), uint16_t(~n)}) z.push_back(uint8_t(v)), z.push_back(uint8_t(v >> 8));
    z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
    pos += n;
  }
  // Adler-32, the checksum that closes a zlib stream. It runs over the raw rows, not over the
  // block headers in z.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  for (int s : {24, 16, 8, 0}) z.push_back(uint8_t(((b << 16) | a) >> s));
  FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT_NE leaves just this function, which is why it has to return void; the caller carries on
  // with the next picture.
  ASSERT_NE(f, nullptr) << path;
  const uint8_t sig[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::fwrite(sig, 1, 8, f);
  auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    // The length counts the data alone, while the CRC covers the four type letters and the data.
    // Mixing up the two makes a file that readers refuse.
    uint32_t len = uint32_t(data.size()), crc = Crc(body.data(), body.size(), 0xffffffffu) ^ 0xffffffffu;
    for (int s : {24, 16, 8, 0}) std::fputc(int(uint8_t(len >> s)), f);
    std::fwrite(body.data(), 1, body.size(), f);
    for (int s : {24, 16, 8, 0}) std::fputc(int(uint8_t(crc >> s)), f);
  };
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {uint32_t(img.width), uint32_t(img.height)})
    for (int s : {24, 16, 8, 0}) ihdr.push_back(uint8_t(v >> s));
  // 8 bits a channel, colour type 6 (RGB with alpha), then the standard compression and filter
  // methods and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  std::fclose(f);
}

void WriteWav(const std::string& path, const eng::AudioClip& c) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  // WAV numbers are little-endian, so the low byte goes first, the reverse of the PNG writer.
  auto u32 = [&](uint32_t v) { for (int s : {0, 8, 16, 24}) std::fputc(int(uint8_t(v >> s)), f); };
  auto u16 = [&](uint16_t v) { std::fputc(v & 0xff, f), std::fputc(v >> 8, f); };
  // sampleCount covers both channels together, so two bytes for each sample is the whole data
  // size.
  uint32_t bytes = uint32_t(c.sampleCount() * 2);
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
  // data. The format block is 16 bytes long and type 1 is plain PCM.
  std::fputs("RIFF", f), u32(36 + bytes), std::fputs("WAVEfmt ", f), u32(16), u16(1), u16(uint16_t(c.channels));
  // For stereo at 44100 Hz the byte rate is 44100 * 2 * 2 = 176400 and a frame takes 4 bytes.
  u32(uint32_t(c.sampleRate)), u32(uint32_t(c.sampleRate * c.channels * 2)), u16(uint16_t(c.channels * 2)), u16(16);
  std::fputs("data", f), u32(bytes);
  for (size_t i = 0; i < c.sampleCount(); ++i)
    u16(uint16_t(int16_t(std::lround(std::clamp(c.sample(i), -1.0f, 1.0f) * 32767.0f))));
  std::fclose(f);
}

// Canvas pixels hold colour already multiplied by alpha, whereas the image holds it plain. Without
// the multiplication, soft edges would come out too bright when the picture is drawn on the sheet.
Canvas ToCanvas(const eng::Image& img) {
  Canvas c(img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t p = img.at(x, y);
      float a = float(p & 0xff) / 255.0f;
      float* q = c.Pixel(x, y);
      q[0] = float(p >> 24) / 255.0f * a, q[1] = float((p >> 16) & 0xff) / 255.0f * a;
      q[2] = float((p >> 8) & 0xff) / 255.0f * a, q[3] = a;
    }
  return c;
}

TEST(ProcgenDump, WritesPicturesContactSheetAndSounds) {
  const char* dir = std::getenv("EMBER_PROCGEN_DUMP");
  // An empty value counts as unset. The skip also returns from the test, so nothing is generated
  // or written in a normal run.
  if (!dir || !*dir) GTEST_SKIP() << "set EMBER_PROCGEN_DUMP to a folder to write the generated content there";
  std::filesystem::create_directories(dir);
  eng::Resources res;
  RegisterEverything(res);
  std::vector<std::pair<std::string, eng::SpritePtr>> all;
  // A null sprite is left out, so it costs the sheet one picture and does not stop the dump. The
  // order of the add calls is the order on the sheet.
  auto add = [&](const std::string& label, eng::SpritePtr s) {
    if (s) all.emplace_back(label, std::move(s));
  };
  auto faces = res.LoadAllSprites(kNumberCardSprites);
  for (size_t i = 0; i < faces.size(); ++i) add("Face " + std::to_string(i + 1), faces[i]);
  for (const auto& p : {kCardBack, kSkillCardBack, kCardGlow}) add(p, res.LoadSprite(p));
  for (const auto& id : SkillIds()) add(SkillArtPath(id), res.LoadSprite(SkillArtPath(id)));
  for (int p = 0; p < kPlanetCount; ++p) add(PlanetPath(p), res.LoadSprite(PlanetPath(p)));
  auto moons = res.LoadAllSprites(kMoonSprites);
  for (size_t i = 0; i < moons.size(); ++i) add("Moon " + std::to_string(i), moons[i]);
  for (int p = 0; p < kPlanetCount; ++p) add(ShrinePath(p), res.LoadSprite(ShrinePath(p)));
  for (const auto& p : {kMapComet, kMapPlayerIcon, kMapPointer, kMapOrbit, kMapNodeGlow, kMapBossHalo, kSkyStars,
                        kSkyDeep, kCombatComet, kTitleFront, kTitleMid, kTitleBack, kTitleConst1, kTitleConst2, kLogo,
                        kNebula, kManaOrb, kManaOrbEmpty, kAttackBallBlue, kAttackBallRed, kVoidOutLeft,
                        kVoidOutRight, kVoidOutCentre, kParticleSpark, kParticleGlow, kParticleStar, kParticleRing,
                        kParticleSmoke, kParticleEmber, kButton, kButtonBlue, kButtonRound, kPanel, kPanelHeader,
                        kStatBox, kBarFrame, kBarFillHealth, kBarFillExp, kPortraitFrame, kSwitchToSkills,
                        kSwitchToCards, kIconArrow, kIconHeart, kIconSword, kIconShield, kIconMana, kIconSettings,
                        kIconClose, kIconStar, kIconTipJar, kVignette, kPlayerPortrait})
    add(p, res.LoadSprite(p));
  for (int p = 0; p < kPlanetCount; ++p) {
    for (int l = 0; l < int(art::kCombatBackgroundLayers.size()); ++l)
      add(CombatBackgroundPath(p, l), res.LoadSprite(CombatBackgroundPath(p, l)));
    add(MapBackgroundPath(p), res.LoadSprite(MapBackgroundPath(p)));
    for (const auto& e : Roster(p)) add(e.name, res.LoadSprite(e.portrait));
  }
  // Every picture on its own, then all of them on one sheet over a dark checker.
  constexpr int kCell = 160, kCols = 16, kLabel = 16;
  // Division rounded up: 33 pictures give (33 + 15) / 16 = 3 rows, the last with a single picture.
  int rows = int((all.size() + kCols - 1) / kCols);
  Canvas sheet(kCols * kCell, rows * (kCell + kLabel));
  sheet.Clear(RGBA{0.1f, 0.1f, 0.15f});
  TextStyle st;
  st.size = 8, st.stroke = 1.5f, st.tracking = 0.1f;
  for (size_t i = 0; i < all.size(); ++i) {
    // Labels are often paths. A slash left in would point to a subfolder that was never created,
    // so "Skills/A" is saved as "Skills_A.png".
    std::string file = all[i].first;
    for (auto& ch : file)
      if (ch == '/' || ch == ' ') ch = '_';
    WritePng(std::string(dir) + "/" + file + ".png", *all[i].second->image);
    // Cells fill row by row and each has a label strip below it: picture 17 is in column 1 of row
    // 1, at x = 160 and y = 176.
    float cx = float(int(i % kCols) * kCell), cy = float(int(i / kCols) * (kCell + kLabel));
    for (int y = 0; y < kCell; y += 10)
      for (int x = 0; x < kCell; x += 10)
        if ((x + y) / 10 % 2) sheet.RoundRect(cx + float(x), cy + float(y), 10, 10, 0, Paint(RGBA{1, 1, 1, 0.04f}));
    Canvas pic = ToCanvas(*all[i].second->image);
    // The smaller ratio keeps the shape and leaves at least 4 pixels on each side. A 256 by 512
    // picture is scaled by 152 / 512 to 76 by 152; one smaller than the cell is enlarged.
    float k = std::min(float(kCell - 8) / float(pic.width()), float(kCell - 8) / float(pic.height()));
    float w = float(pic.width()) * k, h = float(pic.height()) * k;
    sheet.Draw(pic, cx + (float(kCell) - w) / 2, cy + (float(kCell) - h) / 2, w, h);
    // With no slash, rfind gives npos, and adding 1 wraps it to 0, so the whole label is kept.
    std::string label = all[i].first.substr(all[i].first.rfind('/') + 1);
    // The end of a long label is kept because names under one path tend to differ there.
    if (label.size() > 30) label = label.substr(label.size() - 30);
    DrawText(sheet, label, {cx + kCell / 2.0f, cy + kCell + 7.0f}, st, Paint(RGBA{0.8f, 0.8f, 0.9f}));
  }
  WritePng(std::string(dir) + "/contact.png", sheet.ToImage());
  for (const auto* list : {&MusicNames(), &SoundNames()})
    for (const auto& n : *list) {
      std::string file = n;
      for (auto& ch : file)
        if (ch == ' ') ch = '_';
      WriteWav(std::string(dir) + "/" + file + ".wav", *res.LoadClip(n));
    }
}

}  // namespace
}  // namespace ember::procgen
