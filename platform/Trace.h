#pragma once
// Debug trace lines: never shown to the player. Tests read them back; the
// desktop app echoes them to standard error.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Trace {
 public:
  void line(std::string text) {
    if (echo_) std::cerr << text << '\n';
    lines_.push_back(std::move(text));
    if (lines_.size() > kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
  }
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view text) const {
    for (const auto& l : lines_)
      if (l == text) return true;
    return false;
  }
  void clear() { lines_.clear(); }
  void setEcho(bool echo) { echo_ = echo; }

 private:
  // A long-running window must not grow without bound.
  static constexpr std::size_t kKeep = 20000;
  std::vector<std::string> lines_;
  bool echo_ = false;
};

}  // namespace platform
