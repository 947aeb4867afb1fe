// Store files are outside input: a damaged or hand-edited file must never crash the
// game, neither at launch nor when its player is loaded and played. A file that
// cannot be read is kept aside, said so in the trace, and the game goes on with the
// defaults; a readable file with odd values is never rewritten behind the player's
// back, and every odd value shows as its fallback.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "shell/Types.h"
#include "store/Keys.h"
#include "tests/helpers/DamagedStores.h"
#include "tests/helpers/Soak.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

// ---- files ----

fs::path fileOf(const fs::path& folder, const std::string& store) {
  return folder / (store + ".json");
}

// ---- what the game shows and says ----

std::vector<std::string> tilesUnder(Scenario& s, const std::string& holder) {
  std::vector<std::string> labels;
  auto clip = s.root().find(holder);
  for (int slot = 1; slot <= 10; ++slot) {
    auto tile = clip ? clip->child("Letter" + std::to_string(slot)) : nullptr;
    labels.push_back(tile ? tile->currentLabel() : "(no tile " + holder + ")");
  }
  return labels;
}

int frameOf(Scenario& s, const std::string& path) {
  auto clip = s.root().find(path);
  return clip ? clip->currentFrame() : -1;
}

// Trace lines that show a stored value used unchecked as a label or class name.
std::vector<std::string> misuseTraced(Scenario& s) {
  std::vector<std::string> lines;
  for (const auto& line : s.platform().trace.lines())
    if (line.rfind("Unknown", 0) == 0) lines.push_back(line);
  return lines;
}

void toDossier(Scenario& s, int player) {
  ASSERT_TRUE(pressHandler(s, "Player" + std::to_string(player) + "ButtonDown"));
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MyFile"; }, 10));
  s.advance(2);
}

// Plays the first addition mission to its win with the right answers, through
// every screen that reads the player's store on the way.
void winFirstAdditionMission(Scenario& s) {
  for (const char* handler :
       {"PrimaryMissionLaunch", "OperatorAddDown", "Level1Down", "MissionButtDown"})
    ASSERT_TRUE(pressHandler(s, handler, 10))
        << "no control armed with " << handler << " on " << s.location();
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "PlayingMission"; }, 20)) << s.location();
  for (int lock = 1; s.location() == "PlayingMission" && lock <= 30; ++lock) {
    // The doors take turns in front, side A first.
    const std::string& answer = lock % 2 ? s.root().MyProblemA : s.root().MyProblemB;
    for (char digit : answer) ASSERT_TRUE(pressHandler(s, std::string("Button") + digit + "Down"));
    ASSERT_TRUE(pressHandler(s, "ButtonEnterDown"));
    s.advance(2);
  }
  ASSERT_TRUE(s.advanceUntil([&] { return s.location() == "MissionSuccess"; }, 20)) << s.location();
  s.advance(5);
}

// ---- files the game cannot read ----

struct StoreKind {
  const char* store;
  Entries (*defaults)();
};
void PrintTo(const StoreKind& kind, std::ostream* out) {
  *out << kind.store;
}

const StoreKind kStores[] = {{"FileNames2", defaultNames}, {"Player1Data6", defaultPlayer1}};

class UnreadableStore : public ::testing::TestWithParam<std::tuple<StoreKind, Unreadable>> {};

