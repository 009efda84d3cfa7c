#include <mlang.h>
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "text/charset_decoding.h"
#include "text/com_ownership.h"
#include "text/wide_text.h"

namespace velmora {

namespace {

// MLang's class and interface; Debian's mingw-w64 libuuid lacks the interface.
constexpr CLSID kMultiLanguageClass = {
    0x275c23e2, 0x3747, 0x11d0, {0x9f, 0xea, 0x00, 0xaa, 0x00, 0x3f, 0x86, 0x46}};
constexpr IID kMultiLanguage2 = {
    0xdccfc164, 0x2b38, 0x11d2, {0xb7, 0xec, 0x00, 0xc0, 0x4f, 0x8f, 0x5d, 0x9a}};

constexpr UINT kTextCodePage = 936;
constexpr std::size_t kPieceBytes = 64 * 1024;

// The code page the platform's charset database gives a name, when the
// conversions can use it (Wine, for one, knows GB18030's 54936 by name only).
std::optional<UINT> CodePageOf(const Text& charset) {
  if (MeansCodePage936(charset.view())) return kTextCodePage;
  ComApartment com;
  ComRef<IMultiLanguage2> database;
  if (FAILED(CoCreateInstance(kMultiLanguageClass, nullptr, CLSCTX_INPROC_SERVER, kMultiLanguage2,
                              reinterpret_cast<void**>(database.out()))))
    return std::nullopt;
  std::wstring wide = TextToWide(charset);
  BSTR name = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  MIMECSETINFO info{};
  HRESULT found = name ? database->GetCharsetInfo(name, &info) : E_OUTOFMEMORY;
  SysFreeString(name);
  if (FAILED(found) || !IsValidCodePage(info.uiInternetEncoding)) return std::nullopt;
  return info.uiInternetEncoding;
}

// How far from start a piece of at most kPieceBytes may reach without
// cutting a character in two. A code page whose characters cannot be told
// apart from the middle (stateful ones, for instance) is taken whole.
std::size_t PieceEnd(const Bytes& body, std::size_t start, UINT codePage, const CPINFO& info) {
  std::size_t limit = start + kPieceBytes;
  if (limit >= body.size()) return body.size();
  if (codePage == CP_UTF8) {
    std::size_t end = limit;
    while (end > start && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;
    return end > start ? end : limit;
  }
  if (info.MaxCharSize == 1) return limit;
  if (info.MaxCharSize == 2) {
    std::size_t end = start;
    while (end < limit) {
      std::size_t next = end + (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(body[end])) ? 2 : 1);
      if (next > limit) break;
      end = next;
    }
    return end;
  }
  return body.size();
}

// Makes the result the Linux half gives: a byte-order mark, which opens some
// texts and is no part of them, goes wherever it stands, and a character
// beyond 16 bits (code page 936 has none) becomes one "?", not one for each
// half of its surrogate pair. A piece never cuts a pair: pieces end between
// characters of the body.
void KeepWhatCodePage936Shows(std::wstring& units) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    wchar_t unit = units[i];
    if (unit == 0xFEFF) continue;
    if (IS_HIGH_SURROGATE(unit) && i + 1 < units.size() && IS_LOW_SURROGATE(units[i + 1])) {
      unit = L'?';
      ++i;
    }
    units[kept++] = unit;
  }
  units.resize(kept);
}

}  // namespace

std::optional<Text> DecodeFromCharset(const Bytes& body, const Text& charset) {
  std::optional<UINT> codePage = CodePageOf(charset);
  CPINFO info{};
  if (!codePage || !GetCPInfo(*codePage, &info)) return std::nullopt;

  Bytes out;
  std::wstring units;
  Bytes bytes;
  for (std::size_t start = 0; start < body.size();) {
    std::size_t end = PieceEnd(body, start, *codePage, info);
    int size = static_cast<int>(end - start);
    int count = MultiByteToWideChar(*codePage, 0, body.data() + start, size, nullptr, 0);
    units.resize(static_cast<std::size_t>(count));
    if (count > 0)
      MultiByteToWideChar(*codePage, 0, body.data() + start, size, units.data(), count);
    KeepWhatCodePage936Shows(units);
    int length = static_cast<int>(units.size());
    int bytesCount =
        WideCharToMultiByte(kTextCodePage, 0, units.data(), length, nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<std::size_t>(bytesCount));
    if (bytesCount > 0)
      WideCharToMultiByte(kTextCodePage, 0, units.data(), length, bytes.data(), bytesCount, nullptr,
                          nullptr);
    out += bytes;
    start = end;
    // Text ends at its first zero byte: nothing after it can count.
    if (bytes.find('\0') != Bytes::npos) break;
  }
  return Text(std::move(out));
}

}  // namespace velmora
