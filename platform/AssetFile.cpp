/*
 * Decides whether a picture file may be used, before anything decodes it. readPlainFile brings in
 * the bytes under a size cap, and pngProblem and svgProblem then judge them from memory alone. A
 * PNG is judged by its header, while an SVG is walked tag by tag into an SvgMarkup, whose drawing
 * cost is measured last. The PNG and SVG checks answer with a short problem text, and an empty
 * string means none was found; readPlainFile returns either the bytes or a problem.
 */
#include "platform/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/SvgCost.h"

namespace platform {

namespace {

// ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either and
// counts as missing.
std::string openProblem(int error) {
  if (error == ENOENT || error == ENOTDIR) return "missing";
  return std::strerror(error);
}

// Reads what `fd` holds, at most `limit` bytes; false on a read error.
bool readUpTo(int fd, std::string& bytes, std::size_t limit) {
  bytes.resize(limit);
  std::size_t got = 0;
  // A read may deliver less than asked, so it repeats until the limit or the end of the file. A
  // call interrupted by a signal (EINTR) is simply tried again.
  while (got < limit) {
    ssize_t n = ::read(fd, bytes.data() + got, limit - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      return false;
    }
  }
  bytes.resize(got);
  return true;
}

}  // namespace

// The path is examined before opening, so a pipe or device found there is never opened, and again
// through the descriptor, because the path may name something else by then.
FileContents readPlainFile(const std::filesystem::path& file, std::uintmax_t cap) {
  struct stat seen {};
  if (::stat(file.c_str(), &seen) != 0) return {std::nullopt, openProblem(errno)};
  if (!S_ISREG(seen.st_mode)) return {std::nullopt, "not a plain file"};
  if (static_cast<std::uintmax_t>(seen.st_size) > cap) return {std::nullopt, "too large"};
  // O_NONBLOCK keeps the open from waiting for a writer, should a pipe have taken the file's place
  // since the stat.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {std::nullopt, openProblem(errno)};
  FileContents out;
  struct stat opened {};
  std::string bytes;
  // Device and inode together identify a file, so a mismatch means that the path was switched
  // between the two looks.
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
      opened.st_ino != seen.st_ino) {
    out.problem = "not a plain file";
  } else if (static_cast<std::uintmax_t>(opened.st_size) > cap) {
    // The cap is tested again on the opened file, which may have grown since the first look.
    out.problem = "too large";
  } else if (std::size_t size = static_cast<std::size_t>(opened.st_size); !readUpTo(fd, bytes, size + 1)) {
    // Asks for one byte more than the size: a file of 100 bytes is read with a limit of 101, and
    // getting all 101 shows that it grew.
    out.problem = "read error";
  } else if (bytes.size() > size) {
    // One byte past the size it had when opened: it grew meanwhile.
    out.problem = "changed while read";
  } else {
    out.bytes = std::move(bytes);
  }
  ::close(fd);
  return out;
}

// ---- PNG ----

std::string pngProblem(std::string_view bytes, std::uint64_t maxPixels) {
  static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  // Only as many signature bytes are compared as the input has, so a file cut off inside the
  // signature is reported as truncated below, and so is an empty one.
  if (bytes.substr(0, kSignature.size()) != kSignature.substr(0, bytes.size()))
    return "not a PNG";
  // The signature, then the header chunk: length 13, "IHDR", width, height, bit
  // depth, colour type.
  constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 8 + 2;
  // Past this check the header reads up to byte 25 stay within the input.
  if (bytes.size() < kHeaderEnd) return "truncated";
  if (bytes.substr(12, 4) != "IHDR") return "malformed";
  auto word = [&](std::size_t at) {
    std::uint64_t v = 0;
    // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. The unsigned cast keeps bytes
    // from 0x80 up from turning negative and filling the high bits.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  std::uint64_t width = word(16), height = word(20);
  if (width == 0 || height == 0) return "malformed";
  // A palette picture is decoded at one byte a pixel, not four: twice the
  // pixels still take half the memory a full-colour one may.
  constexpr char kPaletteColour = 3;
  std::uint64_t allowed = bytes[25] == kPaletteColour ? 2 * maxPixels : maxPixels;
  // Both sides come from four bytes, so their product fits in 64 bits and cannot wrap round to a
  // small number.
  if (width * height > allowed) return "too large";
  return {};
}

// ---- SVG ----

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Bytes from 0x80 up are accepted unchecked, which lets names with UTF-8 letters through.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':' || c == '-' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The attributes of one tag (what stands between its name and its closing '>');
// false when they are not name="value" pairs.
bool readAttributes(std::string_view text, SvgAttributes* out) {
  std::size_t i = 0;
  auto skipSpace = [&] {
    while (i < text.size() && isSpace(text[i])) ++i;
  };
  while (true) {
    skipSpace();
    // The only successful way out: the text ends where a new name could begin, so an empty tag
    // body passes as well.
    if (i == text.size()) return true;
    std::size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    if (i == start) return false;
    std::string_view name = text.substr(start, i - start);
    skipSpace();
    if (i == text.size() || text[i] != '=') return false;
    ++i;
    skipSpace();
    if (i == text.size() || (text[i] != '"' && text[i] != '\'')) return false;
    char quote = text[i++];
    std::size_t end = text.find(quote, i);
    if (end == std::string_view::npos) return false;
    // A repeated name keeps its last value. Values are stored as written, with entities left
    // undecoded.
    if (out) (*out)[std::string(name)] = std::string(text.substr(i, end - i));
    i = end + 1;
    // Pairs must be set apart by space: a="1"b="2" is refused.
    if (i < text.size() && !isSpace(text[i])) return false;
  }
}

// A length such as "120", "120px" or "1.5e2"; 0 when none or a percentage.
double lengthOf(const std::string& text) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v)) return 0;
  std::string_view unit(end);
  // A percentage has no size of its own, and the 0 sends hasSize to the viewBox. Units other than
  // % are ignored, not converted.
  return unit.starts_with('%') ? 0 : v;
}

