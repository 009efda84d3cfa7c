#pragma once
// The name a downloaded song is saved under inside the output folder.

#include <string>
#include <string_view>

namespace velmora {

// The song identifier (UTF-8) with every byte other than ASCII letters,
// digits, '-' and '_' turned into '_', at most 100 bytes, "song" when that
// leaves nothing, a leading '-' made '_', a Windows device name (NUL, COM1...)
// given a leading '_'; then the extension of the address's last path segment
// when it is 1 to 8 ASCII letters or digits. The result is never empty, holds
// no '/', no control byte and no name of its own like "..": it stays inside
// the folder whatever the identifier or the server's address hold.
std::string DownloadFileName(std::string_view songId, std::string_view address);

// Where a download is written until it is complete.
std::string PartialFileName(const std::string& fileName);

}  // namespace velmora
