// The persistent store: round trips, handles, clearing, refused names, damaged
// files kept aside, failed saves, and whole files after a writer is killed mid-save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Store.h"
#include "platform/Trace.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using Entries = std::vector<std::pair<std::string, StoreValue>>;

// Texts stand in quotes and numbers do not, so 12 and "12" differ when two stores are compared.
// Entries keep their order, nothing is escaped, and each is followed by a blank: A=1 B="x" and one
// blank more.
std::string describe(const Entries& entries) {
  std::ostringstream out;
  for (const auto& [key, value] : entries) {
    out << key << '=';
    if (auto* text = std::get_if<std::string>(&value))
      out << '"' << *text << "\" ";
    else
      out << std::get<std::int32_t>(value) << ' ';
  }
  return out.str();
}

fs::path freshFolder() {
  std::random_device rd;
  for (;;) {
    fs::path p = fs::temp_directory_path() /
                 ("aa-store-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::error_code ec;
    // create_directory gives false, without an error, for a folder that already exists. The loop
    // then draws another name, so a caller gets a folder made by this very call and shares it with
    // no other test.
    if (fs::create_directory(p, ec)) return p;
  }
}

// Read as binary, so that damaged bytes compare exactly. A file that cannot be opened reads as an
// empty text, just like an empty file, which is why tests about a missing file ask fs::exists.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
  // The stream is a temporary that is closed at the end of this statement, so the bytes are in the
  // file before the caller goes on to open it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The same document, made `bytes` long with trailing blanks.
std::string paddedTo(std::string text, std::size_t bytes) {
  // Blanks after a JSON document do not change what it says, so only the size differs. A text
  // longer than `bytes` would be cut; those given here are far shorter.
  text.resize(bytes, ' ');
  return text;
}

// A temporary home with a data folder inside it, and a store system on that folder.
struct Shelf {
  // The order of these members matters: folder is built from home, and the store system is handed
  // the folder and the trace. Tests put files that must stay untouched in home, outside the data
  // folder.
  fs::path home = freshFolder();
  fs::path folder = home / "data";
  Trace trace;
  std::unique_ptr<StoreSystem> stores;

  // `storeFolder` (below the home) is left for the test to make, or not.
  explicit Shelf(std::optional<fs::path> storeFolder = {}) {
    // With a path given, nothing is created: a test can then put a plain file where a parent
    // folder would have to be.
    if (storeFolder)
      folder = home / *storeFolder;
    else
      fs::create_directory(folder);
    reopenSystem();
  }
  ~Shelf() {
    std::error_code ec;
    // A test may have ended while the folder was not writable, and then its files could not be
    // deleted. The error code keeps both calls from throwing out of the destructor when the folder
    // is gone or was replaced.
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::remove_all(home, ec);
  }
  // A new run of the game on the same folder.
  void reopenSystem() { stores = std::make_unique<StoreSystem>(folder, trace); }
  fs::path file(const std::string& name) const { return stores->fileOf(name); }
  bool tracedStartingWith(const std::string& prefix) const {
    // rfind from position 0 can match at the start of the line and nowhere else. Used for messages
    // that end in a reason from the system, which differs from case to case.
    for (const auto& line : trace.lines())
      if (line.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

struct StoreTest : ::testing::Test, Shelf {};

TEST_F(StoreTest, ASavedStoreComesBackWithItsTextsNumbersAndOrder) {
  auto store = stores->open("RoundTrip");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  store->set("Name", std::string("LetterA"));
  store->set("Count", 0);
  store->set("Lowest", INT32_MIN);
  store->set("Highest", INT32_MAX);
  // Quotes, a line break, a backslash and a two-byte UTF-8 letter: the first three have to be
  // escaped in JSON and must come back as the same bytes.
  store->set("Awkward", std::string("say \"hi\"\n\\ \xC3\xA9"));
  store->set("Empty", std::string());
  store->set("Count", 7);  // a key set again keeps its place
  const Entries expected = store->entries();
  ASSERT_TRUE(store->flush());
  EXPECT_TRUE(fs::exists(file("RoundTrip")));
  EXPECT_EQ(file("RoundTrip").parent_path(), folder);

  // With the handle let go of and a new system built, the values below can come from the file
  // alone and not from memory.
  store.reset();
  reopenSystem();
  auto again = stores->open("RoundTrip");
  EXPECT_EQ(describe(again->entries()), describe(expected));
  EXPECT_EQ(again->getInt("Count"), 7);
  EXPECT_EQ(again->getText("Name"), "LetterA");
  // Neither opening a name that had no file yet nor reading the saved one back counts as trouble
  // worth a trace line.
  EXPECT_TRUE(trace.lines().empty());
}

TEST_F(StoreTest, AValueIsOnlyGivenAsTheKindItHolds) {
  auto store = stores->open("Kinds");
  store->set("Text", std::string("12"));
  store->set("Number", 12);
  // The rule runs one way: the text "12" is not given as a number, but two lines down the number
  // 12 is given as the text "12".
  EXPECT_EQ(store->getInt("Text"), std::nullopt);
  EXPECT_EQ(store->getInt("Number"), 12);
  EXPECT_EQ(store->getText("Number"), "12");
  EXPECT_EQ(store->get("Missing"), std::nullopt);
  EXPECT_EQ(store->getInt("Missing"), std::nullopt);
  EXPECT_EQ(store->getText("Missing"), std::nullopt);
}

TEST_F(StoreTest, TwoHandlesOnOneNameSeeOneStore) {
  auto first = stores->open("Shared");
  auto second = stores->open("Shared");
  first->set("Seen", 1);
  EXPECT_EQ(second->getInt("Seen"), 1);
  // Stores are counted, not handles: two handles on one name make one.
  EXPECT_EQ(stores->openCount(), 1u);
  EXPECT_NE(stores->open("Other"), first);
}

TEST_F(StoreTest, ClearRemovesEveryKeyAndTheSavedCopy) {
  auto store = stores->open("Player2Data6");
  store->set("Player2MyWatch", 3);
  ASSERT_TRUE(store->flush());
  ASSERT_TRUE(fs::exists(file("Player2Data6")));
  // Clearing takes the file away by itself; no flush comes between this call and the check that
  // the file is gone.
  EXPECT_TRUE(store->clear());
  EXPECT_EQ(store->size(), 0u);
  EXPECT_FALSE(fs::exists(file("Player2Data6")));

  store.reset();
  reopenSystem();
  EXPECT_EQ(stores->open("Player2Data6")->size(), 0u);
  // A store that never had a file has nothing to delete, and that counts as success.
  EXPECT_TRUE(stores->open("NeverSaved")->clear());
  EXPECT_TRUE(trace.lines().empty());
}

TEST_F(StoreTest, NamesOutsidePlainLettersAndDigitsAreRefused) {
  // The name with a zero byte is built with its length, 5; without it the text would stop at
  // "Nul", which is a good name. The last one is 65 letters long, one more than the longest name
  // accepted below.
  const std::string refused[] = {"",
                                 "../Escape",
                                 "a/b",
                                 "/tmp/x",
                                 "Dot.ted",
                                 "With space",
                                 ".",
                                 "..",
                                 "Tab\t",
                                 "Caf\xC3\xA9",
                                 std::string("Nul\0x", 5),
                                 "Under_score",
                                 "Dash-ed",
                                 "~home",
                                 std::string(65, 'a')};
  for (const auto& name : refused) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the message looked for below must come from this one and not from
    // a name before it.
    trace.clear();
    EXPECT_EQ(stores->open(name), nullptr);
    EXPECT_TRUE(trace.contains("Store refused: bad name"));
  }
  EXPECT_TRUE(fs::is_empty(folder));
  // "../Escape" joined to the data folder would land here, in the home above it, where the check
  // on the folder itself would not see it.
  EXPECT_FALSE(fs::exists(home / "Escape.json"));
  for (const auto& name :
       std::vector<std::string>{"FileNames2", "Player3Data6", std::string(64, 'Z')}) {
    auto store = stores->open(name);
    ASSERT_TRUE(store) << name;
    store->set("Key", 1);
    EXPECT_TRUE(store->flush()) << name;
  }
}

TEST(StoreCases, ADamagedFileIsKeptAsideNeverOverwrittenAndTheStoreOpensEmpty) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // One bad value condemns the whole file; no part of it is taken over. The number cases guard
  // against silent wrapping: cut to 32 bits, 2147483648 would turn into -2147483648 and
  // 18446744073709551615 into -1. The noise is given its length because it begins with a zero
  // byte.
  const Case cases[] = {
      {"not JSON at all", "{{{ nope"},
      {"cut short", R"({"format": 1, "values": {"Player1MyWatch": 1, "Player1My)"},
      {"empty", ""},
      {"binary noise", std::string("\0\xff\x01\x80", 4)},
      {"another format", R"({"format": 2, "values": {}})"},
      {"no format", R"({"values": {"A": 1}})"},
      {"values not an object", R"({"format": 1, "values": [1, 2]})"},
      {"not an object", "[1, 2, 3]"},
      {"a fraction", R"({"format": 1, "values": {"A": 1.5}})"},
      {"a truth value", R"({"format": 1, "values": {"A": true}})"},
      {"a null", R"({"format": 1, "values": {"A": null}})"},
      {"a list", R"({"format": 1, "values": {"A": [1]}})"},
      {"an object", R"({"format": 1, "values": {"A": {"B": 1}}})"},
      {"just above 32 bits", R"({"format": 1, "values": {"A": 2147483648}})"},
      {"just below 32 bits", R"({"format": 1, "values": {"A": -2147483649}})"},
      {"the largest unsigned 64-bit number",
       R"({"format": 1, "values": {"A": 18446744073709551615}})"},
      {"a text that is not UTF-8", "{\"format\": 1, \"values\": {\"A\": \"Letter\xff\"}}"},
      {"a store one byte over the size cap",
       paddedTo(R"({"format": 1, "values": {"A": 1}})", StoreSystem::kFileCap + 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shelf shelf;
    const fs::path file = shelf.file("FileNames2");
    // Kept copies are numbered from 1, and a number already in use is passed over, so an earlier
    // copy is not replaced.
    const fs::path aside1 = file.string() + ".damaged-1";
    const fs::path aside2 = file.string() + ".damaged-2";
    writeFile(file, c.bytes);

    auto store = shelf.stores->open("FileNames2");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(
        shelf.trace.contains("Store FileNames2 was damaged; kept as FileNames2.json.damaged-1"));
    EXPECT_EQ(readFile(aside1), c.bytes);
    // The file was moved, not copied. Its usual name is free again, and the save below can take
    // it.
    EXPECT_FALSE(fs::exists(file));

    // The game fills the empty store and saves it beside the kept copy.
    store->set("Player1Letter1", std::string("LetterP"));
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(readFile(aside1), c.bytes);

    // Damaged again: the first kept copy stays, the second goes next to it.
    store.reset();
    // The added mark leaves every case as damaged as before but makes the bytes differ, so the
    // checks below can tell the second copy from the first.
    writeFile(file, c.bytes + "!");
    shelf.reopenSystem();
    EXPECT_EQ(shelf.stores->open("FileNames2")->size(), 0u);
    EXPECT_EQ(readFile(aside1), c.bytes);
    EXPECT_EQ(readFile(aside2), c.bytes + "!");
  }
}

TEST(StoreCases, HandWrittenFilesInTheFormatAreReadAsWritten) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;  // as describe() gives the entries
  };
  const Case cases[] = {
      {"no blanks at all", R"({"format":1,"values":{"A":1,"B":"x"}})", R"(A=1 B="x" )"},
      {"values before the format", R"({"values": {"B": 2, "A": 1}, "format": 1})", "B=2 A=1 "},
      {"other members, nested, are passed over",
       R"({"note": {"values": {"Z": 9}, "list": [1, [2, {}]]}, "format": 1, "values": {"A": 1}})",
       "A=1 "},
      {"a key given twice keeps its first place and last value",
       R"({"format": 1, "values": {"A": 1, "B": 2, "A": 3}})", "A=3 B=2 "},
      {"the last values object counts", R"({"format": 1, "values": {"A": 1}, "values": {"B": 2}})",
       "B=2 "},
      {"escapes in keys and texts", R"({"format": 1, "values": {"K\u00e9y": "a\"b\\c\n"}})",
       "K\xC3\xA9y=\"a\"b\\c\n\" "},
      {"the ends of 32 bits", R"({"format": 1, "values": {"L": -2147483648, "H": 2147483647}})",
       "L=-2147483648 H=2147483647 "},
      {"no values at all", R"({"format": 1, "values": {}})", ""},
      {"exactly the size cap",
       paddedTo(R"({"format": 1, "values": {"A": 1}})", StoreSystem::kFileCap), "A=1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    writeFile(shelf.file("Edited"), c.bytes);
    auto store = shelf.stores->open("Edited");
    ASSERT_TRUE(store);
    EXPECT_EQ(describe(store->entries()), c.expected);
    // An unusual but valid file is no damage: nothing may be traced, or the player's edit would
    // have been moved aside.
    EXPECT_TRUE(shelf.trace.lines().empty());
    EXPECT_EQ(readFile(shelf.file("Edited")), c.bytes) << "read, never rewritten";
  }
}