// Each side falls back on its own: width="100%" with viewBox="0 0 200 100" and no height gives 200
// by 100.
bool hasSize(const SvgAttributes& root) {
  double box[4] = {0, 0, 0, 0};
  if (auto it = root.find("viewBox"); it != root.end()) {
    std::string text = it->second;
    // strtod skips leading spaces but stops at a comma, so commas become spaces first.
    for (char& c : text)
      if (c == ',') c = ' ';
    const char* p = text.c_str();
    for (double& v : box) {
      char* end = nullptr;
      v = std::strtod(p, &end);
      // When no number can be read, the pointer stays put, so the remaining entries become 0 as
      // well.
      if (end == p || !std::isfinite(v)) v = 0;
      p = end;
    }
  }
  auto side = [&](const char* name, double fromBox) {
    auto it = root.find(name);
    double v = it == root.end() ? 0 : lengthOf(it->second);
    return v > 0 ? v : fromBox;
  };
  return side("width", box[2]) > 0 && side("height", box[3]) > 0;
}

// Walks the document's markup, keeping each element for what drawing it costs;
// text between tags is looked at only inside a style sheet.
class SvgWalk {
 public:
  explicit SvgWalk(std::string_view s) : s_(s) {
    // A byte order mark would otherwise count as text before the root and make the file malformed.
    if (s_.starts_with("\xEF\xBB\xBF")) s_.remove_prefix(3);
  }

  // Each turn takes the text up to the next '<' and then one piece of markup. A successful step
  // leaves at_ behind that piece, so the loop always moves forward.
  std::string problem() {
    while (true) {
      std::size_t lt = s_.find('<', at_);
      std::string_view text = s_.substr(at_, lt == std::string_view::npos ? s_.npos : lt - at_);
      // Outside the root only white space may stand, before it as well as after it.
      if (open_.empty() && !blank(text)) return "malformed";
      if (inStyleSheet()) markup_.styleSheets.append(text).push_back('\n');
      if (lt == std::string_view::npos) break;
      at_ = lt;
      if (std::string problem = step(); !problem.empty()) return problem;
    }
    if (!open_.empty()) return "truncated";
    if (!rootSeen_) return "not an SVG";
    // rootSeen_ is set just before the first element is stored, so front() exists here. The name
    // must match exactly; a prefixed one such as "x:svg" is refused.
    if (markup_.elements.front().tag != "svg") return "not an SVG";
    if (!hasSize(markup_.elements.front().attributes)) return "no size";
    return svgCostProblem(svgCost(markup_));
  }

  const SvgMarkup& markup() const { return markup_; }

 private:
  static bool blank(std::string_view text) {
    for (char c : text)
      if (!isSpace(c)) return false;
    return true;
  }
  // Moves at_ only when the end mark is found.
  bool skipPast(std::string_view end) {
    std::size_t found = s_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }
  bool ahead(std::string_view p) const { return s_.substr(at_, p.size()) == p; }
  bool inStyleSheet() const { return !open_.empty() && open_.back() == "style"; }

