#pragma once
// The inputs of an -a file: one song identifier or song-page link a line.

#include <istream>
#include <string>
#include <vector>

namespace velmora {

// Every line with blanks at either end removed (a CR of a Windows line end
// too), skipping empty lines and those whose first character is '#'. A UTF-8
// byte order mark before the first line is dropped.
std::vector<std::string> ReadInputList(std::istream& in);

}  // namespace velmora