TEST(StoreCases, AStoreFileThatIsNoPlainFileIsKeptAsideUnread) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> plant;
  };
  const Case cases[] = {
      // Read to its end, this would take all the memory there is.
      {"a link to an endless device",
       [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
      // Opened for reading the usual way, this would wait forever for a writer.
      {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    c.plant(shelf.file("FileNames2"));
    auto store = shelf.stores->open("FileNames2");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->size(), 0u);
    EXPECT_TRUE(
        shelf.trace.contains("Store FileNames2 was damaged; kept as FileNames2.json.damaged-1"));
    // symlink_status looks at the link itself. The plain status would follow it to the device and
    // say nothing about whether the link was what got moved.
    EXPECT_TRUE(fs::exists(fs::symlink_status(shelf.file("FileNames2").string() + ".damaged-1")));
    store->set("Player1Letter1", std::string("LetterP"));
    EXPECT_TRUE(store->flush());
    // The save has to create a plain file of its own at the usual name, and not write through a
    // link or into a pipe that stood there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shelf.file("FileNames2"))));
  }
}

TEST_F(StoreTest, ANamedPipeInThePlaceOfTheFileIsNotEvenOpened) {
  // Opening a pipe is seen by its other end: a writer waiting for a reader goes on.
  ASSERT_EQ(::mkfifo(file("FileNames2").c_str(), 0600), 0);
  pid_t writer = ::fork();
  // Opening a pipe for writing blocks until some process opens it for reading, so the child exits
  // with 0 just when the store did that. _exit leaves at once, without running the test program's
  // own exit work in the child.
  if (writer == 0) ::_exit(::open(file("FileNames2").c_str(), O_WRONLY) >= 0 ? 0 : 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the writer waits in open
  EXPECT_EQ(stores->open("FileNames2")->size(), 0u);
  // Had the pipe been opened, the child would need a moment to wake and exit; asking at once could
  // take it for still waiting.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int status = 0;
  // A result of 0 means the child is still blocked, which is the outcome wanted. It is then killed
  // and collected, so that no process is left over, and its status tells of a signal instead of an
  // exit.
  if (::waitpid(writer, &status, WNOHANG) == 0) {
    ::kill(writer, SIGKILL);
    ::waitpid(writer, &status, 0);
  }
  EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the pipe was opened for reading";
}

TEST_F(StoreTest, AStoreTooLargeToBeReadBackIsNotSavedAndItsFileIsKept) {
  auto store = stores->open("Large");
  store->set("Small", 1);
  ASSERT_TRUE(store->flush());
  const std::string before = readFile(file("Large"));
  // Only a hand-made file could bring a store near the cap: grow this one past it.
  for (int i = 0; i < 20000; ++i) store->set("Key" + std::to_string(i), std::string(64, 'x'));
  // 20000 texts of 64 characters make 1280000 bytes even before their keys, over the cap of
  // 1048576. Saved, the file would be taken for damaged at the next opening, so the save has to be
  // refused.
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(tracedStartingWith("Store Large could not be saved: larger than 1048576 bytes"));
  EXPECT_EQ(readFile(file("Large")), before);
  EXPECT_EQ(store->getInt("Small"), 1);
}

TEST_F(StoreTest, AFolderInThePlaceOfTheFileIsKeptAsideToo) {
  fs::create_directory(file("Player1Data6"));
  writeFile(file("Player1Data6") / "inside", "kept");
  auto store = stores->open("Player1Data6");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  // The folder is moved whole, with what it holds, under the same kind of name as a damaged file.
  EXPECT_EQ(readFile(file("Player1Data6").string() + ".damaged-1/inside"), "kept");
  store->set("Player1MyWatch", 1);
  EXPECT_TRUE(store->flush());
}

TEST_F(StoreTest, ADamagedFileThatCannotBeMovedAsideIsNeverWritten) {
  // Takes every name from 1 to 999 for kept copies, so that the store finds none free and has to
  // leave the damaged file where it is.
  for (int n = 1; n < 1000; ++n)
    writeFile(file("Stuck").string() + ".damaged-" + std::to_string(n), "");
  writeFile(file("Stuck"), "garbage");
  auto store = stores->open("Stuck");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  EXPECT_TRUE(trace.contains("Store Stuck is damaged and could not be moved aside"));
  store->set("Key", 1);
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(trace.contains("Store Stuck not saved: its damaged file is still in place"));
  // Clearing would delete the file, and here that is the one copy of the damaged data, so it is
  // refused just as the save is.
  EXPECT_FALSE(store->clear());
  EXPECT_EQ(readFile(file("Stuck")), "garbage");
}

// Saves a first state, blocks the folder, checks that the next save fails with a
// trace line and leaves the first file as it was, then unblocks and saves again.
void expectFailedSaveKeepsTheOldFile(Shelf& shelf, const std::function<void()>& block,
                                     const std::function<void()>& unblock) {
  auto store = shelf.stores->open("Kept");
  store->set("Value", 1);
  // A failed ASSERT returns from this helper alone; the calling test goes on after the call.
  ASSERT_TRUE(store->flush());
  const std::string before = readFile(shelf.file("Kept"));

  block();
  store->set("Value", 2);
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(shelf.tracedStartingWith("Store Kept could not be saved: "));
  EXPECT_EQ(readFile(shelf.file("Kept")), before);
  EXPECT_EQ(store->getInt("Value"), 2) << "the game goes on with what it set";

  unblock();
  // The value is not set again after the failure: a failed save must leave it waiting, so that
  // this flush still writes 2.
  EXPECT_TRUE(store->flush());
  shelf.reopenSystem();
  store.reset();
  EXPECT_EQ(shelf.stores->open("Kept")->getInt("Value"), 2);
}

// What unlink cannot take away from the temporary name must not stop the store
// from ever being saved again: the save takes a name of its own beside it.
TEST(StoreCases, AFolderPlantedAtTheTemporaryNameDoesNotStopSaving) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& tmp, const fs::path& outside)> plant;
  };
  // The three kinds differ in what could clear them away: an empty folder can be removed, one with
  // a file in it cannot without losing the file. The links stand at names easily guessed from the
  // temporary one, so a save that took such a name and followed the link would write to
  // outside.txt.
  const Case cases[] = {
      {"an empty folder", [](const fs::path& tmp, const fs::path&) { fs::create_directory(tmp); }},
      {"a folder holding a file",
       [](const fs::path& tmp, const fs::path&) {
         fs::create_directory(tmp);
         writeFile(tmp / "inside", "kept");
       }},
      {"a folder, and links beside it to outside",
       [](const fs::path& tmp, const fs::path& outside) {
         fs::create_directory(tmp);
         for (const char* tail : {"-", "-XXXXXX", "-000000"})
           fs::create_symlink(outside, tmp.string() + tail);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    const fs::path tmp = shelf.file("Kept").string() + ".tmp";
    const fs::path outside = shelf.home / "outside.txt";
    writeFile(outside, "not the game's to write");
    auto store = shelf.stores->open("Kept");
    store->set("Value", 1);
    ASSERT_TRUE(store->flush());
    c.plant(tmp, outside);
    // Noted after the first save and the planting, so the list already holds Kept.json, and later
    // saves may neither add a name nor take one away.
    std::set<fs::path> planted;
    for (const auto& entry : fs::directory_iterator(shelf.folder)) planted.insert(entry.path());

    // Saved twice, because the second save starts from whatever the first one left in the folder.
    for (int value = 2; value <= 3; ++value) {
      store->set("Value", value);
      EXPECT_TRUE(store->flush()) << value;
    }
    EXPECT_EQ(readFile(outside), "not the game's to write");
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(tmp)));
    std::set<fs::path> after;
    for (const auto& entry : fs::directory_iterator(shelf.folder)) after.insert(entry.path());
    EXPECT_EQ(after, planted) << "a save leaves nothing of its own behind";
    store.reset();
    shelf.reopenSystem();
    EXPECT_EQ(shelf.stores->open("Kept")->getInt("Value"), 3);
  }
}

