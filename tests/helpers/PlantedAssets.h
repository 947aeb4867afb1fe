#pragma once
// Asset files as a broken install or a disk error may leave them: things that are
// no plain file (a named pipe, a link to an endless device), files far larger than
// any real one, and pictures whose contents lie. Shared by the tests of the scene,
// sound and picture readers.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace testing_support {

inline std::filesystem::path freshAssetFolder(const std::string& prefix) {
  std::random_device rd;
  for (;;) {
    auto p = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    if (std::filesystem::create_directories(p, ec)) return p;
  }
}

inline void writeAsset(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// How many times `line` appears in what a reader said.
inline int timesSaid(const std::string& said, const std::string& line) {
  int n = 0;
  for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1)) ++n;
  return n;
}

inline void plantFifo(const std::filesystem::path& file) { ::mkfifo(file.c_str(), 0644); }
inline void plantZeroLink(const std::filesystem::path& file) {
  std::filesystem::create_symlink("/dev/zero", file);
}

// The first bytes of a PNG: signature and header chunk, claiming `w` x `h` pixels
// of 8-bit samples in one colour type (6 full colour with alpha, 3 a palette),
// followed by a little image data that never adds up to them.
inline std::string pngHeader(std::uint32_t w, std::uint32_t h, char colourType = 6) {
  std::string bytes("\x89PNG\r\n\x1a\n", 8);
  auto word = [&](std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 255);
  };
  word(13);
  bytes += "IHDR";
  word(w);
  word(h);
  bytes += std::string("\x08", 1) + colourType + std::string(3, '\0');
  word(0);  // no valid checksum: nothing may get as far as reading it
  return bytes + std::string(64, '\0');
}

// While it lives, a reader blocked on the pipe (as a reader that does not check
// what it opens would be) is let go after `seconds`, so that such a fault fails
// the test instead of hanging it.
class PipeRescue {
 public:
  PipeRescue(std::filesystem::path fifo, double seconds)
      : fifo_(std::move(fifo)), thread_([this, seconds] {
          auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
          while (!done_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          // Opening the writing end fails at once when no reader waits.
          int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }) {}
  ~PipeRescue() {
    done_ = true;
    thread_.join();
  }

 private:
  std::filesystem::path fifo_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace testing_support
