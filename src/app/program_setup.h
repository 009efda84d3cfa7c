#pragma once
// What every start of the program does before its window exists, on either
// platform (qt/program_setup.cpp, win32/program_setup.cpp): the main
// programs and the start-up benches call it alike. On Qt the application
// object must exist first.

namespace velmora {

void SetUpProgram();

}  // namespace velmora
