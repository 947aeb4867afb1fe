// Store files are outside input: a damaged or hand-edited file must never crash the
// game, neither at launch nor when its player is loaded and played. A file that
// cannot be read is kept aside, said so in the trace, and the game goes on with the
// defaults; a readable file with odd values is never rewritten behind the player's
// back, and every odd value shows as its fallback.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <functional>
#include <sstream>

#include "shell/Types.h"
#include "store/Keys.h"
#include "tests/helpers/Soak.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using platform::StoreValue;
using testing_support::pressHandler;
using testing_support::Scenario;
using Entries = std::vector<std::pair<std::string, StoreValue>>;

// ---- files ----

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

Entries defaultNames() {
  Entries entries;
  for (int player = 1; player <= 3; ++player)
    for (int slot = 1; slot <= 10; ++slot)
      entries.emplace_back(game::nameKey(player, slot), game::defaultNameTiles()[slot - 1]);
  return entries;
}

Entries defaultPlayer1() {
  Entries entries;
  for (const auto& suffix : game::playerKeySuffixes())
    entries.emplace_back("Player1" + suffix, game::defaultOfSuffix(suffix));
  return entries;
}

Entries withValues(Entries entries, const Entries& changes) {
  for (const auto& [key, value] : changes) {
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
    if (it != entries.end())
      it->second = value;
    else
      entries.emplace_back(key, value);
  }
  return entries;
}

// Saves a store exactly as the game saves one, with the game not running.
void saveStore(const fs::path& folder, const std::string& name, const Entries& entries) {
  platform::Trace quiet;
  platform::StoreSystem stores(folder, quiet);
  auto store = stores.open(name);
  for (const auto& [key, value] : entries) store->set(key, value);
  ASSERT_TRUE(store->flush());
}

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

std::vector<std::string> tilesOf(const std::string& name) {
  std::vector<std::string> labels;
  for (char c : name) labels.push_back(c == '_' ? "LetterBLANK" : std::string("Letter") + c);
  labels.resize(10, "LetterBLANK");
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

struct Unreadable {
  const char* what;
  std::function<std::string(const std::string& saved)> bytes;  // from a well saved copy
  bool directory = false;
};
void PrintTo(const Unreadable& damage, std::ostream* out) {
  *out << damage.what;
}

std::string withFirstValue(const std::string& saved, const Json& value) {
  Json doc = Json::parse(saved);
  doc["values"].begin().value() = value;
  return doc.dump(1);
}

// The first value replaced by JSON text as written, which need not be valid.
std::string withFirstValueWritten(const std::string& saved, const std::string& written) {
  const std::string mark = "\"@first@\"";
  std::string text = withFirstValue(saved, "@first@");
  return text.replace(text.find(mark), mark.size(), written);
}

const Unreadable kUnreadable[] = {
    {"an empty file", [](const std::string&) { return std::string(); }},
    {"bytes that are no text",
     [](const std::string&) { return std::string("\x00\xff\xfe\x01garbage\x7f", 13); }},
    {"JSON cut off halfway",
     [](const std::string& saved) { return saved.substr(0, saved.size() / 2); }},
    {"JSON of another shape", [](const std::string&) { return std::string("[1, 2, 3]"); }},
    {"a value that is a fraction",
     [](const std::string& saved) { return withFirstValue(saved, 1.5); }},
    {"a value that is true", [](const std::string& saved) { return withFirstValue(saved, true); }},
    {"a value that is null",
     [](const std::string& saved) { return withFirstValue(saved, nullptr); }},
    {"a value that is a list",
     [](const std::string& saved) { return withFirstValue(saved, Json::array({1})); }},
    {"a number too large for 32 bits",
     [](const std::string& saved) { return withFirstValue(saved, 99999999999LL); }},
    {"a number too small for 32 bits",
     [](const std::string& saved) { return withFirstValue(saved, -99999999999LL); }},
    {"a number in exponent form",
     [](const std::string& saved) { return withFirstValue(saved, 1e30); }},
    {"a text with a byte that is not UTF-8",
     [](const std::string& saved) { return withFirstValueWritten(saved, "\"Letter\xff\""); }},
    {"a file over the size cap",
     [](const std::string& saved) {
       return saved + std::string(platform::StoreSystem::kFileCap + 1 - saved.size(), ' ');
     }},
    {"a directory", [](const std::string&) { return std::string(); }, true},
};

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
  saveStore(s.dataFolder(), kind.store, kind.defaults());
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
                                            ::testing::ValuesIn(kUnreadable)),
                         [](const auto& info) {
                           return testName(std::string(std::get<0>(info.param).store) + " " +
                                           std::get<1>(info.param).what);
                         });

// ---- readable files with values the game never writes ----

