#include "platform/Store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/AssetFile.h"

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kFormat = 1;

using Entries = std::vector<std::pair<std::string, StoreValue>>;

// Reads a saved store in one pass, building its keys in file order. Anything that
// is not exactly our format is refused, so a damaged or hand-edited file can never
// feed odd values into the game. A key given twice keeps its first place and its
// last value.
class StoreReader {
 public:
  using Number = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;

  bool null() { return otherScalar(); }
  bool boolean(bool) { return otherScalar(); }
  bool number_integer(Number v) {
    return v >= INT32_MIN && v <= INT32_MAX ? number(v) : otherScalar();
  }
  bool number_unsigned(Unsigned v) {
    return v <= static_cast<Unsigned>(INT32_MAX) ? number(static_cast<Number>(v)) : otherScalar();
  }
  bool number_float(Json::number_float_t, const std::string&) { return otherScalar(); }
  bool binary(Json::binary_t&) { return otherScalar(); }
  bool string(std::string& text) {
    if (inValues()) return add(StoreValue(std::move(text)));
    return otherScalar();
  }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& name) {
    if (depth_ == 1)
      member_ = name == "format"   ? Member::Format
                : name == "values" ? Member::Values
                                   : Member::Other;
    if (inValues()) key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

  bool complete() const { return formatOk_ && valuesOk_; }
  Entries takeEntries() { return std::move(entries_); }
  std::unordered_map<std::string, std::size_t> takePositions() { return std::move(positions_); }

 private:
  enum class Member { Format, Values, Other };
  bool inValues() const { return valuesOpen_ && depth_ == 2; }
  // A number where the file may hold one: the format, or a value of a key.
  bool number(Number v) {
    if (inValues()) return add(StoreValue(static_cast<std::int32_t>(v)));
    if (depth_ == 1 && member_ == Member::Format) {
      formatOk_ = v == kFormat;
      return true;
    }
    return otherScalar();
  }
  // Any other scalar: refused as a value of a key or as the whole document,
  // wrong for the format or the values object, ignored elsewhere.
  bool otherScalar() {
    if (inValues() || depth_ == 0) return false;
    if (depth_ == 1) wrongMember();
    return true;
  }
  void wrongMember() {
    if (member_ == Member::Format) formatOk_ = false;
    if (member_ == Member::Values) valuesOk_ = false;
  }
  bool open(bool object) {
    if (inValues() || (depth_ == 0 && !object)) return false;
    if (depth_ == 1) {
      if (object && member_ == Member::Values) {
        // The last "values" of the file is the one that counts.
        entries_.clear();
        positions_.clear();
        valuesOk_ = valuesOpen_ = true;
      } else {
        wrongMember();
      }
    }
    ++depth_;
    return true;
  }
  bool close() {
    if (inValues()) valuesOpen_ = false;
    --depth_;
    return true;
  }
  bool add(StoreValue value) {
    auto [at, fresh] = positions_.try_emplace(key_, entries_.size());
    if (fresh)
      entries_.emplace_back(key_, std::move(value));
    else
      entries_[at->second].second = std::move(value);
    return true;
  }

  int depth_ = 0;
  Member member_ = Member::Other;
  bool valuesOpen_ = false;
  bool formatOk_ = false;
  bool valuesOk_ = false;
  std::string key_;
  Entries entries_;
  std::unordered_map<std::string, std::size_t> positions_;
};

bool parseStore(const std::string& text, StoreReader& reader) {
  return Json::sax_parse(text, &reader) && reader.complete();
}

