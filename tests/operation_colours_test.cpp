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
        EXPECT_NE(fileText(std::string(AA_ASSET_DIR) + "/" + look->image)
                      .find(std::string("fill=\"") + op.colour + "\""),
                  std::string::npos)
            << look->image << " is not in the operation's colour";
    }
    for (const char* button : {"operation-", "training-operation-"}) {
      std::string picture = std::string(AA_ASSET_DIR) + "/art/" + button + op.art + ".svg";
      EXPECT_NE(fileText(picture).find(std::string("fill=\"") + op.colour + "\""), std::string::npos)
          << picture << " is not in the operation's colour";
    }
  }
}

}  // namespace
