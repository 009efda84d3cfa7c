#pragma once
// What the tests run on, for the few cases whose expectations differ.

namespace velmora {

// True in the Windows build, wherever it runs.
bool BuiltForWindows();

// True when the test runs under Wine rather than on the system it was built
// for. Tests that only a real Windows host can run skip themselves with it,
// giving the reason.
bool RunningUnderWine();

}  // namespace velmora
