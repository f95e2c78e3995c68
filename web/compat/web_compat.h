#pragma once
// Included before every source of the web build (emscripten's libc++ is
// older than the C++20 the game is written in): what it lacks, filled in.
// The native build never sees this file.
#include <bit>
#include <charconv>
#include <version>

#include "float_chars.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, float v) { return webcompat::ToChars(first, last, v); }
inline to_chars_result to_chars(char* first, char* last, double v) { return webcompat::ToChars(first, last, v); }
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format fmt = chars_format::general) {
  return webcompat::FromChars(first, last, v, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format fmt = chars_format::general) {
  return webcompat::FromChars(first, last, v, fmt);
}

}  // namespace std
