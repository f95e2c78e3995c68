/*
 * Turns UTF-8 text with inline sprite tags into white coverage pictures plus sprite rectangles,
 * and keeps the results for reuse. Text is split into tokens, which Layout packs greedily into
 * lines of runs; Measure and FitSize stop at those sizes, while Get goes on to render the runs and
 * paint them onto one canvas. LoadFonts has to succeed before any of this yields text, since Font
 * opens sizes on demand from the font files it holds in memory. Open fonts and finished blocks are
 * each bounded by dropping the least recently used.
 */
#include "engine/backend/sdl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace eng::sdl {

namespace {

// One piece of input for Layout. The text matters for words and `index` for sprites; other kinds
// leave `index` at -1.
struct Token {
  enum Kind { Word, Space, Newline, Sprite } kind;
  std::string text;
  int index = -1;
};

// "<sprite=12>" at `i`: the index, and `end` just past the tag.
bool SpriteTag(const std::string& s, size_t i, int& index, size_t& end) {
  static const char kTag[] = "<sprite=";
  constexpr size_t n = sizeof(kTag) - 1;
  // When fewer characters remain than the prefix has, compare sees a shorter string and reports a
  // mismatch, so a tag cut off by the end of the text is refused here.
  if (s.compare(i, n, kTag) != 0) return false;
  size_t j = i + n;
  int v = 0, digits = 0;
  // Six digits at most keep `v` within 999999, far from int overflow. A seventh digit then stands
  // where '>' is required, so the tag is refused.
  while (j < s.size() && s[j] >= '0' && s[j] <= '9' && digits < 6) {
    v = v * 10 + (s[j] - '0');
    ++j;
    ++digits;
  }
  if (digits == 0 || j >= s.size() || s[j] != '>') return false;
  // The outputs are written only on success; after a false return the caller must not read them.
  index = v;
  end = j + 1;
  return true;
}

// Splits at spaces, tabs, newlines and valid sprite tags. A '<' that starts no valid tag is kept
// as an ordinary word character, and bytes of multi-byte characters pass through whole because
// none of them equals an ASCII separator.
std::vector<Token> Tokenize(const std::string& s) {
  std::vector<Token> out;
  std::string word;
  auto flush = [&] {
    // The clear is needed because a moved-from string has unspecified contents, and the next word
    // is built in the same variable.
    if (!word.empty()) out.push_back({Token::Word, std::move(word)}), word.clear();
  };
  for (size_t i = 0; i < s.size();) {
    char c = s[i];
    int idx;
    size_t end;
    if (c == '<' && SpriteTag(s, i, idx, end)) {
      flush();
      out.push_back({Token::Sprite, {}, idx});
      i = end;
    } else if (c == '\n') {
      flush();
      out.push_back({Token::Newline, {}, -1});
      ++i;
    } else if (c == ' ' || c == '\t') {
      flush();
      // Each space gets its own token, so runs of spaces keep their length; a tab counts as one
      // space.
      out.push_back({Token::Space, " "});
      ++i;
    } else if (c == '\r') {
      // Dropped without ending the word, so "\r\n" acts as a single newline.
      ++i;
    } else {
      word += c;
      ++i;
    }
  }
  flush();
  return out;
}

// Byte length of the first `count` code points of a UTF-8 string.
size_t CodepointBytes(const std::string& s, int count) {
  size_t i = 0;
  while (i < s.size() && count > 0) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes. A stray
    // continuation byte counts as one, so the loop still advances, and the clamp below handles a
    // character cut short at the end.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    i = std::min(s.size(), i + len);
    --count;
  }
  return i;
}

// Width over height, or -1 when the index has no sprite, which Layout takes as "skip this tag". A
// sprite without a usable size counts as square, avoiding a division by zero.
float SpriteAspect(const std::vector<SpritePtr>& sprites, int index) {
  if (index < 0 || size_t(index) >= sprites.size() || !sprites[size_t(index)]) return -1;
  const Sprite& sp = *sprites[size_t(index)];
  if (sp.width() <= 0 || sp.height() <= 0) return 1;
  return float(sp.width()) / float(sp.height());
}

