#pragma once
// The window's first size: the stage's own size when the screen has room for it,
// else the largest size of the stage's proportions that fits the screen's usable
// area (the screen less its panels), so that nothing opens off-screen.

#include <algorithm>

namespace app {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// An unknown usable area (zero or less on either side) opens at the stage's size.
constexpr WindowSize openingSize(int usableW, int usableH, int stageW, int stageH) {
  if (usableW <= 0 || usableH <= 0 || stageW <= 0 || stageH <= 0) return {stageW, stageH};
  if (usableW >= stageW && usableH >= stageH) return {stageW, stageH};
  // Whichever side binds sets the scale; the other follows, rounded down, so that
  // both fit. Integer arithmetic keeps the proportions exact where they can be.
  bool widthBinds = static_cast<long long>(usableW) * stageH <= static_cast<long long>(usableH) * stageW;
  if (widthBinds)
    return {usableW, std::max(1, static_cast<int>(static_cast<long long>(usableW) * stageH / stageW))};
  return {std::max(1, static_cast<int>(static_cast<long long>(usableH) * stageW / stageH)), usableH};
}

}  // namespace app
