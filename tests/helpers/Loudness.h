#pragma once
// Loudness as the broadcast meters weigh it: K-weighting (a high shelf for the head and
// a high-pass for what is felt rather than heard), mean square over 400 ms blocks, and
// for the programme's loudness the absolute and relative gates.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace testing_support {

struct Biquad {
  double b0, b1, b2, a1, a2;
  std::vector<double> run(const std::vector<double>& in) const {
    std::vector<double> out(in.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      const double y = b0 * in[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = in[i];
      y2 = y1;
      y1 = y;
      out[i] = y;
    }
    return out;
  }
};

// The two stages of the weighting, designed for the given rate from their analogue
// corner frequencies, so that files at 22,050 Hz are weighed as at 48 kHz.
inline Biquad kWeightingShelf(double rate) {
  const double k = std::tan(std::numbers::pi * 1681.974450955533 / rate);
  const double q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
  const double vb = std::pow(vh, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

inline Biquad kWeightingHighPass(double rate) {
  const double k = std::tan(std::numbers::pi * 38.13547087602444 / rate);
  const double q = 0.5003270373238773;
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

inline double lufsOf(double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); }

class Loudness {
 public:
  // 16-bit samples, full scale 32768; a sound shorter than a block is heard in silence.
  Loudness(const std::vector<std::int16_t>& pcm, int rate) : block_(std::size_t(0.4 * rate)) {
    std::vector<double> x(pcm.size());
    std::transform(pcm.begin(), pcm.end(), x.begin(), [](std::int16_t v) { return v / 32768.0; });
    x = kWeightingHighPass(rate).run(kWeightingShelf(rate).run(x));
    prefix_.assign(std::max(x.size(), block_) + 1, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) prefix_[i + 1] = prefix_[i] + x[i] * x[i];
    for (std::size_t i = x.size(); i + 1 < prefix_.size(); ++i) prefix_[i + 1] = prefix_[i];
    hop_ = block_ / 4;
  }

  // The loudest 400 ms, sliding a sample at a time.
  double maxMomentary() const {
    double loudest = 0;
    for (std::size_t at = 0; at + block_ < prefix_.size(); ++at) loudest = std::max(loudest, blockPower(at));
    return lufsOf(loudest);
  }

  // Blocks 75 % overlapped, gated at -70 LUFS and at 10 LU under the gated mean.
  double integrated() const {
    std::vector<double> blocks;
    for (std::size_t at = 0; at + block_ < prefix_.size(); at += hop_)
      if (lufsOf(blockPower(at)) > -70.0) blocks.push_back(blockPower(at));
    const double relative = lufsOf(mean(blocks)) - 10.0;
    std::erase_if(blocks, [&](double z) { return lufsOf(z) <= relative; });
    return blocks.empty() ? -100.0 : lufsOf(mean(blocks));
  }

 private:
  double blockPower(std::size_t at) const { return (prefix_[at + block_] - prefix_[at]) / double(block_); }
  static double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double z : v) sum += z;
    return v.empty() ? 0.0 : sum / v.size();
  }

  std::size_t block_, hop_ = 1;
  std::vector<double> prefix_;
};

}  // namespace testing_support
