#pragma once
// What every fuzz target shares: its input read as fields, and the check
// that stops the run when an invariant breaks.
//
// An input is a row of fields separated by zero bytes. Text ends at its first
// zero byte anyway, so a seed is readable: a page, a zero byte, a marker, a
// zero byte, a number.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velmora::fuzz {

// Aborts with the failed condition: the fuzzer then keeps the input as a finding.
#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (false)

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  // The bytes up to the next zero byte; empty once the input is used up.
  std::string_view Field() {
    std::size_t end = rest_.find('\0');
    std::string_view field = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return field;
  }

  // A field read as a decimal number with an optional "-", clamped to int;
  // 0 when it holds no digit. Other bytes are skipped.
  int Number() {
    std::string_view field = Field();
    long long value = 0;
    bool negative = !field.empty() && field.front() == '-';
    for (char c : field) {
      if (c < '0' || c > '9') continue;
      value = value * 10 + (c - '0');
      if (value > 1LL << 32) value = 1LL << 32;
    }
    if (negative) value = -value;
    return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : static_cast<int>(value);
  }

  // A field that is "1" (or any odd number) is true.
  bool Flag() { return (Number() & 1) != 0; }

  // Everything not read yet, zero bytes included.
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

inline bool IsAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

inline bool HasLineBreak(std::string_view bytes) {
  return bytes.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace velmora::fuzz
