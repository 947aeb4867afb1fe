/*
 * Builds the contents of damaged and hand-edited store files, together with what the game is
 * expected to show for the edited ones. The unreadable cases are functions that turn the text of a
 * well saved store into bad bytes, so a caller needs such a copy first, from saveStore and
 * readBytes for instance. The edited cases are whole lists of entries, made by laying a few
 * changes over the default names or the defaults of player 1. Each table is built on the first
 * call and then shared by reference for the rest of the run.
 */
#include "tests/helpers/DamagedStores.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "store/Keys.h"

namespace testing_support {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces whatever the file held. The folder must already exist, since opening a stream does not
// create one, and a failed write is not reported.
void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Slots count from 1 in the keys but from 0 in the tile list. The order, all ten slots of player 1
// first, matters to onlyKeys, which cuts the list by position.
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

// Works on its own copy of the entries. A replaced value keeps its place, so the saved order stays
// that of the defaults; an unknown key such as Player1Letter11 goes to the end. If a key is
// changed twice, the later value wins.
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
bool saveStore(const fs::path& folder, const std::string& name, const Entries& entries) {
  platform::Trace quiet;
  platform::StoreSystem stores(folder, quiet);
  auto store = stores.open(name);
  for (const auto& [key, value] : entries) store->set(key, value);
  // Nothing is checked before this point: the result of the flush is the only sign of whether the
  // save worked.
  return store->flush();
}

std::vector<std::string> tilesOf(const std::string& name) {
  std::vector<std::string> labels;
  for (char c : name) labels.push_back(c == '_' ? "LetterBLANK" : std::string("Letter") + c);
  // Pads short names and cuts long ones to ten: "PLA" gives three letters and seven blanks, ""
  // gives ten blanks. Labels of more than one letter, such as LetterSPACE, cannot be written this
  // way and are spelled out in the table.
  labels.resize(10, "LetterBLANK");
  return labels;
}

namespace {

// The saved text must be valid JSON with at least one entry under "values". The ordered JSON type
// keeps the file's own key order, so the first value is the first one saved, not the first by
// alphabet.
std::string withFirstValue(const std::string& saved, const Json& value) {
  Json doc = Json::parse(saved);
  doc["values"].begin().value() = value;
  return doc.dump(1);
}

// The first value replaced by JSON text as written, which need not be valid.
std::string withFirstValueWritten(const std::string& saved, const std::string& written) {
  // The mark includes its quotes, so the written text replaces the whole JSON string and must
  // bring its own quotes if it needs them. Going through a mark is necessary because dump throws
  // on text that is not UTF-8, such as the \xff case.
  const std::string mark = "\"@first@\"";
  std::string text = withFirstValue(saved, "@first@");
  return text.replace(text.find(mark), mark.size(), written);
}

Entries namesWith(const Entries& changes) {
  return withValues(defaultNames(), changes);
}

// The count must not be larger than the list. With the default names, 3 keeps only the first three
// slots of player 1.
Entries onlyKeys(const Entries& entries, std::size_t count) {
  return Entries(entries.begin(), entries.begin() + count);
}

Entries playerWith(const Entries& changes) {
  return withValues(defaultPlayer1(), changes);
}

}  // namespace

// Each case spoils one thing. The value cases leave the rest of the JSON well formed, so only the
// type or range of a single value is wrong.
const std::vector<Unreadable>& unreadableStores() {
  static const std::vector<Unreadable> cases = {
      {"an empty file", [](const std::string&) { return std::string(); }},
      {"bytes that are no text",
       [](const std::string&) { return std::string("\x00\xff\xfe\x01garbage\x7f", 13); }},
      {"JSON cut off halfway",
       [](const std::string& saved) { return saved.substr(0, saved.size() / 2); }},
      {"JSON of another shape", [](const std::string&) { return std::string("[1, 2, 3]"); }},
      {"a value that is a fraction",
       [](const std::string& saved) { return withFirstValue(saved, 1.5); }},
      {"a value that is true",
       [](const std::string& saved) { return withFirstValue(saved, true); }},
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
         // Pads to exactly one byte over the cap. Spaces after the JSON leave it valid, so the
         // size alone is at fault; the saved text must not already be longer than that.
         return saved + std::string(platform::StoreSystem::kFileCap + 1 - saved.size(), ' ');
       }},
      {"a directory", [](const std::string&) { return std::string(); }, true},
  };
  return cases;
}

// The expected names show the rule: a slot with an unusable or missing value is blank, while the
// others keep theirs. A path in slot 3 turns PLAYER into PL_YER, and a store cut to three keys
// shows PLA and two empty names, not the defaults.
const std::vector<EditedNames>& editedNameStores() {
  static const std::vector<EditedNames> cases = {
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
  return cases;
}

// The last two numbers are the watch and uniform shown. Values out of range, missing or stored as
// text show as 1, even the text "7", while the number 7 is kept. For the uniform, 15 is kept and
// 16 is not. The odd record values must leave both at 1.
const std::vector<EditedPlayer>& editedPlayerStores() {
  static const std::vector<EditedPlayer> cases = {
      {"gear out of range", playerWith({{"Player1MyWatch", 99}, {"Player1MyUniform", -5}}), 1, 1},
      {"gear at the edges", playerWith({{"Player1MyWatch", 0}, {"Player1MyUniform", 16}}), 1, 1},
      {"gear at the ends of 32 bits",
       playerWith({{"Player1MyWatch", INT_MAX}, {"Player1MyUniform", INT_MIN}}), 1, 1},
      {"gear as text", playerWith({{"Player1MyWatch", "7"}, {"Player1MyUniform", "LetterA"}}), 1,
       1},
      {"gear a player could wear", playerWith({{"Player1MyWatch", 7}, {"Player1MyUniform", 15}}), 7,
       15},
      {"records at the ends of 32 bits",
       playerWith({{"Player1Addition1", INT_MAX},
                   {"Player1Addition2", -5},
                   {"Player1AdditionEasy", INT_MAX},
                   {"Player1AdditionHard", INT_MIN}}),
       1, 1},
      {"records as text",
       playerWith({{"Player1Addition1", "many"}, {"Player1AdditionMedium", "12"}}), 1, 1},
      {"only the watch", {{"Player1MyWatch", 3}}, 3, 1},
      {"another player's keys and extra ones",
       playerWith({{"Player2MyWatch", 9}, {"Player1Bogus", 4}, {"Player1Addition16", 1}}), 1, 1},
  };
  return cases;
}

}  // namespace testing_support
