/*
 * The Linux build never runs under Wine, so this always answers false.
 */
#include "running_under_wine.h"

namespace velmora {

bool RunningUnderWine() { return false; }

}  // namespace velmora