// Each failed save is told, with why, to whoever listens (the game tells the player).
TEST(StoreCases, AFailedSaveIsReportedWithWhyItFailed) {
  struct Case {
    const char* what;
    // The store is passed by reference because the case without a data folder builds a new system
    // and has to hand back a store opened from it.
    std::function<void(Shelf&, StorePtr&)> arrange;
    SaveFailure expected;
  };
  const Case cases[] = {
      {"no data folder",
       [](Shelf& s, StorePtr& store) {
         s.stores = std::make_unique<StoreSystem>(fs::path(), s.trace);
         store = s.stores->open("Kept");
       },
       SaveFailure::NoFolder},
      {"writing refused",
       [](Shelf& s, StorePtr&) {
         s.stores->guardWrites([] { return std::optional<std::string>("another copy holds it"); });
       },
       SaveFailure::NotLocked},
      {"a store too large",
       [](Shelf&, StorePtr& store) { store->set("Big", std::string(StoreSystem::kFileCap, 'x')); },
       SaveFailure::TooLarge},
      {"the folder under a plain file",
       [](Shelf& s, StorePtr&) {
         // The folder is there when the store is opened and is swapped for a plain file
         // afterwards, so the failure comes from the save itself.
         fs::remove_all(s.folder);
         writeFile(s.folder, "a file");
       },
       SaveFailure::DiskError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    auto store = shelf.stores->open("Kept");
    // This must come before the listener is set: the first case replaces the whole system, and a
    // listener given to the old one would go with it.
    c.arrange(shelf, store);
    std::vector<SaveFailure> told;
    shelf.stores->onSaveFailure([&](SaveFailure why) { told.push_back(why); });
    store->set("Value", 1);
    EXPECT_FALSE(store->flush());
    // Exactly one report for one failed save, and with the right reason; a second report would
    // make the list longer and fail here too.
    EXPECT_EQ(told, std::vector<SaveFailure>{c.expected});
    EXPECT_TRUE(shelf.tracedStartingWith("Store Kept could not be saved: "));
  }
  // The counterpart: a save that works must not call the listener.
  Shelf working;
  int told = 0;
  working.stores->onSaveFailure([&](SaveFailure) { ++told; });
  working.stores->open("Kept")->set("Value", 1);
  EXPECT_TRUE(working.stores->open("Kept")->flush());
  EXPECT_EQ(told, 0);
}

TEST_F(StoreTest, ASaveIntoAFolderThatIsNotWritableKeepsTheOldFile) {
  // For root the permission bits below do not count, so the save would succeed and the test would
  // fail without anything being wrong.
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not stop root";
  // Reading and entering the folder stay allowed, so the old file can still be compared; what is
  // blocked is making, renaming or deleting a name in it.
  expectFailedSaveKeepsTheOldFile(
      *this, [&] { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec); },
      [&] { fs::permissions(folder, fs::perms::owner_all); });
}

