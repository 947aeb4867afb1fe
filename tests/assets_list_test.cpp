// The asset list (assets/asset-list/*.json) names every sound, class, frame and
// label the code builds; these tests hold it and the authored data together.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "banks/ProblemBank.h"
#include "platform/Platform.h"

namespace {

using nlohmann::json;

// Gathers the rows of one table from all the JSON files of the list, so a table may be spread over
// several files. A name that no file holds gives an empty array, and a loop over it checks
// nothing.
json loadTable(const std::string& table) {
  json rows = json::array();
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(AA_ASSET_DIR) + "/asset-list"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory iteration has no set order; sorting keeps the rows, and so the failure messages, in
  // the order of the file names.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f);
    json doc = json::parse(in);
    if (doc.contains(table))
      for (const auto& r : doc[table]) rows.push_back(r);
  }
  return rows;
}

// Expands {"name": "ExitScene", "range": [1, 15]} or {"names": [...]} into class names.
std::vector<std::string> classNames(const json& row) {
  std::vector<std::string> names;
  if (row.contains("names"))
    for (const auto& n : row["names"]) names.push_back(n.get<std::string>());
  // A range takes in both ends: ExitScene with [1, 15] gives ExitScene1 to ExitScene15. A row with
  // neither key gives an empty list, which the class test reports.
  if (row.contains("name")) {
    std::string base = row["name"].get<std::string>();
    if (row.contains("range"))
      for (int i = row["range"][0].get<int>(); i <= row["range"][1].get<int>(); ++i)
        names.push_back(base + std::to_string(i));
    else
      names.push_back(base);
  }
  return names;
}

class AssetList : public ::testing::Test {
 protected:
  // The problem banks are classes the code defines from its lists.
  void SetUp() override { game::registerProblemBanks(platform); }
  platform::Platform platform{{AA_ASSET_DIR, std::filesystem::temp_directory_path() / "aa-asset-list", 1}};
};

TEST_F(AssetList, TheAuthoredScenesLoadWithoutErrors) {
  for (const auto& line : platform.trace.lines()) ADD_FAILURE() << line;
}

TEST_F(AssetList, ListsExactlyTheLibrarySounds) {
  std::set<std::string> listed;
  // insert gives false in .second for a symbol already there, so a sound listed twice fails even
  // though the set would hide it.
  for (const auto& row : loadTable("librarySounds"))
    EXPECT_TRUE(listed.insert(row["symbol"].get<std::string>()).second) << row["symbol"];
  std::ifstream in(std::string(AA_ASSET_DIR) + "/sounds.json");
  std::set<std::string> library;
  json doc = json::parse(in);
  for (const auto& s : doc["sounds"]) library.insert(s["symbol"].get<std::string>());
  EXPECT_EQ(listed, library);
  EXPECT_EQ(listed.size(), 60u);
}

TEST_F(AssetList, RootFramesAndLabelsMatchTheTimeline) {
  const auto* root = platform.scenes.find("GameRoot");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->frames, 19);
  auto frames = loadTable("rootFrames");
  ASSERT_EQ(frames.size(), 19u);
  std::map<std::string, int> listed;
  // Frames without a label carry null and are skipped; the map comparison then fails on a label
  // that is absent, extra or on another frame.
  for (const auto& f : frames)
    if (!f["label"].is_null()) listed[f["label"].get<std::string>()] = f["frame"].get<int>();
  EXPECT_EQ(listed, root->labels);
}

TEST_F(AssetList, EveryListedClassIsAuthored) {
  for (const char* table : {"classesByName", "scriptedClasses", "childLabels", "childFrames"})
    for (const auto& row : loadTable(table)) {
      auto names = row.contains("class") ? std::vector<std::string>{row["class"].get<std::string>()} : classNames(row);
      // Without this a row that names no class would pass, as the loop below would have nothing to
      // check.
      EXPECT_FALSE(names.empty()) << table << ": " << row.dump();
      for (const auto& name : names) EXPECT_TRUE(platform.hasClass(name)) << table << ": " << name;
    }
}

TEST_F(AssetList, EveryListedLabelIsOnItsClass) {
  for (const auto& row : loadTable("childLabels")) {
    const auto* def = platform.scenes.find(row["class"].get<std::string>());
    if (!def) continue;  // reported above
    // One direction: a label the class has but the list leaves out does not fail.
    for (const auto& label : row["members"])
      EXPECT_TRUE(def->labels.contains(label.get<std::string>())) << def->name << ": " << label;
  }
}

// What ships under art/ is what the scenes show (a drawing may ship beside the PNG
// made from it) and the window's icon; test pictures live with the tests.
TEST_F(AssetList, EveryShippedPictureIsOneTheScenesShowOrTheIcon) {
  namespace fs = std::filesystem;
  std::set<std::string> shown{"app-icon"};
  // The capture leaves out folder and extension, so it compares with stem() below: art/door.svg
  // gives door, and a door.png beside it passes too.
  const std::regex named("art/([A-Za-z0-9_.-]+)\\.(svg|png)");
  for (const auto& e : fs::directory_iterator(std::string(AA_ASSET_DIR) + "/scenes")) {
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    // The regex iterator points into this text, so it needs a named string that outlives the loop;
    // a temporary from str() would be gone.
    const std::string scene = text.str();
    for (std::sregex_iterator m(scene.begin(), scene.end(), named), end; m != end; ++m)
      shown.insert((*m)[1]);
  }
  for (const auto& e : fs::directory_iterator(std::string(AA_ASSET_DIR) + "/art"))
    EXPECT_TRUE(shown.count(e.path().stem().string())) << e.path().filename() << " is shown nowhere";
}

}  // namespace
