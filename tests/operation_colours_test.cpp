// One colour stands for each operation wherever the game marks an operation by
// colour: the operation buttons of the mission choice and of the training room,
// the map's intelligence bar, the training brief's bar and the training run's
// sidebar. A child who learns "blue is adding" on one screen finds it so on all.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Platform.h"

namespace {

struct OperationColour {
  const char* operation;  // as in labels: "Operator" + operation
  const char* art;        // the button pictures: operation-<art>.svg
  const char* colour;
};

const OperationColour kScheme[] = {
    {"Addition", "add", "#2a6ad0"},           {"Subtract", "subtract", "#c04a2a"},
    {"Multiply", "multiply", "#2a9a4a"},      {"Divide", "divide", "#8a3ac0"},
    {"AddSubtract", "add-subtract", "#c08a1a"}, {"MultiplyDivide", "multiply-divide", "#1a9aa0"},
    {"All", "all", "#a02a6a"},
};

std::string hex(const platform::Color& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(OperationColours, EveryPlaceThatColoursAnOperationUsesTheOneScheme) {
  platform::Platform platform({AA_ASSET_DIR, std::filesystem::temp_directory_path() / "aa-colours", 1});
  struct Marked {
    const char* className;
    const char* labelPrefix;
  };
  const Marked marked[] = {{"MissionIntelBar", "IntelBar"},
                           {"TrainingBriefIntelBar", "IntelBar"},
                           {"TrainingSideOperator", "Operator"}};
  for (const auto& op : kScheme) {
    SCOPED_TRACE(op.operation);
    for (const auto& m : marked) {
      const platform::ClassDef* def = platform.scenes.find(m.className);
      ASSERT_NE(def, nullptr) << m.className;
      auto label = def->labels.find(std::string(m.labelPrefix) + op.operation);
      ASSERT_NE(label, def->labels.end()) << m.className;
      const platform::Look* look = def->lookAt(label->second);
      ASSERT_TRUE(look && look->fill) << m.className << " gives the operation no colour";
      EXPECT_EQ(hex(*look->fill), op.colour) << m.className;
    }
    for (const char* button : {"operation-", "training-operation-"}) {
      std::string picture = std::string(AA_ASSET_DIR) + "/art/" + button + op.art + ".svg";
      EXPECT_NE(fileText(picture).find(std::string("fill=\"") + op.colour + "\""), std::string::npos)
          << picture << " is not in the operation's colour";
    }
  }
}

}  // namespace