TEST(StoreCases, ASaveNeverWritesThroughALinkPlantedInTheDataFolder) {
  struct Case {
    const char* what;
    const char* linkName;  // planted in the data folder, pointing outside it
    bool targetExists;
  };
  // The second link points to nothing: a plain open that creates files would follow it and make
  // outside.txt. The third stands where the store is read, so it is met at opening already and not
  // first at the save.
  const Case cases[] = {
      {"the temporary name, to a file", "Kept.json.tmp", true},
      {"the temporary name, to nothing yet", "Kept.json.tmp", false},
      {"the store's own name", "Kept.json", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf shelf;
    const fs::path outside = shelf.home / "outside.txt";
    if (c.targetExists) writeFile(outside, "not the game's to write");
    fs::create_symlink(outside, shelf.folder / c.linkName);
    shelf.reopenSystem();

    auto store = shelf.stores->open("Kept");
    ASSERT_TRUE(store);
    store->set("Value", 5);
    EXPECT_TRUE(store->flush());
    if (c.targetExists)
      EXPECT_EQ(readFile(outside), "not the game's to write");
    else
      EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shelf.file("Kept"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(shelf.folder / "Kept.json.tmp")));
    store.reset();
    shelf.reopenSystem();
    EXPECT_EQ(shelf.stores->open("Kept")->getInt("Value"), 5);
  }
}

