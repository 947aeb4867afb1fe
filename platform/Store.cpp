#include "platform/Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kFormat = 1;

std::optional<std::string> readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Parses a saved store. Anything that is not exactly our format is refused, so a
// damaged or hand-edited file can never feed odd values into the game.
std::optional<std::vector<std::pair<std::string, StoreValue>>> parseStore(const std::string& text) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto format = doc.find("format");
  auto values = doc.find("values");
  if (format == doc.end() || !format->is_number_integer() || *format != kFormat) return std::nullopt;
  if (values == doc.end() || !values->is_object()) return std::nullopt;
  std::vector<std::pair<std::string, StoreValue>> entries;
  for (auto it = values->begin(); it != values->end(); ++it) {
    if (it->is_string()) {
      entries.emplace_back(it.key(), it->get<std::string>());
    } else if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
      entries.emplace_back(it.key(), static_cast<std::int32_t>(v));
    } else if (it->is_number_integer()) {
      auto v = it->get<std::int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      entries.emplace_back(it.key(), static_cast<std::int32_t>(v));
    } else {
      return std::nullopt;
    }
  }
  return entries;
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

// Write to a temporary file, make it durable, then rename it over the old one:
// a crash at any instant leaves the old file or the new one, never a mix.
// Returns 0, or the errno of the step that failed.
int replaceAtomically(const fs::path& file, const std::string& text) {
  fs::path tmp = file;
  tmp += ".tmp";
  // Whatever stands under the temporary name (left by a crash, or a planted link)
  // goes first: unlink takes a link itself, never what it points to. The new file
  // is then made afresh and refuses to follow or reuse anything put there since.
  ::unlink(tmp.c_str());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
  for (const auto& [k, v] : entries_)
    if (k == key) return v;
  return std::nullopt;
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
  for (auto& [k, v] : entries_) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  entries_.emplace_back(key, std::move(value));
}

bool Store::flush() { return system_->save(*this); }

bool Store::clear() {
  entries_.clear();
  return system_->erase(*this);
}

// ---- StoreSystem ----

StoreSystem::StoreSystem(fs::path folder, Trace& trace) : folder_(std::move(folder)), trace_(trace) {}

bool StoreSystem::validName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // Not isalnum: under some locales it takes accented letters, and names must stay
  // plain file names.
  return std::all_of(name.begin(), name.end(), plainAsciiAlnum);
}

fs::path StoreSystem::fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

std::size_t StoreSystem::openCount() const {
  return static_cast<std::size_t>(
      std::count_if(open_.begin(), open_.end(), [](const auto& kv) { return !kv.second.expired(); }));
}

fs::path StoreSystem::defaultFolder() {
  // A relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "agent-arithmetic";
  if (const char* home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "agent-arithmetic";
  return fs::current_path() / "agent-arithmetic-data";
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
  fs::path file = fileOf(store.name());
  std::error_code ec;
  if (!fs::exists(file, ec)) return;
  auto text = readWhole(file);
  auto entries = text ? parseStore(*text) : std::nullopt;
  if (entries) {
    store.entries_ = std::move(*entries);
    return;
  }
  // Keep the damaged file for whoever wants to look at it; the store starts empty
  // and the next save writes a fresh file beside it.
  for (int n = 1; n < 1000; ++n) {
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
  if (damaged_.count(store.name())) {
    trace_.line("Store " + store.name() + " not saved: its damaged file is still in place");
    return false;
  }
  Json values = Json::object();
  for (const auto& [k, v] : store.entries_) {
    if (auto* s = std::get_if<std::string>(&v))
      values[k] = *s;
    else
      values[k] = std::get<std::int32_t>(v);
  }
  Json doc = {{"format", kFormat}, {"values", values}};
  // Replacing bad bytes in a text keeps dump() from throwing; the game only stores
  // plain labels.
  std::string text = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::error_code ec;
  fs::create_directories(folder_, ec);
  int error = replaceAtomically(fileOf(store.name()), text);
  if (error == 0) return true;
  trace_.line("Store " + store.name() + " could not be saved: " + std::strerror(error));
  return false;
}

bool StoreSystem::erase(const Store& store) {
  if (damaged_.count(store.name())) return false;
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
