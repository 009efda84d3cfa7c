#pragma once

namespace velmora {

// True when the test runs under Wine rather than on the system it was built
// for. Tests that only a real Windows host can run skip themselves with it,
// giving the reason.
bool RunningUnderWine();

}  // namespace velmora
