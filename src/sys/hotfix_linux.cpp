/*
 * On Linux the list is only cleared, so the count returned is always 0.
 */
#include "sys/hotfix.h"

namespace velmora {

int IsHotfixInstalled(TextArray& hotfixes, const Text& /*id*/) {
  hotfixes.clear();
  return static_cast<int>(hotfixes.size());
}

}  // namespace velmora