TEST(StoreCases, AStoreFolderUnderAPlainFileFailsEverySaveAndTheGameGoesOn) {
  Shelf shelf(fs::path("plain") / "data");
  writeFile(shelf.home / "plain", "a file, not a folder");
  // The shelf built its first system before the plain file was there; a new one is needed to start
  // with the file already in the way.
  shelf.reopenSystem();
  auto store = shelf.stores->open("FileNames2");
  ASSERT_TRUE(store);
  store->set("Player1Letter1", std::string("LetterP"));
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(shelf.tracedStartingWith("Store FileNames2 could not be saved: "));
  EXPECT_EQ(store->getText("Player1Letter1"), "LetterP");
  EXPECT_EQ(readFile(shelf.home / "plain"), "a file, not a folder");
}

TEST(StoreCases, TheDataFolderIsTheGamesOwnFolderInTheUsersDataHome) {
  struct Case {
    const char* xdgDataHome;  // nullptr: not set
    fs::path expected;
  };
  // An empty or a relative XDG_DATA_HOME counts as not set, so the last three cases give the same
  // folder under HOME.
  const Case cases[] = {
      {"/srv/data", "/srv/data/agent-arithmetic"},
      {nullptr, "/home/agent/.local/share/agent-arithmetic"},
      {"", "/home/agent/.local/share/agent-arithmetic"},
      {"relative/data", "/home/agent/.local/share/agent-arithmetic"},
  };
  // Copies the value, since the pointer from getenv may no longer hold after a later setenv. A
  // variable that is not set stays apart from an empty one, so that restore can unset it again.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& value) {
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
  };
  // Taken before the first change below. The environment belongs to the whole process, and later
  // tests would otherwise run with the invented home.
  const auto oldXdg = saved("XDG_DATA_HOME"), oldHome = saved("HOME");
  ::setenv("HOME", "/home/agent", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "unset");
    c.xdgDataHome ? ::setenv("XDG_DATA_HOME", c.xdgDataHome, 1) : ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(StoreSystem::defaultFolder(), c.expected);
  }

  // With no home in the environment and the working folder gone, the password
  // database still knows the user's home.
  const fs::path workingFolder = fs::current_path();
  const fs::path gone = freshFolder();
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  // The process now stands in a folder that no longer exists, where asking for the current path
  // fails. Finding the data folder must not depend on it, hence the check that nothing is thrown.
  fs::remove(gone);
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  std::optional<fs::path> found;
  EXPECT_NO_THROW(found = StoreSystem::defaultFolder());
  const passwd* user = ::getpwuid(::getuid());
  // An account may have no entry in the password database, or no absolute home in it; then only
  // the absence of an exception is checked.
  if (user && fs::path(user->pw_dir).is_absolute()) {
    EXPECT_EQ(found, fs::path(user->pw_dir) / ".local/share/agent-arithmetic");
  }
  EXPECT_EQ(::chdir(workingFolder.c_str()), 0);
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

