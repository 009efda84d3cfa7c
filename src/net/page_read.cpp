/*
 * Collects a page's bytes under one mutex, shared by a reader thread and a waiting thread.
 */
#include "net/page_read.h"

#include <utility>

#include "net/page_read_limits.h"

namespace velmora {

bool PageSoFar::Append(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (taken_ || tooLarge_) return false;
  // Once over the cap the flag stays set, so later Append calls and Take see no page.
  if (body_.size() + bytes.size() > kMaxPageBytes) {
    tooLarge_ = true;
    return false;
  }
  body_.append(bytes);
  return true;
}

bool PageSoFar::Wanted() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !taken_ && !tooLarge_;
}

Bytes PageSoFar::Take() {
  std::lock_guard<std::mutex> lock(mutex_);
  taken_ = true;
  return tooLarge_ ? Bytes() : std::move(body_);
}

}  // namespace velmora
