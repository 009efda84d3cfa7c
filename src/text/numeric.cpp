/*
 * Converts doubles to clamped 32-bit integers and reads the decimal digits a string starts with.
 */
#include "text/numeric.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

std::int32_t TruncateToInt32(double value) {
  if (!std::isfinite(value)) return 0;
  double t = std::trunc(value);
  if (t <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  if (t >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

Decimal LeadingDecimal(std::string_view text) {
  Decimal decimal{.digits = 0, .value = 0};
  for (char c : text) {
    if (c < '0' || c > '9') break;
    ++decimal.digits;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // The check runs before multiplying, and once the value drops to none, digits keeps counting.
    // "9223372036854775807" keeps its value; "9223372036854775808" loses it at the last digit.
    if (decimal.value && *decimal.value > (INT64_MAX - digit) / 10) decimal.value.reset();
    if (decimal.value) decimal.value = *decimal.value * 10 + digit;
  }
  return decimal;
}

}  // namespace velmora
