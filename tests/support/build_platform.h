#pragma once
// The platform a test was built for, for the few expectations that differ.

namespace velmora {

#ifdef _WIN32
inline constexpr bool kBuiltForWindows = true;
#else
inline constexpr bool kBuiltForWindows = false;
#endif

}  // namespace velmora
