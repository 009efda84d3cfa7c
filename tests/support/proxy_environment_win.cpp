#include <cstdlib>
#include <initializer_list>

#include "proxy_environment.h"

namespace velmora::test {

// Wine's WinINet takes the host's proxy variables for the system's settings.
void ClearProxyEnvironment() {
  for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy"})
    _putenv_s(name, "");  // an empty value removes the variable
}

}  // namespace velmora::test