TEST_P(UnreadableStore, IsKeptAsideSaidSoAndTheGameGoesOnWithDefaults) {
  auto [kind, damage] = GetParam();
  Scenario s;
  fs::path file = fileOf(s.dataFolder(), kind.store);
  ASSERT_TRUE(saveStore(s.dataFolder(), kind.store, kind.defaults()));
  std::string bad = damage.bytes(readBytes(file));
  fs::remove(file);
  if (damage.directory)
    fs::create_directories(file / "inside");
  else
    writeBytes(file, bad);

  s.toFileSelection();
  EXPECT_EQ(s.location(), "FileSelection");
  for (int player = 1; player <= 3; ++player)
    EXPECT_EQ(tilesUnder(s, "MainBackground.Player" + std::to_string(player) + "Button"),
              tilesOf("PLAYER"));
  toDossier(s, 1);
  EXPECT_EQ(tilesUnder(s, "DossierMyFile"), tilesOf("PLAYER"));
  EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentWatches"), 1);
  EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentUniform"), 1);

  std::string aside = std::string(kind.store) + ".json.damaged-1";
  EXPECT_TRUE(s.traced("Store " + std::string(kind.store) + " was damaged; kept as " + aside));
  if (damage.directory)
    EXPECT_TRUE(fs::is_directory(s.dataFolder() / aside / "inside"));
  else
    EXPECT_EQ(readBytes(s.dataFolder() / aside), bad);
  // A fresh store of defaults stands beside it.
  EXPECT_EQ(testing_support::storeFileProblem(s.dataFolder(), kind.store), "");
  EXPECT_EQ(testing_support::savedValues(s.dataFolder(), kind.store).size(),
            kind.defaults().size());
  EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
}

// A case's words as a test name: "gear out of range" runs as gear_out_of_range.
std::string testName(std::string words) {
  for (char& c : words)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return words;
}

template <typename Case>
std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
  return testName(info.param.what);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UnreadableStore,
                         ::testing::Combine(::testing::ValuesIn(kStores),
                                            ::testing::ValuesIn(unreadableStores())),
                         [](const auto& info) {
                           return testName(std::string(std::get<0>(info.param).store) + " " +
                                           std::get<1>(info.param).what);
                         });

// ---- readable files with values the game never writes ----

class EditedNameStore : public ::testing::TestWithParam<EditedNames> {};

TEST_P(EditedNameStore, ShowsEachOddSlotEmptyAndIsNotRewritten) {
  const auto& edit = GetParam();
  Scenario s;
  ASSERT_TRUE(saveStore(s.dataFolder(), "FileNames2", edit.values));
  std::string before = readBytes(fileOf(s.dataFolder(), "FileNames2"));

  s.toFileSelection();
  for (int player = 1; player <= 3; ++player)
    EXPECT_EQ(tilesUnder(s, "MainBackground.Player" + std::to_string(player) + "Button"),
              edit.shown[player - 1])
        << "player " << player;
  toDossier(s, 1);
  EXPECT_EQ(tilesUnder(s, "DossierMyFile"), edit.shown[0]);
  EXPECT_EQ(readBytes(fileOf(s.dataFolder(), "FileNames2")), before);
  EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, EditedNameStore, ::testing::ValuesIn(editedNameStores()),
                         nameOf<EditedNames>);

class EditedPlayerStore : public ::testing::TestWithParam<EditedPlayer> {};

TEST_P(EditedPlayerStore, FallsBackOnEveryScreenThatReadsItAndIsNotRewrittenUnasked) {
  const auto& edit = GetParam();
  Scenario s;
  ASSERT_TRUE(saveStore(s.dataFolder(), "Player1Data6", edit.values));
  std::string before = readBytes(fileOf(s.dataFolder(), "Player1Data6"));

  s.toFileSelection();
  toDossier(s, 1);
  EXPECT_FALSE(s.traced("Created Player 1 Data"));
  EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentWatches"), edit.watchShown);
  EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentUniform"), edit.uniformShown);
  // The records view reads every record of every operation.
  ASSERT_TRUE(pressHandler(s, "ShowMyRecords"));
  for (auto operation : game::kOperations)
    ASSERT_TRUE(pressHandler(s, "Records" + std::string(operation) + "Down")) << operation;
  ASSERT_TRUE(pressHandler(s, "ShowMyGear"));
  s.advance(1);
  EXPECT_EQ(readBytes(fileOf(s.dataFolder(), "Player1Data6")), before);

  // The map, the intro, mission play and the win screen read the store too; the
  // win counts on from what the store held, or from 0 where it held no number.
  winFirstAdditionMission(s);
  EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
  auto held = std::find_if(edit.values.begin(), edit.values.end(),
                           [](const auto& e) { return e.first == "Player1Addition1"; });
  const auto* count =
      held == edit.values.end() ? nullptr : std::get_if<std::int32_t>(&held->second);
  EXPECT_EQ(testing_support::savedValues(s.dataFolder(), "Player1Data6")["Player1Addition1"],
            game::wrapAdd(count ? *count : 0, 1));
}

