// Text layout through SDL2_ttf: wrapping, line breaks, the inline sprite tag,
// auto-size and the bounded cache.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/backend/sdl/text_renderer.h"
#include "engine/log.h"

namespace eng::sdl {
namespace {

// Each test gets its own renderer and so starts with a cache of its own. The log is cleared after
// the fonts load, so that a test counting log lines sees only those it caused.
class TextRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text = std::make_unique<TextRenderer>();
    std::string why;
    ASSERT_TRUE(text->LoadFonts(&why)) << why;
    Log::Clear();
  }
  void TearDown() override { text.reset(); }
  TextStyle Style(int px, int wrap = 0) {
    TextStyle s;
    s.px = px;
    s.wrapPx = wrap;
    return s;
  }
  // The width of s without wrapping. Tests build their wrap limits from it instead of fixed pixel
  // counts, so they hold for whichever font was loaded.
  int Width(const std::string& s, int px) {
    int w, h;
    text->Measure(s, Style(px), {}, w, h);
    return w;
  }

  std::unique_ptr<TextRenderer> text;
  std::vector<SpritePtr> none;
};

TEST_F(TextRendererTest, WrapsAtWordsAndBreaksOnNewlines) {
  // A wrap of 0 means no limit. With room for "one two" and 2 pixels more, four words take two
  // lines; with room for "one" they take four.
  const int twoWords = Width("one two", 24);
  struct Case {
    std::string text;
    int wrap, lines;
  } cases[] = {
      {"one two one two", 0, 1},
      {"one two one two", twoWords + 2, 2},
      {"one two one two", Width("one", 24) + 2, 4},
      {"one  two", Width("one", 24) + 2, 2},  // spaces at a wrap vanish, they do not make a line
      {"alpha\nbeta", 0, 2},
      {"alpha\n\nbeta", 0, 3},  // an empty line keeps its height
      {"alpha\n", 0, 2},
      {"", 0, 1},
  };
  for (const Case& c : cases) {
    const TextBlock* b = text->Get(c.text, Style(24, c.wrap), none);
    ASSERT_NE(b, nullptr) << c.text;
    EXPECT_EQ(b->lines, c.lines) << '"' << c.text << "\" wrap " << c.wrap;
    // Without a wrap limit there is no width to hold the block to.
    if (c.wrap > 0) {
      EXPECT_LE(b->w, c.wrap) << c.text;
    }
  }
  // Lines stack by the font's line height times the spacing.
  TextStyle tight = Style(24), loose = Style(24);
  loose.lineSpacing = 2;
  const TextBlock* a = text->Get("a\nb\nc", tight, none);
  int tightH = a->h;
  const TextBlock* b = text->Get("a\nb\nc", loose, none);
  // If only the two steps between the three lines double, 3 line heights become 5, a ratio of
  // about 1.67; the limit of 1.6 lies just under that.
  EXPECT_GT(b->h, tightH * 1.6);
}

TEST_F(TextRendererTest, TightLinesKeepTheDescendersOfTheLineAbove) {
  const TextBlock* one = text->Get("gy", Style(40), none);
  // Copied, because the cache is bounded and a later Get may drop the block that the pointer
  // refers to.
  const Image first = one->image;
  TextStyle tight = Style(40);
  tight.lineSpacing = 0.5f;
  const TextBlock* two = text->Get("gy\ngy", tight, none);
  // Without an overlap the loop below would prove nothing.
  ASSERT_LT(two->h, 2 * first.height) << "the lines should overlap";
  // The low byte of a pixel is its alpha. Every pixel of the first line must stay as opaque as
  // when drawn alone, so the second line has to be blended over it; overwriting would cut off the
  // tails of g and y.
  for (int y = 0; y < first.height && y < two->image.height; ++y)
    for (int x = 0; x < first.width; ++x)
      ASSERT_GE((two->image.at(x, y) & 0xFF) + 3, first.at(x, y) & 0xFF) << x << "," << y;  // blend rounding
}

// The word has no space to wrap at, so the only way to keep within the width is to break inside
// it.
TEST_F(TextRendererTest, WordWiderThanTheBoxBreaksBetweenLetters) {
  const int wrap = Width("Super", 24);
  const TextBlock* b = text->Get("Supercalifragilistic", Style(24, wrap + 1), none);
  ASSERT_NE(b, nullptr);
  EXPECT_GE(b->lines, 4);
  EXPECT_LE(b->w, wrap + 1);
}

