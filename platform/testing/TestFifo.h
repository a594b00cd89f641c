#pragma once
// A named pipe made for one test, and a time limit for the code that is handed it: code that
// blocks opening the pipe fails the test instead of hanging it (the pipe is then opened for
// writing and closed, which lets the blocked reader go).
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <stdexcept>

namespace testing_support {

class TTestFifo {
public:
  explicit TTestFifo(std::filesystem::path Path) : FPath(std::move(Path)) {
    if (::mkfifo(FPath.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + FPath.string());
  }
  const std::filesystem::path& Path() const { return FPath; }
  std::string Name() const { return FPath.string(); }

  // True when Work returned (or raised) within the limit. Exceptions of Work are passed on.
  bool Finishes(const std::function<void()>& Work,
                std::chrono::seconds Limit = std::chrono::seconds(10)) const {
    std::future<void> done = std::async(std::launch::async, Work);
    if (done.wait_for(Limit) == std::future_status::ready) {
      done.get();
      return true;
    }
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      const int fd = ::open(FPath.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    return false;
  }

private:
  std::filesystem::path FPath;
};

} // namespace testing_support
