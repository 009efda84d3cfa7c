/*
 * The Linux build is neither built for Windows nor run under Wine, so both answer false.
 */
#include "test_platform.h"

namespace velmora {

bool BuiltForWindows() { return false; }

bool RunningUnderWine() { return false; }

}  // namespace velmora
