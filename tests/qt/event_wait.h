#pragma once
// Waiting in Qt tests: the window's events keep running meanwhile.

#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace velmora::test {

// Processes events until pred holds or ms pass; false when time ran out.
inline bool WaitUntil(const std::function<bool()>& pred, int ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!pred()) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

}  // namespace velmora::test