TEST(StoreCases, TheDataFolderFollowsTheDataHomeThenTheHomeThenThePasswordDatabase) {
  struct Case {
    const char* what;
    const char *xdgDataHome, *home, *passwordHome;  // nullptr: not set, no entry
    std::optional<fs::path> expected;
  };
  const fs::path share = ".local/share/agent-arithmetic";
  // folderFrom is given the three values directly, so these cases need not touch the environment.
  // A relative path is passed over at every stage, the database included: with "data", "home" and
  // "db" there is no folder at all, instead of one that depends on where the game was started.
  const Case cases[] = {
      {"the data home", "/srv/data", "/home/env", "/home/db", "/srv/data/agent-arithmetic"},
      {"the home", nullptr, "/home/env", "/home/db", "/home/env" / share},
      {"the home, the data home relative", "data", "/home/env", "/home/db", "/home/env" / share},
      {"the database, no home", nullptr, nullptr, "/home/db", "/home/db" / share},
      {"the database, an empty home", "", "", "/home/db", "/home/db" / share},
      {"the database, a relative home", nullptr, "home", "/home/db", "/home/db" / share},
      {"none at all", nullptr, nullptr, nullptr, std::nullopt},
      {"never the working folder", "data", "home", "db", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StoreSystem::folderFrom(c.xdgDataHome, c.home, c.passwordHome), c.expected);
  }
}

