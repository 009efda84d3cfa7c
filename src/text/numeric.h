#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// Converts a double to a 32-bit integer by truncating toward zero. A value
// that is not finite gives 0; a finite value beyond the 32-bit range
// saturates at its nearest limit, where a plain cast would be undefined.
std::int32_t TruncateToInt32(double value);

// The decimal digits that text starts with: how many there are, and their
// value, none past 2^63 - 1.
struct Decimal {
  std::size_t digits = 0;
  std::optional<std::uint64_t> value;
};
Decimal LeadingDecimal(std::string_view text);

}  // namespace velmora
