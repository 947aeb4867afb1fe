// One colour stands for each operation wherever the game marks an operation by
// colour: the operation buttons of the mission choice and of the training room,
// the map's intelligence bar, the training brief's bar, the training run's
// sidebar, and the records view's mark of the chosen operation and its headings. A child who learns "blue is adding" on one screen finds it so on all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Platform.h"
#include "tests/helpers/OperationColours.h"

namespace {

using testing_support::hexOf;
using testing_support::kOperationColours;

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the picture at `image` (under the assets) paints in `colour`.
bool paintsIn(const std::string& image, const std::string& colour) {
  return fileText(std::string(AA_ASSET_DIR) + "/" + image).find("fill=\"" + colour + "\"") !=
         std::string::npos;
}

TEST(OperationColours, EveryPlaceThatColoursAnOperationUsesTheOneScheme) {
  platform::Platform platform({AA_ASSET_DIR, std::filesystem::temp_directory_path() / "aa-colours", 1});
  struct Marked {
    const char* className;
    const char* labelPrefix;
  };
  const Marked marked[] = {{"MissionIntelBar", "IntelBar"},
                           {"TrainingBriefIntelBar", "IntelBar"},
                           {"TrainingSideOperator", "Operator"},
                           {"DossierRecordsSelector", "Operator"},
                           {"DossierOperatorCaption", "Operator"}};
  for (const auto& op : kOperationColours) {
    SCOPED_TRACE(op.operation);
    for (const auto& m : marked) {
      const platform::ClassDef* def = platform.scenes.find(m.className);
      ASSERT_NE(def, nullptr) << m.className;
      auto label = def->labels.find(std::string(m.labelPrefix) + op.operation);
      ASSERT_NE(label, def->labels.end()) << m.className;
      const platform::Look* look = def->lookAt(label->second);
      ASSERT_TRUE(look && (look->fill || !look->image.empty()))
          << m.className << " gives the operation no colour";
      if (look->fill) EXPECT_EQ(hexOf(*look->fill), op.colour) << m.className;
      else
        EXPECT_TRUE(paintsIn(look->image, op.colour)) << look->image << " is not in the operation's colour";
    }
    for (const char* button : {"operation-", "training-operation-"}) {
      std::string picture = std::string("art/") + button + op.art + ".svg";
      EXPECT_TRUE(paintsIn(picture, op.colour)) << picture << " is not in the operation's colour";
    }
  }
}

// The addition sheet wears the colour of adding and the times sheet that of
// multiplying: their headers on every frame, and each tab while its sheet is open.
TEST(OperationColours, EachReferenceSheetWearsTheColourOfItsOperation) {
  platform::Platform platform({AA_ASSET_DIR, std::filesystem::temp_directory_path() / "aa-colours", 1});
  struct Sheet {
    const char* className;
    int firstFrame, lastFrame;
    const char* colour;
  };
  const char* adding = kOperationColours[0].colour;
  const char* multiplying = kOperationColours[2].colour;
  const Sheet sheets[] = {{"ReferencePlusHeader", 1, 21, adding},
                          {"ReferenceTabPlus", 1, 1, adding},
                          {"ReferenceMultiplyHeader", 1, 13, multiplying},
                          {"ReferenceTabMultiply", 2, 2, multiplying}};
  for (const auto& sheet : sheets) {
    const platform::ClassDef* def = platform.scenes.find(sheet.className);
    ASSERT_NE(def, nullptr) << sheet.className;
    for (int frame = sheet.firstFrame; frame <= sheet.lastFrame; ++frame) {
      const platform::Look* look = def->lookAt(frame);
      ASSERT_TRUE(look && !look->image.empty()) << sheet.className << " frame " << frame;
      EXPECT_TRUE(paintsIn(look->image, sheet.colour))
          << sheet.className << " frame " << frame << ": " << look->image;
    }
  }
}

}  // namespace
