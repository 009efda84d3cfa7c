#pragma once
// The text model: Text holds code page 936 bytes, Bytes holds raw bytes.
//
// Text is a distinct type so that it cannot be mixed with UTF-8 by accident:
// it is built from bytes only through an explicit constructor, a string
// literal must be ASCII (checked at compile time), and UTF-8 literals
// (char8_t) do not convert to it at all. Go through charset.h for every
// boundary with UTF-8 or UTF-16.

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

// A byte buffer with an explicit length; it may hold zero bytes.
using Bytes = std::string;

// Bytes that copies share, as Qt's implicitly shared containers do: a copy
// costs a reference count, and appending through one holder copies the bytes
// first while another still shares them. Holders on different threads are
// safe as long as each holder object stays on one thread.
class SharedBytes {
 public:
  SharedBytes() = default;
  // Takes the buffer over without copying it.
  explicit SharedBytes(Bytes bytes)
      : bytes_(bytes.empty() ? nullptr : std::make_shared<Bytes>(std::move(bytes))) {}

  const Bytes& bytes() const { return bytes_ ? *bytes_ : Empty(); }
  std::string_view view() const { return bytes(); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return view().empty(); }

  void Append(std::string_view more) {
    if (more.empty()) return;
    if (bytes_ && bytes_.use_count() == 1) {
      // Sees every access of a holder that another thread has just dropped.
      std::atomic_thread_fence(std::memory_order_acquire);
      bytes_->append(more);
      return;
    }
    Bytes joined;
    joined.reserve(size() + more.size());
    joined.append(view()).append(more);
    bytes_ = std::make_shared<Bytes>(std::move(joined));
  }

  friend bool operator==(const SharedBytes& a, const SharedBytes& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const SharedBytes& a, std::string_view b) { return a.view() == b; }

 private:
  static const Bytes& Empty() {
    static const Bytes empty;
    return empty;
  }

  std::shared_ptr<Bytes> bytes_;
};

// A string literal that holds only ASCII. A literal with other bytes does
// not compile: Chinese constants come from GbkText(u8"...") instead, so UTF-8
// source text can never pass for code page 936.
struct AsciiLiteral {
  template <std::size_t N>
  consteval AsciiLiteral(const char (&literal)[N]) : bytes(literal, N - 1) {
    for (char c : bytes)
      if (static_cast<unsigned char>(c) >= 0x80) throw "non-ASCII literal: use GbkText(u8\"...\")";
  }
  std::string_view bytes;
};

// Bytes in code page 936 (a byte of 0x80 or above leads a two-byte
// character). Never holds a zero byte: construction stops at the first one.
class Text {
 public:
  Text() = default;
  explicit Text(AsciiLiteral literal) : Text(literal.bytes, 0) {}
  // From bytes held at run time (any string or string view, not a literal).
  template <typename Source>
  requires std::convertible_to<const Source&, std::string_view> &&
      (!std::is_array_v<Source>)explicit Text(const Source& bytes)
      : Text(std::string_view(bytes), 0) {}
  // Takes a buffer over without copying it, up to its first zero byte.
  template <typename Buffer>
  requires std::same_as<Buffer, Bytes>
  explicit Text(Buffer&& bytes) {
    if (std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
    bytes_ = SharedBytes(std::move(bytes));
  }
  // Shares bytes that hold no zero byte; copies them up to the first one.
  explicit Text(const SharedBytes& bytes) : bytes_(bytes) {
    if (std::size_t zero = view().find('\0'); zero != std::string_view::npos)
      bytes_ = SharedBytes(Bytes(view().substr(0, zero)));
  }

  std::string_view view() const { return bytes_.view(); }
  const std::string& bytes() const { return bytes_.bytes(); }
  const char* c_str() const { return bytes().c_str(); }
  int size() const { return static_cast<int>(bytes_.size()); }
  bool empty() const { return bytes_.empty(); }
  unsigned char operator[](int i) const { return static_cast<unsigned char>(view()[i]); }

  Text& operator+=(const Text& other) {
    bytes_.Append(other.view());
    return *this;
  }
  friend Text operator+(Text a, const Text& b) { return a += b; }
  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend auto operator<=>(const Text& a, const Text& b) { return a.view() <=> b.view(); }

 private:
  Text(std::string_view bytes, int) : bytes_(Bytes(bytes.substr(0, bytes.find('\0')))) {}

  SharedBytes bytes_;
};

using TextArray = std::vector<Text>;

}  // namespace velmora
