#pragma once
// A response body as it arrives. It grows geometrically up to a block and
// then block by block, and reserves an announced length only while that
// length is believable, so that neither a large body nor a hostile
// Content-Length costs much more memory than the body itself.

#include <cstddef>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace velmora {

class BodyBuffer {
 public:
  // The largest block the body grows to by doubling, and the most that an
  // announced length reserves before the body has shown it is that long.
  static constexpr std::size_t kBlockBytes = std::size_t{32} << 20;

  // The answer's announced body length, 0 when none.
  void SetAnnounced(std::size_t length) { announced_ = length; }

  // Both throw std::bad_alloc when memory runs out; what came before stays.
  void Append(std::string_view bytes);
  // Adds count bytes to write into and returns where they start;
  // DropTail(n) then gives back the last n of them that were not written.
  char* Extend(std::size_t count);
  void DropTail(std::size_t count) { last_.resize(last_.size() - count); }

  // Forgets the body and the announced length: a new hop begins.
  void Clear();

  // How many bytes the block being filled holds without moving.
  std::size_t Capacity() const { return last_.capacity(); }

  // Moves the whole body into body and leaves the buffer empty. False when
  // memory runs out while joining; body then holds what could be joined.
  bool Take(Bytes& body);

 private:
  void MakeRoom(std::size_t count);

  std::vector<Bytes> blocks_;  // the full blocks before last_, in order
  Bytes last_;                 // the block being filled
  std::size_t announced_ = 0;
};

}  // namespace velmora
