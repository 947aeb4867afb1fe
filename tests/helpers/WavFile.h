#pragma once
// A plain RIFF reader for the library's WAV files, independent of the game's own
// loading, and a writer of WAV files whose header says whatever a test needs.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Wav {
  int channels = 0;
  int rate = 0;
  int bits = 0;
  std::vector<std::int16_t> samples;
};

inline std::uint32_t little(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

// A plain RIFF reader: the format chunk and the data chunk, in whichever order.
inline std::optional<Wav> readWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  Wav wav;
  bool format = false, data = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    std::size_t size = little(bytes, at + 4, 4);
    std::size_t body = at + 8;
    if (body + size > bytes.size()) return std::nullopt;
    if (id == "fmt " && size >= 16) {
      if (little(bytes, body, 2) != 1) return std::nullopt;  // PCM only
      wav.channels = static_cast<int>(little(bytes, body + 2, 2));
      wav.rate = static_cast<int>(little(bytes, body + 4, 4));
      wav.bits = static_cast<int>(little(bytes, body + 14, 2));
      format = true;
    } else if (id == "data" && format && wav.bits == 16) {
      for (std::size_t i = 0; i + 1 < size; i += 2)
        wav.samples.push_back(static_cast<std::int16_t>(little(bytes, body + i, 2)));
      data = true;
    }
    at = body + size + (size & 1);
  }
  if (!format || !data) return std::nullopt;
  return wav;
}

// What a WAV header says of its samples. `formatTag` 1 is integer PCM, 3 float.
struct WavHeader {
  std::uint32_t rate;
  std::uint32_t channels;
  std::uint32_t bits;
  std::uint32_t dataBytes;  // of silence, as written
  int formatTag = 1;
  // What the data chunk claims to hold, when not `dataBytes` (a file cut short).
  std::optional<std::uint32_t> claimedBytes = std::nullopt;
};

// A whole WAV file as `header` says: its format chunk, then the data chunk.
inline std::string wavBytes(const WavHeader& header) {
  std::string bytes;
  auto word = [&](std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) bytes += static_cast<char>((v >> (8 * i)) & 255);
  };
  std::uint32_t blockAlign = header.channels * header.bits / 8;
  bytes += "RIFF";
  word(36 + header.dataBytes, 4);
  bytes += "WAVEfmt ";
  word(16, 4);
  word(static_cast<std::uint32_t>(header.formatTag), 2);
  word(header.channels, 2);
  word(header.rate, 4);
  word(header.rate * blockAlign, 4);
  word(blockAlign, 2);
  word(header.bits, 2);
  bytes += "data";
  word(header.claimedBytes.value_or(header.dataBytes), 4);
  return bytes + std::string(header.dataBytes, '\0');
}

}  // namespace testing_support