struct EditedNames {
  const char* what;
  Entries values;  // the whole name store
  std::vector<std::string> shown[3];
};
void PrintTo(const EditedNames& edit, std::ostream* out) {
  *out << edit.what;
}

Entries namesWith(const Entries& changes) {
  return withValues(defaultNames(), changes);
}

Entries onlyKeys(const Entries& entries, std::size_t count) {
  return Entries(entries.begin(), entries.begin() + count);
}

const EditedNames kEditedNames[] = {
    {"a slot holding a path",
     namesWith({{"Player1Letter3", "Letter../../x"}}),
     {tilesOf("PL_YER"), tilesOf("PLAYER"), tilesOf("PLAYER")}},
    {"a slot holding a number",
     namesWith({{"Player2Letter1", 5}, {"Player2Letter2", INT_MIN}}),
     {tilesOf("PLAYER"), tilesOf("__AYER"), tilesOf("PLAYER")}},
    {"labels the tiles do not have",
     namesWith(
         {{"Player3Letter1", "Lettera"}, {"Player3Letter2", "LetterAB"}, {"Player3Letter3", ""}}),
     {tilesOf("PLAYER"), tilesOf("PLAYER"), tilesOf("___YER")}},
    {"a space in the first slot and gaps",
     namesWith({{"Player1Letter1", "LetterSPACE"},
                {"Player1Letter3", "LetterBLANK"},
                {"Player1Letter9", "LetterZ"}}),
     {{"LetterSPACE", "LetterL", "LetterBLANK", "LetterY", "LetterE", "LetterR", "LetterBLANK",
       "LetterBLANK", "LetterZ", "LetterBLANK"},
      tilesOf("PLAYER"),
      tilesOf("PLAYER")}},
    {"missing keys", onlyKeys(defaultNames(), 3), {tilesOf("PLA"), tilesOf(""), tilesOf("")}},
    {"extra keys",
     namesWith({{"Player4Letter1", "LetterQ"}, {"Player1Letter11", "LetterQ"}, {"", "LetterQ"}}),
     {tilesOf("PLAYER"), tilesOf("PLAYER"), tilesOf("PLAYER")}},
};

class EditedNameStore : public ::testing::TestWithParam<EditedNames> {};

TEST_P(EditedNameStore, ShowsEachOddSlotEmptyAndIsNotRewritten) {
  const auto& edit = GetParam();
  Scenario s;
  saveStore(s.dataFolder(), "FileNames2", edit.values);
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

INSTANTIATE_TEST_SUITE_P(EveryEdit, EditedNameStore, ::testing::ValuesIn(kEditedNames),
                         nameOf<EditedNames>);

struct EditedPlayer {
  const char* what;
  Entries values;  // the whole store of player 1
  int watchShown, uniformShown;
};
void PrintTo(const EditedPlayer& edit, std::ostream* out) {
  *out << edit.what;
}

Entries playerWith(const Entries& changes) {
  return withValues(defaultPlayer1(), changes);
}

const EditedPlayer kEditedPlayers[] = {
    {"gear out of range", playerWith({{"Player1MyWatch", 99}, {"Player1MyUniform", -5}}), 1, 1},
    {"gear at the edges", playerWith({{"Player1MyWatch", 0}, {"Player1MyUniform", 16}}), 1, 1},
    {"gear at the ends of 32 bits",
     playerWith({{"Player1MyWatch", INT_MAX}, {"Player1MyUniform", INT_MIN}}), 1, 1},
    {"gear as text", playerWith({{"Player1MyWatch", "7"}, {"Player1MyUniform", "LetterA"}}), 1, 1},
    {"gear a player could wear", playerWith({{"Player1MyWatch", 7}, {"Player1MyUniform", 15}}), 7,
     15},
    {"records at the ends of 32 bits",
     playerWith({{"Player1Addition1", INT_MAX},
                 {"Player1Addition2", -5},
                 {"Player1AdditionEasy", INT_MAX},
                 {"Player1AdditionHard", INT_MIN}}),
     1, 1},
    {"records as text", playerWith({{"Player1Addition1", "many"}, {"Player1AdditionMedium", "12"}}),
     1, 1},
    {"only the watch", {{"Player1MyWatch", 3}}, 3, 1},
    {"another player's keys and extra ones",
     playerWith({{"Player2MyWatch", 9}, {"Player1Bogus", 4}, {"Player1Addition16", 1}}), 1, 1},
};

class EditedPlayerStore : public ::testing::TestWithParam<EditedPlayer> {};

TEST_P(EditedPlayerStore, FallsBackOnEveryScreenThatReadsItAndIsNotRewrittenUnasked) {
  const auto& edit = GetParam();
  Scenario s;
  saveStore(s.dataFolder(), "Player1Data6", edit.values);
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

INSTANTIATE_TEST_SUITE_P(EveryEdit, EditedPlayerStore, ::testing::ValuesIn(kEditedPlayers),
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