// An empty file counts as a failure, so LoadFonts moves on to the next candidate path.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

TextRenderer::~TextRenderer() {
  // Fonts must be closed before TTF_Quit, and while `faces_` still exists, since the open fonts
  // read from that memory.
  Clear();
  for (auto& [k, slot] : fonts_) TTF_CloseFont(slot.font);
  if (ttfInit_) TTF_Quit();
}

std::vector<std::string> TextRenderer::FontCandidates(bool bold) {
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::string> out;
  // The environment variable goes first so that it overrides the system folders; set but empty, it
  // is ignored.
  if (const char* dir = std::getenv("EMBERLODE_FONT_DIR"); dir && *dir) out.push_back(std::string(dir) + "/" + file);
  out.push_back(std::string("/usr/share/fonts/truetype/dejavu/") + file);
  out.push_back(std::string("/usr/share/fonts/TTF/") + file);  // other distributions' layout
  out.push_back(std::string("/usr/share/fonts/dejavu/") + file);
  return out;
}

// Needs both the regular and the bold face; if either is missing it fails, with the paths tried in
// `error`. SDL_ttf is started only once both are in memory, and a repeated call does not start it
// again.
bool TextRenderer::LoadFonts(std::string* error) {
  for (int bold = 0; bold < 2; ++bold) {
    bool found = false;
    for (const std::string& path : FontCandidates(bold != 0))
      if (ReadFile(path, faces_[bold])) {
        found = true;
        break;
      }
    if (!found) {
      if (error) {
        std::string tried;
        for (const std::string& path : FontCandidates(bold != 0)) tried += (tried.empty() ? "" : ", ") + path;
        *error = "UI font not found (tried " + tried +
                 "); install Debian's fonts-dejavu-core or point EMBERLODE_FONT_DIR at a folder with " +
                 (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
      }
      return false;
    }
  }
  if (!ttfInit_) {
    if (TTF_Init() != 0) {
      if (error) *error = std::string("SDL_ttf failed to start: ") + TTF_GetError();
      return false;
    }
    ttfInit_ = true;  // SDL_ttf counts starts; this one is ours to end
  }
  return true;
}

// Returns an open font owned by the cache, or null. The pointer holds only until a later call for
// another size evicts it, so callers fetch it again instead of storing it.
TTF_Font* TextRenderer::Font(int px, bool bold) {
  px = std::clamp(px, 1, 512);
  // Size and weight share one integer: 16 px regular is 32, 16 px bold is 33.
  const int key = px * 2 + (bold ? 1 : 0);
  ++clock_;
  auto it = fonts_.find(key);
  if (it != fonts_.end()) {
    it->second.used = clock_;
    return it->second.font;
  }
  const auto& face = faces_[bold ? 1 : 0];
  if (face.empty()) return nullptr;
  if (fonts_.size() >= 8) {
    // Auto-sized text can visit many sizes; keep the ones in use.
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  // SDL reads straight from this memory without copying it, so the bytes in `faces_` must stay put
  // while the font is open. The 1 passed below hands the stream to SDL_ttf, which closes it with
  // the font.
  SDL_RWops* rw = SDL_RWFromConstMem(face.data(), int(face.size()));
  TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!f) {
    Log::Error(std::string("Couldn't open the UI font at size ") + std::to_string(px) + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_[key] = {f, clock_};
  return f;
}

int TextRenderer::TextWidth(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Breaks text into lines no wider than `wrapPx` where possible; zero or less means no wrapping.
// Without a font it leaves no lines and a 0 x 0 block; otherwise there is at least one line, even
// for empty text.
void TextRenderer::Layout(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& sprites,
                          std::vector<Line>& lines, int& blockW, int& blockH) {
  lines.clear();
  blockW = blockH = 0;
  TTF_Font* font = Font(style.px, style.bold);
  if (!font) return;
  const int spriteH = TTF_FontAscent(font);
  const int spaceW = TextWidth(font, " ");
  const int wrap = style.wrapPx > 0 ? style.wrapPx : 0;

  Line line;
  int pendingSpaces = 0;   // spaces waiting for the next word on this line
  bool wrapped = false;    // the line began at a wrap, so leading spaces drop
  // Resetting the pending spaces here is what drops blanks at the end of a line, so they never
  // widen it.
  auto pushLine = [&] {
    lines.push_back(std::move(line));
    line = Line{};
    pendingSpaces = 0;
  };
  // Appends to the current text run, or starts one at the beginning of a line or after a sprite.
  // Waiting spaces go in first, so they become part of the run's text and width.
  auto addText = [&](const std::string& s, int w) {
    if (line.runs.empty() || line.runs.back().sprite) line.runs.push_back({});
    Run& r = line.runs.back();
    r.text.append(size_t(pendingSpaces), ' ');
    r.text += s;
    r.width += pendingSpaces * spaceW + w;
    line.width += pendingSpaces * spaceW + w;
    pendingSpaces = 0;
  };
  // Counts the waiting spaces too: with a wrap of 100, a line of 60, one space of 5 and a word of
  // 40, the total of 105 moves the word to the next line.
  auto fits = [&](int w) { return wrap == 0 || line.width + pendingSpaces * spaceW + w <= wrap; };

  for (const Token& t : Tokenize(text)) {
    switch (t.kind) {
      case Token::Newline:
        pushLine();
        wrapped = false;
        break;
      case Token::Space:
        // Spaces that open the text or follow a real newline are kept as indentation; only those
        // after an automatic wrap are dropped.
        if (!(wrapped && line.runs.empty())) ++pendingSpaces;
        break;
      case Token::Sprite: {
        float aspect = SpriteAspect(sprites, t.index);
        if (aspect < 0) {
          if (!warnedSprite_) {
            warnedSprite_ = true;
            Log::Warning("Text asks for <sprite=" + std::to_string(t.index) + "> but has no such inline sprite");
          }
          break;
        }
        // Sprites are as tall as the font's ascent: at an ascent of 20, a 32x16 picture takes 40
        // pixels of width.
        int w = std::max(1, int(std::lround(spriteH * aspect)));
        if (!line.runs.empty() && !fits(w)) {
          pushLine();
          wrapped = true;
        }
        // A sprite run cannot hold spaces, so they are put in a text run of their own, or at the
        // end of the previous one.
        if (pendingSpaces > 0) addText("", 0);
        Run r;
        r.sprite = true;
        r.index = t.index;
        r.width = w;
        line.runs.push_back(r);
        line.width += w;
        break;
      }
      case Token::Word: {
        int w = TextWidth(font, t.text);
        if (!line.runs.empty() && !fits(w)) {
          pushLine();
          wrapped = true;
        }
        if (wrap > 0 && w > wrap && line.runs.empty()) {
          // A word wider than the box breaks between characters.
          std::string rest = t.text;
          while (!rest.empty()) {
            int extent = 0, count = 0;
            TTF_MeasureUTF8(font, rest.c_str(), wrap, &extent, &count);
            // At least one character is taken even if none fits the width; otherwise `rest` would
            // never shrink and the loop would not end.
            size_t cut = CodepointBytes(rest, std::max(1, count));
            std::string part = rest.substr(0, cut);
            rest.erase(0, cut);
            addText(part, TextWidth(font, part));
            // The last part stays on the open line, so following words can continue after it.
            if (!rest.empty()) {
              pushLine();
              wrapped = true;
            }
          }
        } else {
          addText(t.text, w);
        }
        break;
      }
    }
  }
  pushLine();  // the last line, empty after a trailing "\n"
  const int skip = std::max(1, int(std::lround(TTF_FontLineSkip(font) * std::max(0.0f, style.lineSpacing))));
  for (const Line& l : lines) blockW = std::max(blockW, l.width);
  // The last line counts with its full font height, not the skip: three lines with a skip of 20
  // and a height of 24 give 64.
  blockH = skip * int(lines.size() - 1) + TTF_FontHeight(font);
}

void TextRenderer::Measure(const std::string& text, const TextStyle& style, const std::vector<SpritePtr>& sprites,
                           int& w, int& h) {
  std::vector<Line> lines;
  Layout(text, style, sprites, lines, w, h);
}

// Finds the largest size from `minPx` to `maxPx` whose layout fits the box, by halving the range,
// which relies on smaller text fitting wherever larger text does. If nothing fits, the result is
// `minPx`. Each probe is a full layout, hence the cache of answers.
int TextRenderer::FitSize(const std::string& text, TextStyle style, const std::vector<SpritePtr>& sprites, int boxW,
                          int boxH, int minPx, int maxPx) {
  minPx = std::max(1, minPx);
  maxPx = std::max(minPx, maxPx);
  // The style's own size is left out because the search overwrites it, and wrapping is noted only
  // as on or off because the box width replaces its value.
  std::string key = text + '\x1f' + std::to_string(boxW) + ',' + std::to_string(boxH) + ',' + std::to_string(minPx) +
                    ',' + std::to_string(maxPx) + ',' + std::to_string(style.bold) + ',' +
                    std::to_string(style.wrapPx > 0) + ',' + std::to_string(int(style.lineSpacing * 1000));
  if (auto it = fitCache_.find(key); it != fitCache_.end()) return it->second;
  if (style.wrapPx > 0) style.wrapPx = std::max(1, boxW);
  auto fitsAt = [&](int px) {
    style.px = px;
    int w = 0, h = 0;
    Measure(text, style, sprites, w, h);
    return w <= boxW && h <= boxH;
  };
  int lo = minPx, hi = maxPx, best = minPx;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fitsAt(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  if (fitCache_.size() > 4096) fitCache_.clear();
  fitCache_[key] = best;
  return best;
}

// Identifies a block by all that shapes it. Sprite sizes join in only when the text has a tag;
// their pixels do not matter, since a block stores just sprite indices and rectangles.
std::string TextRenderer::Key(const std::string& text, const TextStyle& s, const std::vector<SpritePtr>& sprites) {
  std::string k = text;
  k += '\x1f';
  k += std::to_string(s.px);
  k += s.bold ? 'b' : 'r';
  k += std::to_string(s.wrapPx);
  k += ',';
  k += std::to_string(int(std::lround(s.lineSpacing * 1000)));
  k += char('0' + int(s.align));
  if (text.find("<sprite=") != std::string::npos)
    for (const auto& sp : sprites) {
      k += ',';
      k += sp ? std::to_string(sp->width()) + 'x' + std::to_string(sp->height()) : "-";
    }
  return k;
}

// Returns the finished block, or null without a font, in which case nothing is cached. The cache
// owns the block: the pointer lasts until the entry is evicted or Clear is called.
const TextBlock* TextRenderer::Get(const std::string& text, const TextStyle& style,
                                   const std::vector<SpritePtr>& sprites) {
  std::string key = Key(text, style, sprites);
  if (auto it = index_.find(key); it != index_.end()) {
    // Splicing relinks the list node without moving it, so iterators in `index_` and block
    // pointers handed out earlier stay valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return &it->second->block;
  }
  std::vector<Line> lines;
  int approxW = 0, approxH = 0;
  Layout(text, style, sprites, lines, approxW, approxH);
  TTF_Font* font = Font(style.px, style.bold);
  if (!font) return nullptr;

  // Render each text run; its surface width is the true advance.
  struct Placed {
    SDL_Surface* surf = nullptr;
    int x = 0, w = 0;
    const Run* run = nullptr;
  };
  std::vector<std::vector<Placed>> placed(lines.size());
  std::vector<int> widths(lines.size(), 0);
  const SDL_Color white{255, 255, 255, 255};
  for (size_t li = 0; li < lines.size(); ++li) {
    int x = 0;
    for (const Run& r : lines[li].runs) {
      Placed p;
      // Points into `lines`, which therefore must not change until the runs are painted.
      p.run = &r;
      p.x = x;
      if (r.sprite) {
        p.w = r.width;
      } else if (!r.text.empty()) {
        p.surf = TTF_RenderUTF8_Blended(font, r.text.c_str(), white);
        p.w = p.surf ? p.surf->w : 0;
      }
      x += p.w;
      placed[li].push_back(p);
    }
    // Line widths are summed again from the rendered surfaces; Layout's measured ones only decided
    // where the lines break.
    widths[li] = x;
  }
  const int skip = std::max(1, int(std::lround(TTF_FontLineSkip(font) * std::max(0.0f, style.lineSpacing))));
  const int fontH = TTF_FontHeight(font);
  const int spriteH = TTF_FontAscent(font);
  int blockW = 0;
  for (int w : widths) blockW = std::max(blockW, w);
  const int blockH = lines.empty() ? 0 : skip * int(lines.size() - 1) + fontH;

  Entry e;
  e.key = key;
  e.block.w = blockW;
  e.block.h = blockH;
  e.block.lines = int(lines.size());
  SDL_Surface* canvas = nullptr;
  bool anyGlyphs = false;
  for (auto& row : placed)
    for (auto& p : row) anyGlyphs = anyGlyphs || p.surf;
  if (anyGlyphs && blockW > 0 && blockH > 0)
    canvas = SDL_CreateRGBSurfaceWithFormat(0, blockW, blockH, 32, SDL_PIXELFORMAT_ARGB8888);
  for (size_t li = 0; li < placed.size(); ++li) {
    // In a block 100 wide, a line of 60 starts at 20 when centred and at 40 when right-aligned.
    int offset = style.align == HAlign::Left ? 0
                 : style.align == HAlign::Center ? (blockW - widths[li]) / 2
                                                 : blockW - widths[li];
    int top = skip * int(li);
    for (Placed& p : placed[li]) {
      if (p.run->sprite) {
        // The sprite is centred in the line's font height: a height of 24 and an ascent of 20 put
        // it 2 pixels below the line's top.
        e.block.sprites.push_back({p.run->index, float(offset + p.x), float(top) + float(fontH - spriteH) / 2,
                                   float(p.w), float(spriteH)});
      } else if (p.surf) {
        if (canvas) {
          // Only coverage is kept, and blending adds it up where tight line
          // spacing makes one line's descenders reach into the next.
          SDL_SetSurfaceBlendMode(p.surf, SDL_BLENDMODE_BLEND);
          SDL_Rect dst{offset + p.x, top, p.surf->w, p.surf->h};
          SDL_BlitSurface(p.surf, nullptr, canvas, &dst);
        }
        // Freed even when no canvas could be made, as this function owns every rendered surface.
        SDL_FreeSurface(p.surf);
        p.surf = nullptr;
      }
    }
  }
  if (canvas) {
    // Glyphs come out white; keep only their coverage.
    Image& img = e.block.image;
    img = Image(blockW, blockH);
    SDL_LockSurface(canvas);
    for (int y = 0; y < blockH; ++y) {
      // The pitch is in bytes and may include padding, so rows are stepped as bytes before being
      // read as pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas->pixels) + y * canvas->pitch);
      // Moves alpha from the top byte of ARGB to the bottom byte of RGBA: 0x80FFFFFF becomes
      // 0xFFFFFF80.
      for (int x = 0; x < blockW; ++x) img.at(x, y) = 0xFFFFFF00u | (row[x] >> 24);
    }
    SDL_UnlockSurface(canvas);
    SDL_FreeSurface(canvas);
  }
  // The picture and the drawer's copy of it.
  e.bytes = size_t(blockW) * size_t(blockH) * 8 + key.size() + 64;
  bytes_ += e.bytes;
  lru_.push_front(std::move(e));
  index_[lru_.front().key] = lru_.begin();
  // The newest entry is at the front and is never evicted, even if it alone exceeds the byte
  // limit, because its address is returned below.
  while (lru_.size() > 1 && (lru_.size() > maxEntries_ || bytes_ > maxBytes_)) {
    Entry& old = lru_.back();
    bytes_ -= old.bytes;
    // Has to come before pop_back, which destroys the key being looked up.
    index_.erase(old.key);
    lru_.pop_back();
  }
  return &lru_.front().block;
}

// Forgets blocks and fitted sizes, which invalidates pointers from Get. Open fonts and the loaded
// font files stay, so text can be rendered again at once.
void TextRenderer::Clear() {
  lru_.clear();
  index_.clear();
  bytes_ = 0;
  fitCache_.clear();
}

}  // namespace eng::sdl