TEST_F(TextRendererTest, InlineSpriteTakesItsPlaceInTheLine) {
  auto wide = std::make_shared<Sprite>();
  wide->image = std::make_shared<Image>(40, 20, 0xFFFFFFFFu);  // twice as wide as high
  std::vector<SpritePtr> sprites{wide};
  const TextBlock* b = text->Get("Cost <sprite=0> mana", Style(30), sprites);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->sprites.size(), 1u);
  const auto& slot = b->sprites[0];
  EXPECT_EQ(slot.index, 0);
  // The slot keeps the proportions of the picture: 40 x 20 gives a width of twice the height.
  EXPECT_NEAR(slot.w, 2 * slot.h, 1.0f);
  EXPECT_GT(slot.x, float(Width("Cost", 30)));
  // The sprite must end before "mana" begins, which is the block's width less the width of that
  // word; the extra 1 allows for rounding.
  EXPECT_LT(slot.x + slot.w, float(b->w - Width("mana", 30)) + 1);
  EXPECT_GE(slot.y, 0);
  EXPECT_LE(slot.y + slot.h, float(b->h));
  EXPECT_GT(b->image.width, 0);

  // A tag without a sprite draws nothing and says so once; other tags stay text.
  const TextBlock* missing = text->Get("a <sprite=3> b <sprite=4>", Style(30), sprites);
  EXPECT_TRUE(missing->sprites.empty());
  // Both tags point past the one sprite given, yet only the first is logged.
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_TRUE(Log::Contains("<sprite=3>"));
  EXPECT_GT(Width("<b>bold</b>", 30), Width("bold", 30));
  // A sprite alone is a block with no glyph texture.
  const TextBlock* only = text->Get("<sprite=0>", Style(30), sprites);
  EXPECT_EQ(only->sprites.size(), 1u);
  // Code that draws a block must therefore cope with an empty image beside a filled sprite list.
  EXPECT_EQ(only->image.width, 0);
}

TEST_F(TextRendererTest, AutoSizeFindsTheLargestSizeThatFits) {
  const std::string body = "The enemy plays by a fixed search for exact-sum captures";
  TextStyle s = Style(0, 1);
  int inBig = text->FitSize(body, s, none, 600, 400, 10, 80);
  int inSmall = text->FitSize(body, s, none, 200, 100, 10, 80);
  EXPECT_LE(inBig, 80);
  EXPECT_LT(inSmall, inBig);
  EXPECT_GE(inSmall, 10);
  // The answer is the largest size only if it fits the height of 100 and the next one does not.
  // The next size was allowed too: inSmall is below inBig, which is at most 80.
  for (int px : {inSmall, inSmall + 1}) {
    TextStyle t = Style(px, 200);
    int w, h;
    text->Measure(body, t, none, w, h);
    if (px == inSmall) {
      EXPECT_LE(h, 100);
    } else {
      EXPECT_GT(h, 100) << "a size larger than the answer must not fit";
    }
  }
  EXPECT_EQ(text->FitSize(body, s, none, 5, 5, 12, 40), 12);  // nothing fits: the minimum
}

TEST_F(TextRendererTest, CacheStaysWithinItsBound) {
  // The byte limit of 1 GiB is far above what ten short lines need, so only the limit of 3 entries
  // acts here.
  text->SetCapacity(3, 1u << 30);
  for (int i = 0; i < 10; ++i) text->Get("line " + std::to_string(i), Style(20), none);
  EXPECT_EQ(text->entries(), 3u);
  const TextBlock* again = text->Get("line 9", Style(20), none);
  EXPECT_EQ(text->entries(), 3u);
  EXPECT_GT(again->image.width, 0);
  text->SetCapacity(100, 1);  // a byte bound keeps at least the newest block
  // With a limit of one byte every older block goes, but the one just made has to stay because Get
  // returns a pointer to it.
  text->Get("fresh", Style(20), none);
  EXPECT_EQ(text->entries(), 1u);
}

TEST_F(TextRendererTest, FontFolderFromTheEnvironmentComesFirst) {
  setenv("EMBERLODE_FONT_DIR", "/opt/fonts", 1);
  auto c = TextRenderer::FontCandidates(true);
  // Removed before the checks, so that a failed assertion cannot leave the variable set for later
  // tests.
  unsetenv("EMBERLODE_FONT_DIR");
  ASSERT_FALSE(c.empty());
  EXPECT_EQ(c.front(), "/opt/fonts/DejaVuSans-Bold.ttf");
  EXPECT_NE(std::find(c.begin(), c.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"), c.end());
}

}  // namespace
}  // namespace eng::sdl
