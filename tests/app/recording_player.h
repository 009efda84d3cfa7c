#pragma once
// A player that only records what the window asks of it: both windows'
// tests use it to see which address a click opens and where it plays from.

#include <vector>

#include "app/media_player.h"
#include "text/text.h"

namespace velmora::test {

class RecordingPlayer : public MediaPlayer {
 public:
  bool MediaOpen(const Text& address) override {
    opened.push_back(address);
    return true;
  }
  bool MediaPlay(int fromMs) override {
    plays.push_back(fromMs);
    return true;
  }
  int MediaLengthMs() override { return 200000; }
  int MediaPosition() override { return -1; }
  void MediaClose() override {}
  std::vector<Text> opened;
  std::vector<int> plays;
};

}  // namespace velmora::test
