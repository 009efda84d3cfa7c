#include "net/body_buffer.h"

#include <algorithm>
#include <new>
#include <utility>

namespace velmora {

namespace {

// While the first block fills, an announced length is believed once it is
// at most this many times what has arrived.
constexpr std::size_t kBelievedFactor = 16;

}  // namespace

void BodyBuffer::Append(std::string_view bytes) {
  MakeRoom(bytes.size());
  last_.append(bytes);
}

char* BodyBuffer::Extend(std::size_t count) {
  MakeRoom(count);
  std::size_t start = last_.size();
  last_.resize(start + count);
  return last_.data() + start;
}

void BodyBuffer::Clear() {
  blocks_.clear();
  last_.clear();
  announced_ = 0;
}

// A believed length is reserved whole, so a large announced body moves at
// most once, when its first block is full. Anything else doubles up to a
// block and then goes on in blocks: doubling further would need the old
// buffer and its copy at once, near twice the body.
void BodyBuffer::MakeRoom(std::size_t count) {
  std::size_t needed = last_.size() + count;
  if (needed <= last_.capacity()) return;
  if (blocks_.empty() && announced_ >= needed &&
      announced_ <= std::max(kBlockBytes, kBelievedFactor * last_.size())) {
    try {
      last_.reserve(announced_);
      return;
    } catch (const std::bad_alloc&) {
      // more than memory holds: taken in blocks as far as they go
    }
  }
  if (needed <= kBlockBytes) {
    std::size_t doubled = std::max(needed, 2 * last_.capacity());
    last_.reserve(announced_ >= needed ? kBlockBytes : std::min(doubled, kBlockBytes));
    return;
  }
  blocks_.push_back(std::move(last_));
  last_ = Bytes();
  last_.reserve(std::max(count, kBlockBytes));
}

// Each block is freed once it has been copied, so that the peak stays near
// the body.
bool BodyBuffer::Take(Bytes& body) {
  announced_ = 0;
  if (blocks_.empty()) {
    body = std::move(last_);
    last_ = Bytes();
    return true;
  }
  Bytes joined;
  bool whole = true;
  try {
    std::size_t total = last_.size();
    for (const Bytes& block : blocks_) total += block.size();
    joined.reserve(total);
    for (Bytes& block : blocks_) {
      joined.append(block);
      Bytes().swap(block);
    }
    joined.append(last_);
  } catch (const std::bad_alloc&) {
    whole = false;
  }
  body = std::move(joined);
  blocks_.clear();
  last_ = Bytes();
  return whole;
}

}  // namespace velmora
