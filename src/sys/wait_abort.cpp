/*
 * One process-wide atomic flag, so any thread may set or read the abort.
 */
#include "sys/wait_abort.h"

#include <atomic>

namespace velmora {

namespace {
std::atomic<bool> aborted{false};
}  // namespace

void SetWaitsAborted(bool value) { aborted.store(value); }

bool WaitsAborted() { return aborted.load(); }

}  // namespace velmora