INSTANTIATE_TEST_SUITE_P(EveryEdit, EditedPlayerStore, ::testing::ValuesIn(editedPlayerStores()),
                         nameOf<EditedPlayer>);

// ---- a data folder the game cannot write, a damaged file it cannot move ----

TEST(UnwritableStores, AFolderThatIsAFileLeavesTheGamePlayableOnDefaults) {
  Scenario scratch;
  fs::path notAFolder = scratch.dataFolder() / "data";
  writeBytes(notAFolder, "a file where the data folder should be");
  Scenario s(notAFolder, 1);
  s.toFileSelection();
  EXPECT_TRUE(s.traced("Store FileNames2 could not be saved: Not a directory"));
  for (int player = 1; player <= 3; ++player)
    EXPECT_EQ(tilesUnder(s, "MainBackground.Player" + std::to_string(player) + "Button"),
              tilesOf("PLAYER"));
  toDossier(s, 2);
  EXPECT_EQ(s.location(), "MyFile");
  EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentWatches"), 1);
  EXPECT_EQ(readBytes(notAFolder), "a file where the data folder should be");
  EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
}

TEST(UnwritableStores, NoDataFolderLeavesTheGamePlayableOnDefaultsAndWritesNothing) {
  Scenario scratch;
  const fs::path workingFolder = fs::current_path();
  ASSERT_EQ(::chdir(scratch.dataFolder().c_str()), 0);
  {
    Scenario s(fs::path(), 1);
    s.toFileSelection();
    EXPECT_TRUE(s.traced("Store FileNames2 could not be saved: no data folder"));
    EXPECT_EQ(tilesUnder(s, "MainBackground.Player1Button"), tilesOf("PLAYER"));
    toDossier(s, 3);
    EXPECT_EQ(s.location(), "MyFile");
    EXPECT_TRUE(s.traced("Store Player3Data6 could not be saved: no data folder"));
    EXPECT_EQ(frameOf(s, "DossierRightColumn.DossierAgentWatches"), 1);
    EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
  }
  EXPECT_TRUE(fs::is_empty(scratch.dataFolder())) << "nothing in the working folder";
  ASSERT_EQ(::chdir(workingFolder.c_str()), 0);
}

TEST(UnwritableStores, ADamagedFileWithNoRoomBesideItIsNeverWrittenOver) {
  Scenario s;
  fs::path file = fileOf(s.dataFolder(), "FileNames2");
  writeBytes(file, "{ damaged");
  // Every name the file could be kept aside under is taken.
  for (int n = 1; n < 1000; ++n)
    writeBytes(s.dataFolder() / ("FileNames2.json.damaged-" + std::to_string(n)), "");

  s.toFileSelection();
  EXPECT_TRUE(s.traced("Store FileNames2 is damaged and could not be moved aside"));
  EXPECT_EQ(tilesUnder(s, "MainBackground.Player1Button"), tilesOf("PLAYER"));
  // Spelling a name saves at every letter: each save is refused, the file stays.
  ASSERT_TRUE(pressHandler(s, "EditName1"));
  ASSERT_TRUE(pressHandler(s, "KeyCLEARPress"));
  ASSERT_TRUE(pressHandler(s, "KeyQPress"));
  EXPECT_TRUE(s.traced("Store FileNames2 not saved: its damaged file is still in place"));
  EXPECT_EQ(readBytes(file), "{ damaged");
  EXPECT_EQ(misuseTraced(s), std::vector<std::string>{});
}

}  // namespace
