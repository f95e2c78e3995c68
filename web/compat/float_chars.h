#pragma once
// Float to_chars/from_chars for a standard library that lacks them (the web
// build's libc++). The text must be what the native build writes, since logs
// and the save dump compare: the shortest digits that read back as the same
// value, fixed notation unless scientific is shorter.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace webcompat {

namespace detail {

inline std::to_chars_result Put(char* first, char* last, const std::string& s) {
  if (last - first < std::ptrdiff_t(s.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc()};
}

template <class T>
T Parse(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool MatchWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || (*p | 0x20) != *word) return false;
  return true;
}

}  // namespace detail

template <class T>
std::to_chars_result ToChars(char* first, char* last, T v) {
  std::string sign = std::signbit(v) ? "-" : "";
  if (std::isnan(v)) return detail::Put(first, last, sign + "nan");
  if (std::isinf(v)) return detail::Put(first, last, sign + "inf");
  if (v == 0) return detail::Put(first, last, sign + "0");
  // The fewest significant digits that read back as v.
  constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
  char buf[64];
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(v));
    if (detail::Parse<T>(buf) == v) break;
  }
  // buf is "-d.ddde+XX": split it into digits and a decimal exponent.
  std::string digits;
  const char* p = buf;
  if (*p == '-') ++p;
  for (; *p && *p != 'e'; ++p)
    if (detail::IsDigit(*p)) digits += *p;
  const int exp = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = int(digits.size());

  std::string fixed;
  if (exp >= n - 1) {
    // A whole number is written with all its digits, exactly (as the native
    // library does), not the shortest digits padded with zeros.
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(v)));
    fixed = whole;
  } else if (exp >= 0) {
    fixed = digits.substr(0, size_t(exp + 1)) + "." + digits.substr(size_t(exp + 1));
  } else {
    fixed = "0." + std::string(size_t(-exp - 1), '0') + digits;
  }

  std::string sci = digits.substr(0, 1);
  if (n > 1) sci += "." + digits.substr(1);
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
  sci += e;
  return detail::Put(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value,
                                 std::chars_format fmt = std::chars_format::general) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (detail::MatchWord(p, last, "inf")) {
    p += 3;
    if (detail::MatchWord(p, last, "inity")) p += 5;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {p, std::errc()};
  }
  if (detail::MatchWord(p, last, "nan")) {
    p += 3;
    value = negative ? -NAN : NAN;
    return {p, std::errc()};
  }
  int mantissaDigits = 0;
  while (p != last && detail::IsDigit(*p)) ++p, ++mantissaDigits;
  if (p != last && *p == '.') {
    ++p;
    while (p != last && detail::IsDigit(*p)) ++p, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return {first, std::errc::invalid_argument};
  const bool sci = (unsigned(fmt) & unsigned(std::chars_format::scientific)) != 0;
  const bool fix = (unsigned(fmt) & unsigned(std::chars_format::fixed)) != 0;
  bool hasExp = false;
  if (sci && p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && detail::IsDigit(*q)) {
      while (q != last && detail::IsDigit(*q)) ++q;
      p = q;
      hasExp = true;
    }
  }
  if (sci && !fix && !hasExp) return {first, std::errc::invalid_argument};
  const std::string text(first, p);
  errno = 0;
  const T parsed = detail::Parse<T>(text.c_str());
  // Out of range means overflow or underflow to zero; a subnormal is a value.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {p, std::errc::result_out_of_range};
  value = parsed;
  return {p, std::errc()};
}

}  // namespace webcompat
