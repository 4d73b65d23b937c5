#pragma once
// Whether a reader returns at once where it is given something that is no plain file: a
// FIFO with no writer, or a device that never ends. A reader that opened the FIFO as a
// file (the fault this catches) would wait for a writer for ever; after the deadline the
// FIFO's other end is opened and closed until the reader gets through, so the test fails
// instead of hanging. A reader that threw (one that read a device without end and ran out
// of the memory a test allowed it) counts as one that did not return.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace tav::testing {

// True when `read` returned within `seconds`. `fifo` (may be empty) is the FIFO to set a
// waiting reader free from.
inline bool ReturnsAtOnce(const std::function<void()>& read, const std::string& fifo, int seconds = 30) {
  std::promise<bool> done;
  std::future<bool> result = done.get_future();
  std::thread reader([&] {
    try {
      read();
      done.set_value(true);
    } catch (...) {
      done.set_value(false);
    }
  });
  bool returned = result.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
  while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    if (fifo.empty()) continue;
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
  }
  reader.join();
  return returned && result.get();
}

}  // namespace tav::testing
