/*
 * Unsets both spellings of each proxy variable, no_proxy included, so programs started afterwards
 * inherit none of them.
 */
#include <cstdlib>
#include <initializer_list>

#include "proxy_environment.h"

namespace velmora::test {

void ClearProxyEnvironment() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "no_proxy", "NO_PROXY"})
    ::unsetenv(name);
}

}  // namespace velmora::test