TEST(StoreCases, WithNoDataFolderEveryStoreOpensEmptyAndEverySaveSaysItFailed) {
  // Nothing may land in the working folder either.
  const fs::path workingFolder = fs::current_path();
  const fs::path here = freshFolder();
  ASSERT_EQ(::chdir(here.c_str()), 0);
  // A decoy: with an empty folder path, the bare file name would mean this file in the working
  // folder. The store opening empty shows that it was not read, and the checks at the end that it
  // was neither changed nor joined by another.
  writeFile(here / "FileNames2.json", R"({"format": 1, "values": {"Player1Letter1": "LetterZ"}})");
  Trace trace;
  StoreSystem stores(fs::path(), trace);
  auto store = stores.open("FileNames2");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 0u);
  store->set("Player1Letter1", std::string("LetterP"));
  EXPECT_FALSE(store->flush());
  EXPECT_TRUE(trace.contains("Store FileNames2 could not be saved: no data folder"));
  EXPECT_EQ(store->getText("Player1Letter1"), "LetterP") << "the game goes on with what it set";
  // With no folder there is no saved copy to remove, so clearing succeeds although saving fails.
  EXPECT_TRUE(store->clear());
  EXPECT_EQ(readFile(here / "FileNames2.json"),
            R"({"format": 1, "values": {"Player1Letter1": "LetterZ"}})");
  EXPECT_EQ(std::distance(fs::directory_iterator(here), fs::directory_iterator()), 1);
  EXPECT_EQ(::chdir(workingFolder.c_str()), 0);
  fs::remove_all(here);
}

// ---- crash safety ----

// The states the writer child saves; see tests/helpers/store_writer_main.cpp.
Entries burstState(int step) {
  Entries entries{{"Step", step}};
  for (int i = 0; i < 200; ++i) {
    std::string key = "Key" + std::to_string(i);
    // Each value depends on the step, so a mix of two saves shows. At step 3, Key0 is (3 + 0) % 9
    // * 20 = 60 times the letter d and Key1 is 3 * 1000 + 1 = 3001. The changing text lengths also
    // vary the size of the file.
    if (i % 2 == 0)
      entries.emplace_back(key, std::string(static_cast<std::size_t>((step + i) % 9) * 20,
                                            static_cast<char>('a' + step % 26)));
    else
      entries.emplace_back(key, step * 1000 + i);
  }
  return entries;
}

// The default of -1 means that no child was started. Otherwise whoever holds this has to close
// `ready` and wait for `pid`, as each round of the test does.
struct Writer {
  pid_t pid = -1;
  int ready = -1;  // read end of the child's standard output
};

