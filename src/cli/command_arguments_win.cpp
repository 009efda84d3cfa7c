#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "cli/command_arguments.h"
#include "text/wide_text.h"

namespace velmora {

// argv holds the arguments in the system's code page, which cannot hold
// every name: they are read again from the UTF-16 command line.
std::vector<std::string> CommandArguments(int, char**) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  if (!wide) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(WideToUtf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace velmora
