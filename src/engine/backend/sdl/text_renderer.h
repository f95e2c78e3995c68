#pragma once
// UI text through SDL2_ttf: word wrapping to a width, "\n" line breaks,
// per-line alignment, line spacing, the inline "<sprite=N>" tag and auto-size.
// A laid-out block is one picture of white glyphs (tinted when drawn) plus
// the places of its inline sprites, cached by what shapes it.
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

enum class HAlign { Left, Center, Right };

struct TextStyle {
  int px = 24;             // font size in output pixels
  bool bold = false;
  int wrapPx = 0;          // 0: no wrapping
  float lineSpacing = 1;   // multiple of the font's line height
  HAlign align = HAlign::Left;
};

struct TextBlock {
  Image image;                     // white glyphs, straight alpha; empty without glyphs
  // The drawer's copy of `image` (a texture), made on first draw and freed with the block.
  mutable std::shared_ptr<void> drawn;
  int w = 0, h = 0;                // pixels
  struct SpriteSlot {
    int index;                     // into the text's inline sprites
    float x, y, w, h;              // pixels inside the block, origin top-left
  };
  std::vector<SpriteSlot> sprites;
  int lines = 0;
};

class TextRenderer {
 public:
  TextRenderer() = default;
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Where the regular and bold faces are looked for (Debian's fonts-dejavu-core);
  // $EMBERLODE_FONT_DIR is tried first.
  static std::vector<std::string> FontCandidates(bool bold);
  // Reads both faces; false with a message naming the missing file and package.
  bool LoadFonts(std::string* error);

  // The laid-out block, rendered on first use. The pointer stays valid until
  // the next call.
  const TextBlock* Get(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& inlineSprites);
  // Block size in pixels without rendering anything.
  void Measure(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& inlineSprites, int& w,
               int& h);
  // The largest pixel size in [minPx, maxPx] whose block fits boxW x boxH
  // (wrapping at boxW when `style.wrapPx` is set); minPx when none fits.
  int FitSize(const std::string& text, TextStyle style, const std::vector<SpritePtr>& inlineSprites, int boxW, int boxH,
              int minPx, int maxPx);

  void SetCapacity(size_t entries, size_t bytes) {
    maxEntries_ = entries;
    maxBytes_ = bytes;
  }
  size_t entries() const { return lru_.size(); }
  size_t bytes() const { return bytes_; }
  void Clear();

  struct Run {
    bool sprite = false;
    std::string text;
    int index = -1;
    int width = 0;
  };
  struct Line {
    std::vector<Run> runs;
    int width = 0;
  };

 private:
  struct Entry {
    std::string key;
    TextBlock block;
    size_t bytes = 0;
  };
  TTF_Font* Font(int px, bool bold);
  void Layout(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& sprites,
              std::vector<Line>& lines, int& blockW, int& blockH);
  int TextWidth(TTF_Font* f, const std::string& s);
  static std::string Key(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& sprites);

  std::vector<unsigned char> faces_[2];
  struct FontSlot {
    TTF_Font* font = nullptr;
    uint64_t used = 0;
  };
  std::unordered_map<int, FontSlot> fonts_;  // key: px * 2 + bold
  uint64_t clock_ = 0;

  std::list<Entry> lru_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  size_t bytes_ = 0;
  size_t maxEntries_ = 512;
  size_t maxBytes_ = 48u << 20;
  std::unordered_map<std::string, int> fitCache_;
  bool warnedSprite_ = false;
  bool ttfInit_ = false;
};

}  // namespace eng::sdl
