// The web build's float to_chars/from_chars (web/compat) must write and read
// exactly what the native standard library does: logs and save dumps compare.
#include "../../web/compat/float_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the same values and texts through the standard library's float conversions and through the
// webcompat ones, and expects the same result from both. Writing is compared over fixed edge
// values, random bit patterns and short decimals, in float and in double. Reading is compared over
// a table of whole, partial and malformed texts, by error code, stopping point and value. The
// native library is the reference, so the tests hold no expected texts of their own.
template <class T>
std::string Native(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so 64
// leave ample room and any error code is a failure.
template <class T>
std::string Compat(T v) {
  char buf[64];
  auto r = webcompat::ToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}

template <class T>
std::vector<T> Samples() {
  using L = std::numeric_limits<T>;
  std::vector<T> v = {0, -T(0), 1, -1, T(0.1), T(2.5), T(3), T(100), T(1e7), T(1e15), T(1e16), T(1e22), T(1.5e-5),
                      T(0.0001), T(123456.789), T(1) / 3, L::max(), L::min(), L::denorm_min(), L::lowest(),
                      L::epsilon(), T(6693.48), T(-0.35), T(0.02), T(1e-7), T(9.999999e8)};
  // The fixed seed gives the same samples on every run, so a mismatch can be reproduced.
  std::mt19937_64 rng(7);
  // Each round adds up to two samples. The short decimals run from -10000.00 to 9999.99; their
  // cast to a signed type comes before the subtraction, which would wrap round in an unsigned one.
  for (int i = 0; i < 20000; ++i) {
    // Every bit pattern is as likely: all exponents, all mantissas.
    T x;
    // Picks the integer with as many bits as T. The copy by memcpy is the defined way to view
    // those bits as a float.
    if constexpr (sizeof(T) == 4) {
      uint32_t bits = uint32_t(rng());
      std::memcpy(&x, &bits, 4);
    } else {
      uint64_t bits = rng();
      std::memcpy(&x, &bits, 8);
    }
    // Random bits can also form infinities and NaNs. These are skipped here and compared once each
    // in the test below.
    if (std::isfinite(x)) v.push_back(x);
    // And the values the game uses: short decimals of moderate size.
    v.push_back(T(int64_t(rng() % 2000000) - 1000000) / T(100));
  }
  return v;
}

template <class T>
void ExpectSameText() {
  int wrong = 0;
  for (T x : Samples<T>()) {
    const std::string want = Native(x), got = Compat(x);
    // Counts each mismatch but prints only the first ten, so a broken routine does not flood the
    // output with thousands of lines.
    if (want != got && ++wrong <= 10) ADD_FAILURE() << "native " << want << " compat " << got;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(WebFloatChars, WritesWhatTheNativeLibraryWrites) {
  ExpectSameText<float>();
  ExpectSameText<double>();
  EXPECT_EQ(Compat(std::numeric_limits<double>::infinity()), Native(std::numeric_limits<double>::infinity()));
  EXPECT_EQ(Compat(-std::numeric_limits<float>::infinity()), Native(-std::numeric_limits<float>::infinity()));
  EXPECT_EQ(Compat(std::numeric_limits<double>::quiet_NaN()), Native(std::numeric_limits<double>::quiet_NaN()));
}

TEST(WebFloatChars, TooSmallABufferIsRefused) {
  char buf[3];
  // 123.25 needs six characters and the buffer holds three. As with std::to_chars, the failure is
  // reported with the pointer at the end of the buffer.
  auto r = webcompat::ToChars(buf, buf + sizeof buf, 123.25);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(WebFloatChars, ReadsWhatTheNativeLibraryReads) {
  struct Case {
    const char* text;
    std::chars_format fmt;
  };
  const Case cases[] = {
      {"1.25", std::chars_format::general}, {"-0.5", std::chars_format::general}, {"3", std::chars_format::general},
      {"1e5", std::chars_format::general},  {"1e5", std::chars_format::fixed},    {"1e5", std::chars_format::scientific},
      {"2.5", std::chars_format::scientific}, {".5", std::chars_format::general}, {"5.", std::chars_format::general},
      {"+1", std::chars_format::general},   {" 1", std::chars_format::general},   {"", std::chars_format::general},
      {"-", std::chars_format::general},    {"abc", std::chars_format::general},  {"1e", std::chars_format::general},
      {"1e+", std::chars_format::general},  {"12.5x", std::chars_format::general}, {"1e400", std::chars_format::general},
      {"inf", std::chars_format::general},  {"-infinity", std::chars_format::general}, {"6693.48", std::chars_format::fixed},
      {"0.1.2", std::chars_format::general},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    const char* end = c.text + std::strlen(c.text);
    // Both start from the same odd value. Failed reads need not produce a number, so the results
    // are compared only when the native read succeeds.
    double want = -7, got = -7;
    auto w = std::from_chars(c.text, end, want, c.fmt);
    auto g = webcompat::FromChars(c.text, end, got, c.fmt);
    EXPECT_EQ(g.ec, w.ec);
    // The offset shows how much was read: 12.5x stops after 4 characters, and 1e5 in fixed format
    // stops after the 1.
    EXPECT_EQ(g.ptr - c.text, w.ptr - c.text);
    if (w.ec == std::errc()) {
      EXPECT_EQ(got, want);
    }
    // Read again as float, because its range and rounding differ from those of double.
    float wantF = -7, gotF = -7;
    auto wf = std::from_chars(c.text, end, wantF, c.fmt);
    auto gf = webcompat::FromChars(c.text, end, gotF, c.fmt);
    EXPECT_EQ(gf.ec, wf.ec);
    EXPECT_EQ(gf.ptr - c.text, wf.ptr - c.text);
    if (wf.ec == std::errc()) {
      EXPECT_EQ(gotF, wantF);
    }
  }
}

}  // namespace
