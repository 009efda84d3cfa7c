#pragma once

namespace velmora::test {

// Loopback reads must not be sent to a proxy the environment names.
void ClearProxyEnvironment();

}  // namespace velmora::test
