#pragma once
// Lets every wait of the program end early once its window has closed, so
// that closing the window ends the program at once even during a transfer.

namespace velmora {

// While set, waits in progress end within a tenth of a second and new ones
// end at once; a transfer ended so reports failure. Safe from any thread.
void SetWaitsAborted(bool aborted);
bool WaitsAborted();

}  // namespace velmora