Writer startWriter(const fs::path& folder) {
  static const std::string program = AA_BINARY_DIR "/store_writer_main";
  int fds[2];
  if (::pipe(fds) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execl(program.c_str(), program.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The child now holds the one write end left, so if it ends without a word the pipe reports its
  // end at once and the caller need not sit out the whole wait. That includes a failed exec, after
  // which the child exits with 127.
  return {pid, fds[0]};
}

// True once the writer says its burst begins; false when it ended or stayed silent.
bool waitUntilWriting(const Writer& writer) {
  // Waits up to 5 seconds. A closed pipe also wakes poll, but then read returns 0 and not 1, which
  // tells a child that ended from one that has begun to write.
  pollfd p{writer.ready, POLLIN, 0};
  char byte = 0;
  return ::poll(&p, 1, 5000) == 1 && ::read(writer.ready, &byte, 1) == 1;
}

TEST(StoreCrashSafety, AWriterKilledAtAnyMomentLeavesAWholeStore) {
  Shelf shelf;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pauseMicros(0, 4000);
  const fs::path tmp = shelf.file("Burst").string() + ".tmp";
  int lastStep = 0, rounds = 0, killedMidSave = 0;
  // About three seconds; longer only while no kill has landed inside a save, or no
  // save has finished, yet.
  const auto start = std::chrono::steady_clock::now();
  auto goOn = [&](int rounds, int killedMidSave) {
    auto spent = std::chrono::steady_clock::now() - start;
    // Until both events have been seen the loop may run for 30 seconds, whatever the count of
    // rounds. After that it stops at 200 rounds or 3 seconds, whichever comes first.
    if (killedMidSave == 0 || lastStep == 0) return spent < std::chrono::seconds(30);
    return rounds < 200 && spent < std::chrono::seconds(3);
  };
  // On a slow or busy machine (sanitizers, parallel tests) filling a state and saving
  // it can outlast the usual pause, so that every kill lands before the first save;
  // wait longer until a save has been seen to finish and a kill has landed inside one.
  std::uniform_int_distribution<int> longPauseMicros(0, 60000);

  while (goOn(rounds, killedMidSave)) {
    ++rounds;
    std::error_code ec;
    // A temporary file left by an earlier kill would be counted again after this round, even if
    // this kill landed between two saves.
    fs::remove(tmp, ec);
    Writer writer = startWriter(shelf.folder);
    ASSERT_GT(writer.pid, 0);
    bool writing = waitUntilWriting(writer);
    // The first ten rounds always use the short pause of up to 4 ms; from the eleventh on, up to
    // 60 ms is allowed while either event is still missing.
    bool slow = (lastStep == 0 || killedMidSave == 0) && rounds > 10;
    int pause = slow ? longPauseMicros(random) : pauseMicros(random);
    std::this_thread::sleep_for(std::chrono::microseconds(pause));
    ::kill(writer.pid, SIGKILL);
    int status = 0;
    ::waitpid(writer.pid, &status, 0);
    ::close(writer.ready);
    // Ending by SIGKILL proves that the child was still running when it was killed; an exit of its
    // own would mean that this round tested nothing.
    ASSERT_TRUE(writing && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << rounds << ": the writer did not start, or ended by itself (status " << status
        << ")";
    // The temporary file is there while a save is under way and gone once it is finished, so
    // finding it now means that the kill fell in between.
    killedMidSave += fs::exists(tmp);

    Trace trace;
    StoreSystem stores(shelf.folder, trace);
    auto store = stores.open("Burst");
    // A half-written file would be moved aside at opening, and that leaves a trace line; an empty
    // trace means the file was whole or not there yet.
    ASSERT_TRUE(trace.lines().empty()) << "round " << rounds << ": " << trace.lines().front();
    int step = store->getInt("Step").value_or(0);
    // A finished save must not be lost again: no round may find an older step than the round
    // before it did.
    ASSERT_GE(step, lastStep) << "round " << rounds;
    // Step 0 stands for no finished save, so the store must be empty altogether. Any other step
    // must match its full state of 201 entries, since a right step with wrong values would be a
    // mixed file.
    if (step == 0)
      EXPECT_EQ(store->size(), 0u) << "round " << rounds;
    else
      ASSERT_EQ(describe(store->entries()), describe(burstState(step))) << "round " << rounds;
    lastStep = step;
  }
  // Without these two checks the test could pass with every kill falling before or between the
  // saves, and would then have shown nothing.
  EXPECT_GT(lastStep, 0) << "no save ever finished";
  EXPECT_GT(killedMidSave, 0) << "no kill landed inside a save in " << rounds << " rounds";
}

}  // namespace
