#include "cli/download_name.h"

namespace velmora {

namespace {

constexpr std::size_t kMaxStemBytes = 100;
constexpr std::size_t kMaxExtensionBytes = 8;

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The extension of the path's last segment, without query and fragment.
std::string_view ExtensionOf(std::string_view address) {
  std::size_t scheme = address.find("://");
  if (scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
  address = address.substr(0, address.find_first_of("?#"));
  std::size_t slash = address.rfind('/');
  if (slash == std::string_view::npos) return {};  // a host alone has no file
  std::string_view segment = address.substr(slash + 1);
  std::size_t dot = segment.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : segment.substr(dot + 1);
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, COM0-9 and LPT0-9, in any case: Windows opens the
// device of that name instead of a file in the folder, whatever follows the
// dot.
bool IsDeviceName(std::string_view stem) {
  std::string upper;
  for (char c : stem) upper += Upper(c);
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace

std::string DownloadFileName(std::string_view songId, std::string_view address) {
  std::string name;
  for (char c : songId.substr(0, kMaxStemBytes))
    name += IsAsciiAlnum(c) || c == '-' || c == '_' ? c : '_';
  if (name.empty()) name = "song";
  if (name[0] == '-') name[0] = '_';  // never taken for an option where the name is passed on
  if (IsDeviceName(name)) name.insert(name.begin(), '_');
  std::string_view extension = ExtensionOf(address);
  bool plain = !extension.empty() && extension.size() <= kMaxExtensionBytes;
  for (char c : extension) plain = plain && IsAsciiAlnum(c);
  if (plain) name.append(".").append(extension);
  return name;
}

std::string PartialFileName(const std::string& fileName) { return fileName + ".part"; }

}  // namespace velmora