  // One piece of markup at `at_`: a comment, a processing instruction, a
  // declaration, character data, or a tag.
  std::string step() {
    // Comments and character data also begin with "<!", so they must be tried before
    // declaration().
    if (ahead("<!--")) return skipPast("-->") ? "" : "truncated";
    if (ahead("<?")) return skipPast("?>") ? "" : "truncated";
    if (ahead("<![CDATA[")) {
      if (open_.empty()) return "malformed";
      std::size_t from = at_ + 9;
      if (!skipPast("]]>")) return "truncated";
      // from lies past the nine characters of "<![CDATA[", and the 3 taken off is the "]]>" that
      // skipPast has just passed.
      if (inStyleSheet())
        markup_.styleSheets.append(s_.substr(from, at_ - 3 - from)).push_back('\n');
      return {};
    }
    if (ahead("<!")) return declaration();
    if (ahead("</")) return closingTag();
    return openingTag();
  }

  std::string declaration() {
    if (!open_.empty() || rootSeen_) return "malformed";
    // A '>' inside square brackets or quotes does not end the declaration: <!DOCTYPE svg [<!ENTITY
    // a "b">]> runs to its last '>'.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = at_ + 2; i < s_.size(); ++i) {
      char c = s_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '>' && depth <= 0) {
        at_ = i + 1;
        return {};
      }
    }
    return "truncated";
  }

  std::string_view name(std::size_t from) const {
    std::size_t end = from;
    while (end < s_.size() && isNameChar(s_[end])) ++end;
    return s_.substr(from, end - from);
  }

  std::string closingTag() {
    std::string_view tag = name(at_ + 2);
    std::size_t end = s_.find('>', at_);
    if (end == std::string_view::npos) return "truncated";
    // Only white space may follow the name: "</g >" passes, "</g x>" does not.
    if (!blank(s_.substr(at_ + 2 + tag.size(), end - at_ - 2 - tag.size()))) return "malformed";
    // A closing tag must match the innermost open element, so crossed pairs like <a><b></a></b>
    // are malformed.
    if (open_.empty() || open_.back() != tag) return "malformed";
    open_.pop_back();
    at_ = end + 1;
    return {};
  }

  std::string openingTag() {
    std::string_view tag = name(at_ + 1);
    if (tag.empty()) return at_ + 1 >= s_.size() ? "truncated" : "malformed";
    // The closing '>', skipping quoted values.
    std::size_t i = at_ + 1 + tag.size();
    char quote = 0;
    for (; i < s_.size(); ++i) {
      // Inside quotes '>' and '<' are plain data, so a value holding "a>b" does not cut the tag
      // short.
      char c = s_[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '<') {
        return "malformed";
      } else if (c == '>') {
        break;
      }
    }
    if (i >= s_.size()) return "truncated";
    std::size_t from = at_ + 1 + tag.size();
    // For "<g>" i equals from, and the test stops there instead of looking at the name's last
    // letter.
    bool selfClosing = i > from && s_[i - 1] == '/';
    std::string_view attributes = s_.substr(from, i - from - (selfClosing ? 1 : 0));
    if (!attributes.empty() && !isSpace(attributes.front())) return "malformed";
    bool root = !rootSeen_;
    if (open_.empty() && rootSeen_) return "malformed";  // a second root
    // Past the bound there is no need to read further: the picture is refused.
    if (markup_.elements.size() >= caps::kSvgElements) return "too many elements";
    // The third value is the depth, taken before this element is pushed: 0 for the root, 1 for its
    // children.
    SvgElement element{std::string(tag), {}, open_.size()};
    if (!readAttributes(attributes, &element.attributes)) return "malformed";
    if (root)
      rootSeen_ = true;
    else if (tag == "svg")
      markup_.nestedRoot = true;
    markup_.elements.push_back(std::move(element));
    // A self-closing element has no closing tag to wait for, so it never goes on the stack.
    if (!selfClosing) open_.push_back(tag);
    at_ = i + 1;
    return {};
  }

  std::string_view s_;
  std::size_t at_ = 0;
  // The names of the elements still open, innermost last. They are views into the input, so its
  // bytes must outlive the walk.
  std::vector<std::string_view> open_;
  bool rootSeen_ = false;
  SvgMarkup markup_;
};

}  // namespace

std::string svgProblem(std::string_view bytes) { return SvgWalk(bytes).problem(); }

// The walk's verdict is dropped on purpose of measuring alone: for a refused document the cost
// covers the elements and style text gathered up to the point of refusal.
SvgCost svgCost(std::string_view bytes) {
  SvgWalk walk(bytes);
  walk.problem();
  return svgCost(walk.markup());
}

}  // namespace platform
