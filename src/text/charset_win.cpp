#include <windows.h>

#include <cstring>
#include <string>

#include "text/charset.h"

namespace velmora {

namespace {

// Code page numbers that name no table of their own but the current user's or
// thread's: a conversion through them would depend on the machine's locale.
bool IsLocaleAlias(int codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_MACCP ||
         codePage == CP_THREAD_ACP || codePage == CP_SYMBOL;
}

}  // namespace

Bytes CodePageToUtf16(const Bytes& data, int codePage) {
  std::string source = data.substr(0, data.find('\0'));
  if (source.empty() || IsLocaleAlias(codePage)) return {};
  UINT page = static_cast<UINT>(codePage);
  int units = MultiByteToWideChar(page, 0, source.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  if (MultiByteToWideChar(page, 0, source.c_str(), -1, wide.data(), units) != units) return {};
  // wchar_t is a little-endian UTF-16 unit here; the terminator is included.
  Bytes out(wide.size() * 2, '\0');
  std::memcpy(out.data(), wide.data(), out.size());
  return out;
}

Bytes Utf16ToCodePage(const Bytes& data, int codePage) {
  std::u16string units = Utf16Units(data);
  if (units.empty() || IsLocaleAlias(codePage)) return {};
  std::wstring wide(units.begin(), units.end());
  UINT page = static_cast<UINT>(codePage);
  // No default character and no used-default flag: the code page's own
  // default stands in, and UTF-8 would refuse the flag.
  int size = WideCharToMultiByte(page, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(page, 0, wide.c_str(), -1, out.data(), size, nullptr, nullptr) != size)
    return {};
  return out.substr(0, out.find('\0'));
}

}  // namespace velmora
