#pragma once
// Uniform random numbers in [0, 1). Never 1, so floor(r * N) is always a valid index.

#include <charconv>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string_view>

namespace platform {

class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

  double next() {
    double r;
    if (!scripted_.empty()) {
      r = scripted_.front();
      scripted_.pop_front();
    } else {
      r = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
    }
    return clamp(r);
  }

  // Tests queue the values the next draws return; after them the engine takes over.
  void script(std::initializer_list<double> values) { scripted_.insert(scripted_.end(), values); }
  void scriptOne(double value) { scripted_.push_back(value); }

  static constexpr double kBelowOne = 0.99999999999999989;  // largest double below 1

 private:
  static double clamp(double r) {
    if (!(r >= 0.0)) return 0.0;  // also catches NaN
    return r < 1.0 ? r : kBelowOne;
  }
  std::mt19937_64 engine_;
  std::deque<double> scripted_;
};

// A seed written as decimal digits alone, any 64-bit number; nullopt for anything else.
inline std::optional<std::uint64_t> seedFromText(std::string_view text) {
  std::uint64_t seed = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

}  // namespace platform
