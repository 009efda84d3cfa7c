// Run before a Windows suite: proves that Wine really runs this width's code.
// A Wine that cannot run it ends it silently with exit code 0, so the checker
// wants both this line and the unusual exit code.
#include <cstdio>

int main() {
  std::printf("wine canary: %zu-bit code runs\n", sizeof(void*) * 8);
  return 7;
}