// A text as a JSON string; bad bytes are replaced rather than thrown on (the game
// only stores plain labels).
void appendQuoted(std::string& out, const std::string& text) {
  // Plain printable ASCII, which is all the game writes, needs no escaping.
  bool plain = std::all_of(text.begin(), text.end(),
                           [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

// The saved form, one key a line, in the store's own order.
std::string serialize(const Entries& entries) {
  std::string out = "{\n \"format\": " + std::to_string(kFormat) + ",\n \"values\": {";
  const char* separator = "\n  ";
  for (const auto& [key, value] : entries) {
    out += separator;
    separator = ",\n  ";
    appendQuoted(out, key);
    out += ": ";
    if (auto* text = std::get_if<std::string>(&value))
      appendQuoted(out, *text);
    else
      out += std::to_string(std::get<std::int32_t>(value));
  }
  out += entries.empty() ? "}\n}\n" : "\n }\n}\n";
  return out;
}

bool writeAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// A new temporary file beside `file`, made afresh so that it never follows or reuses
// anything put there; -1 (errno set) when none can be made. `tmp` names it.
int createTemporary(const fs::path& file, fs::path& tmp) {
  tmp = file;
  tmp += ".tmp";
  // Whatever stands under the temporary name (left by a crash, or a planted link)
  // goes first: unlink takes a link itself, never what it points to.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd >= 0 || errno != EEXIST) return fd;
  // Something unlink cannot take (a directory) holds that name: a name of this
  // save's own, which mkostemp also makes with O_EXCL, never through a link.
  std::string unique = file.string() + ".tmp-XXXXXX";
  fd = ::mkostemp(unique.data(), O_CLOEXEC);
  if (fd >= 0) tmp = unique;
  return fd;
}

// Write to a temporary file, make it durable, then rename it over the old one:
// a crash at any instant leaves the old file or the new one, never a mix.
// Returns 0, or the errno of the step that failed.
int replaceAtomically(const fs::path& file, const std::string& text) {
  fs::path tmp;
  int fd = createTemporary(file, tmp);
  if (fd < 0) return errno;
  int error = 0;
  if (!writeAll(fd, text) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(tmp.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    std::error_code ec;
    fs::remove(tmp, ec);
    return error;
  }
  syncFolder(file.parent_path());
  return 0;
}

bool plainAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// ---- Store ----

std::optional<StoreValue> Store::get(const std::string& key) const {
  auto at = positions_.find(key);
  if (at == positions_.end()) return std::nullopt;
  return entries_[at->second].second;
}

std::optional<std::string> Store::getText(const std::string& key) const {
  auto v = get(key);
  if (!v) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&*v)) return *s;
  return std::to_string(std::get<std::int32_t>(*v));
}

std::optional<std::int32_t> Store::getInt(const std::string& key) const {
  auto v = get(key);
  if (!v) return std::nullopt;
  if (auto* i = std::get_if<std::int32_t>(&*v)) return *i;
  return std::nullopt;
}

void Store::set(const std::string& key, StoreValue value) {
  auto [at, fresh] = positions_.try_emplace(key, entries_.size());
  if (fresh)
    entries_.emplace_back(key, std::move(value));
  else
    entries_[at->second].second = std::move(value);
}

bool Store::flush() {
  return system_->save(*this);
}

bool Store::clear() {
  entries_.clear();
  positions_.clear();
  return system_->erase(*this);
}

// ---- StoreSystem ----

StoreSystem::StoreSystem(fs::path folder, Trace& trace)
    : folder_(std::move(folder)), trace_(trace) {}

bool StoreSystem::validName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Not isalnum: under some locales it takes accented letters, and names must stay
  // plain file names.
  return std::all_of(name.begin(), name.end(), plainAsciiAlnum);
}

fs::path StoreSystem::fileOf(const std::string& name) const {
  return folder_ / (name + ".json");
}

std::size_t StoreSystem::openCount() const {
  return static_cast<std::size_t>(std::count_if(
      open_.begin(), open_.end(), [](const auto& kv) { return !kv.second.expired(); }));
}

std::optional<fs::path> StoreSystem::folderFrom(const char* xdgDataHome, const char* home,
                                                const char* passwordHome) {
  // Relative or empty values are invalid and ignored.
  auto absolute = [](const char* path) { return path && fs::path(path).is_absolute(); };
  if (absolute(xdgDataHome)) return fs::path(xdgDataHome) / "agent-arithmetic";
  for (const char* base : {home, passwordHome})
    if (absolute(base)) return fs::path(base) / ".local" / "share" / "agent-arithmetic";
  return std::nullopt;
}

std::optional<fs::path> StoreSystem::defaultFolder() {
  const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (auto folder = folderFrom(xdgDataHome, home, nullptr)) return folder;
  // The password database only when the environment says nothing usable.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
  return folderFrom(xdgDataHome, home, found ? found->pw_dir : nullptr);
}

StorePtr StoreSystem::open(const std::string& name) {
  if (!validName(name)) {
    trace_.line("Store refused: bad name");
    return nullptr;
  }
  if (auto it = open_.find(name); it != open_.end()) {
    if (auto live = it->second.lock()) return live;
  }
  StorePtr store(new Store(*this, name));
  load(*store);
  open_[name] = store;
  return store;
}

void StoreSystem::load(Store& store) {
  if (folder_.empty()) return;
  fs::path file = fileOf(store.name());
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  auto text = readPlainFile(file, kFileCap).bytes;
  if (StoreReader reader; text && parseStore(*text, reader)) {
    store.entries_ = reader.takeEntries();
    store.positions_ = reader.takePositions();
    return;
  }
  // Keep the damaged file for whoever wants to look at it; the store starts empty
  // and the next save writes a fresh file beside it.
  for (int n = 1; n < 1000 && !writeRefusal(); ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    if (fs::exists(aside, ec)) continue;
    fs::rename(file, aside, ec);
    if (ec) break;
    trace_.line("Store " + store.name() + " was damaged; kept as " + aside.filename().string());
    return;
  }
  trace_.line("Store " + store.name() + " is damaged and could not be moved aside");
  damaged_.insert(store.name());
}

bool StoreSystem::save(const Store& store) {
  if (auto why = writeRefusal()) return failed(store, SaveFailure::NotLocked, *why);
  if (damaged_.count(store.name())) {
    trace_.line("Store " + store.name() + " not saved: its damaged file is still in place");
    return failed(store, SaveFailure::DamagedFile, {});
  }
  if (folder_.empty()) return failed(store, SaveFailure::NoFolder, "no data folder");
  std::string text = serialize(store.entries_);
  // A file too large to be read back would throw every key away at the next launch.
  if (text.size() > kFileCap)
    return failed(store, SaveFailure::TooLarge, "larger than " + std::to_string(kFileCap) + " bytes");
  std::error_code ec;
  fs::create_directories(folder_, ec);
  int error = replaceAtomically(fileOf(store.name()), text);
  if (error == 0) return true;
  return failed(store, saveFailureOf(error), std::strerror(error));
}

bool StoreSystem::failed(const Store& store, SaveFailure why, const std::string& words) {
  if (!words.empty()) trace_.line("Store " + store.name() + " could not be saved: " + words);
  if (onFailure_) onFailure_(why);
  return false;
}

std::optional<std::string> StoreSystem::writeRefusal() const {
  return refusal_ ? refusal_() : std::nullopt;
}

const char* nameOf(SaveFailure failure) {
  switch (failure) {
    case SaveFailure::DiskFull: return "DiskFull";
    case SaveFailure::ReadOnly: return "ReadOnly";
    case SaveFailure::NoPermission: return "NoPermission";
    case SaveFailure::NoFolder: return "NoFolder";
    case SaveFailure::TooLarge: return "TooLarge";
    case SaveFailure::DamagedFile: return "DamagedFile";
    case SaveFailure::NotLocked: return "NotLocked";
    case SaveFailure::DiskError: break;
  }
  return "DiskError";
}

SaveFailure saveFailureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveFailure::DiskFull;
    case EROFS: return SaveFailure::ReadOnly;
    case EACCES:
    case EPERM: return SaveFailure::NoPermission;
    default: return SaveFailure::DiskError;
  }
}

bool StoreSystem::erase(const Store& store) {
  if (damaged_.count(store.name())) return false;
  if (folder_.empty()) return true;  // nothing was ever saved
  if (auto why = writeRefusal()) return failed(store, SaveFailure::NotLocked, *why);
  std::error_code ec;
  fs::remove(fileOf(store.name()), ec);
  if (ec) {
    trace_.line("Store " + store.name() + " could not be cleared");
    return false;
  }
  syncFolder(folder_);
  return true;
}

}  // namespace platform
