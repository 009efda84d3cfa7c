/*
 * Puts a recording xdg-open on PATH. The first recorder in a process tree makes a temporary
 * directory, writes a shell script into it that appends each argument to the log, puts the
 * directory first on PATH and names it in VELMORA_TEST_OPENER_DIR. A recorder that finds that
 * variable already set reuses the directory and its log without changing anything. Only the owner
 * restores PATH, unsets the variable and deletes the directory.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "recording_opener.h"

namespace velmora::test {

namespace {

constexpr char kDirectoryVariable[] = "VELMORA_TEST_OPENER_DIR";

}  // namespace

RecordingOpener::RecordingOpener() {
  // The variable is set in a child that inherited it, or while another recorder lives. This
  // recorder then writes no script, leaves PATH alone and reads the log from its start.
  if (const char* shared = std::getenv(kDirectoryVariable)) {
    directory_ = shared;
    log_ = directory_ + "/opened";
    return;
  }
  char pattern[] = "/tmp/velmora_opener_XXXXXX";
  // mkdtemp replaces the XXXXXX in pattern in place and creates the directory with a unique name.
  directory_ = ::mkdtemp(pattern);
  owner_ = true;
  log_ = directory_ + "/opened";
  const std::string script = directory_ + "/xdg-open";
  // Each argument closed by a NUL, so blanks and empty arguments show.
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done >> '" << log_
                        << "'\n";
  ::chmod(script.c_str(), 0700);
  oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (directory_ + ":" + oldPath_).c_str(), 1);
  ::setenv(kDirectoryVariable, directory_.c_str(), 1);
}

RecordingOpener::~RecordingOpener() {
  if (!owner_) return;
  ::setenv("PATH", oldPath_.c_str(), 1);
  ::unsetenv(kDirectoryVariable);
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

}  // namespace velmora::test
