#pragma once
// The one colour of each operation, wherever the game marks an operation by
// colour: a child who learns "blue is adding" on one screen finds it so on all.

#include <cstdio>
#include <string>

#include "platform/Scene.h"

namespace testing_support {

struct OperationColour {
  const char* operation;  // as in labels: "Operator" + operation
  const char* art;        // the button pictures: operation-<art>.svg
  const char* colour;
};

inline const OperationColour kOperationColours[] = {
    {"Addition", "add", "#2a6ad0"},           {"Subtract", "subtract", "#c04a2a"},
    {"Multiply", "multiply", "#2a9a4a"},      {"Divide", "divide", "#8a3ac0"},
    {"AddSubtract", "add-subtract", "#c08a1a"}, {"MultiplyDivide", "multiply-divide", "#1a9aa0"},
    {"All", "all", "#a02a6a"},
};

inline std::string hexOf(const platform::Color& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace testing_support
