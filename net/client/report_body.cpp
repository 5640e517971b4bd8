#include "net/client/report_body.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Palvex::RestClient {

namespace {

constexpr std::string_view kSecretNameParts[] = {"token", "auth", "secret", "password", "key"};
constexpr std::string_view kBearer = "Bearer ";

bool IsSecretName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(std::begin(kSecretNameParts), std::end(kSecretNameParts),
                     [&lower](std::string_view part) { return lower.find(part) != std::string::npos; });
}

bool IsStructural(char c) {
  return c == '{' || c == '}' || c == '[' || c == ']' || c == ':' || c == ',' || c == '"' || c == ' ' || c == '\t' ||
         c == '\n' || c == '\r';
}

// Walks the text once, copying it and replacing secret values; tolerant of a text that ends
// anywhere (a cut body), refusing one whose brackets do not match or that goes on after its root.
class Redactor {
 public:
  explicit Redactor(std::string_view text) : in_(text) { out_.reserve(text.size()); }

  // The redacted text, or nothing when the text is not a JSON object or array.
  bool Run() {
    const size_t first = in_.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || (in_[first] != '{' && in_[first] != '[')) return false;
    bool rootClosed = false;
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        out_ += c;
        ++pos_;
        continue;
      }
      if (rootClosed) return false;
      switch (c) {
        case '"':
          String();
          break;
        case ':':
          Copy(1);
          break;
        case ',':
          if (!stack_.empty() && stack_.back().object) stack_.back().expectKey = true;
          Copy(1);
          break;
        case '{':
        case '[':
          Open(c == '{');
          break;
        case '}':
        case ']':
          if (stack_.empty() || stack_.back().object != (c == '}')) return false;
          stack_.pop_back();
          Copy(1);
          rootClosed = stack_.empty();
          break;
        default:
          Scalar();
          break;
      }
    }
    return true;
  }
  std::string Take() { return std::move(out_); }

 private:
  struct Frame {
    bool object = false;
    bool expectKey = true;   // objects: the next string is a member's name
    std::string_view key;    // objects: the name of the member whose value comes next
    bool metaList = false;   // a "meta_data" list
    bool metaEntry = false;  // an object entry of a "meta_data" list
  };

  // Whether a value starting here is a secret (a null aside), and whether an object here is an
  // entry of a "meta_data" list.
  bool SecretHere(bool isObject) const {
    if (stack_.empty()) return false;
    const Frame& top = stack_.back();
    if (!top.object) return top.metaList && !isObject;
    if (top.metaEntry) return top.key == "value" || (top.key != "key" && IsSecretName(top.key));
    return IsSecretName(top.key);
  }

  // The end of the string starting at `start` (one past its closing quote, or the text's end).
  size_t StringEnd(size_t start) const {
    size_t i = start + 1;
    while (i < in_.size()) {
      if (in_[i] == '\\') {
        i += 2;
      } else if (in_[i] == '"') {
        return i + 1;
      } else {
        ++i;
      }
    }
    return in_.size();
  }

  void String() {
    const size_t end = StringEnd(pos_);
    if (!stack_.empty() && stack_.back().object && stack_.back().expectKey) {
      Frame& top = stack_.back();
      const bool closed = end - pos_ >= 2 && in_[end - 1] == '"';
      top.key = in_.substr(pos_ + 1, (closed ? end - 1 : end) - (pos_ + 1));
      top.expectKey = false;
      Copy(end - pos_);
      return;
    }
    if (SecretHere(false) || in_.substr(pos_ + 1).starts_with(kBearer)) {
      Replace(end);
    } else {
      Copy(end - pos_);
    }
  }

  void Scalar() {
    size_t end = pos_;
    while (end < in_.size() && !IsStructural(in_[end])) ++end;
    if (end == pos_) ++end;  // a character no JSON has: copied, the walk goes on
    if (in_.substr(pos_, end - pos_) != "null" && SecretHere(false)) {
      Replace(end);
    } else {
      Copy(end - pos_);
    }
  }

  void Open(bool object) {
    if (SecretHere(object)) {
      // The whole container goes (to its matching close, or the text's end).
      size_t i = pos_;
      int depth = 0;
      while (i < in_.size()) {
        const char c = in_[i];
        if (c == '"') {
          i = StringEnd(i);
          continue;
        }
        ++i;
        if (c == '{' || c == '[') ++depth;
        if ((c == '}' || c == ']') && --depth == 0) break;
      }
      Replace(i);
      return;
    }
    Frame frame;
    frame.object = object;
    if (!stack_.empty()) {
      const Frame& parent = stack_.back();
      frame.metaList = !object && parent.object && parent.key == "meta_data";
      frame.metaEntry = object && !parent.object && parent.metaList;
    }
    stack_.push_back(frame);
    Copy(1);
  }

  void Copy(size_t n) {
    out_.append(in_.substr(pos_, n));
    pos_ += n;
  }
  void Replace(size_t end) {
    out_ += '"';
    out_ += kRedactedMark;
    out_ += '"';
    pos_ = end;
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::string out_;
  std::vector<Frame> stack_;
};

}  // namespace

std::string RedactSecrets(std::string_view body) {
  Redactor redactor(body);
  if (!redactor.Run()) return std::string(body);
  return redactor.Take();
}

std::string ReportBody(std::string_view body) {
  if (body.size() <= kReportBodyBytes) return RedactSecrets(body);
  size_t cut = kReportBodyBytes;
  // Not inside a character: a continuation byte is never where the kept text ends.
  while (cut > 0 && (static_cast<unsigned char>(body[cut]) & 0xC0) == 0x80) --cut;
  return RedactSecrets(body.substr(0, cut)) + "...[cut: " + std::to_string(body.size()) + " bytes in all]";
}

}  // namespace Palvex::RestClient
