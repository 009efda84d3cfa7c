#pragma once
// Character-set names as pages declare them, shared by every converter
// behind the charset decoding.

#include <string_view>

namespace velmora {

// True for the names that mean Windows code page 936, the code page of Text,
// in any case: "gb2312", "gbk", "cp936" and "x-gbk". Pages labelled GB2312
// are GBK in practice, and a stricter GB2312 table would destroy characters
// such as 镕 and 喆.
bool MeansCodePage936(std::string_view name);

}  // namespace velmora
