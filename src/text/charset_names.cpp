/*
 * Compares a declared charset name, ignoring case, with a fixed list of names that all mean code
 * page 936.
 */
#include "text/charset_names.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace velmora {

bool MeansCodePage936(std::string_view name) {
  constexpr std::string_view kNames[] = {"gb2312", "gbk", "cp936", "x-gbk"};
  return std::ranges::any_of(
      kNames, [&](std::string_view known) { return EqualIgnoringCase(name, known); });
}

}  // namespace velmora
