/*
 * Turns JSON table files into encrypted assets and back, one file or one folder at a time. The
 * path functions choose the files and the output names, and hand each pair to EncryptFile or
 * DecryptFile. Those check the key text, read the whole input, make sure the plain side parses as
 * JSON, and only then write. Problems are raised as exceptions, so a folder run ends at its first
 * bad file and the outputs finished before it stay. ResolveKeyText supplies the key text that a
 * caller passes to the others.
 */
#include "tools/tables/table_files.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/platform/crypto.h"
#include "engine/platform/json_document.h"
#include "gamedata/tables/table.h"

namespace Palvex::TablesTool {

namespace fs = std::filesystem;
namespace crypto = engine::crypto;

namespace {

// Binary mode keeps the bytes as they are, which cipher text needs. An empty file gives an empty
// string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw engine::IOException("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return std::move(s).str();
}

// Writes beside the target, then renames over it: "a.json.bytes" is first "a.json.bytes.part".
// Being in the same folder, the rename stays on one file system and replaces an older output in
// one step.
void WriteAll(const fs::path& path, std::string_view bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  fs::path temp = path;
  temp += ".part";
  {
    // The inner block closes the stream, and so flushes it, before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw engine::IOException("cannot write " + temp.string());
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw engine::IOException("cannot write " + temp.string());
  }
  fs::rename(temp, path);
}

// The length is counted in bytes. A non-ASCII character fails the range test whether char is
// signed or not, since its bytes are either negative or above 0x7e.
void CheckKeyText(std::string_view key) {
  const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
  if (key.size() != crypto::AesKeySize || !ascii) {
    throw engine::ArgumentException("the key text must be " + std::to_string(crypto::AesKeySize) +
                                    " printable ASCII characters (it has " + std::to_string(key.size()) + ")");
  }
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The regular files of a folder whose names end with `tail`, in name order.
std::vector<fs::path> FilesEndingWith(const fs::path& folder, std::string_view tail) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    // Subfolders are not entered.
    if (e.is_regular_file() && EndsWith(e.path().filename().string(), tail)) files.push_back(e.path());
  }
  // Directory iteration has no defined order; sorting makes runs repeatable, including which bad
  // file is met first.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

// An existing settings file wins over the option, and a fault in it is raised rather than passed
// over in favour of the option. A settings path that does not exist falls through to the option.
std::string ResolveKeyText(const std::optional<fs::path>& settingsFile, const std::optional<std::string>& keyOption) {
  std::string key;
  if (settingsFile && fs::exists(*settingsFile)) {
    engine::json::Json doc;
    try {
      doc = engine::json::Parse(ReadAll(*settingsFile));
    } catch (const engine::json::JsonException& e) {
      throw engine::ArgumentException(settingsFile->string() + " is not JSON: " + e.what());
    }
    if (!doc.is_object() || !doc.contains("aes_key") || !doc["aes_key"].is_string()) {
      throw engine::ArgumentException(settingsFile->string() + " has no text member \"aes_key\"");
    }
    key = doc["aes_key"].get<std::string>();
  } else if (keyOption) {
    key = *keyOption;
  } else {
    throw engine::ArgumentException("no key: give --settings with an existing settings file, or --key");
  }
  CheckKeyText(key);
  return key;
}

// The parse is only a check: the text itself is encrypted, so its spacing and member order survive
// a round trip.
void EncryptFile(std::string_view keyText, const fs::path& in, const fs::path& out) {
  CheckKeyText(keyText);
  const std::string text = ReadAll(in);
  try {
    (void)engine::json::Parse(text);
  } catch (const engine::json::JsonException& e) {
    throw engine::FormatException(in.string() + " is not JSON: " + e.what());
  }
  // The client reads the text as UTF-8 without a byte-order mark.
  const auto bytes = crypto::EncryptText(keyText, engine::encoding::StripUtf8Bom(text));
  WriteAll(out, crypto::AsString(bytes));
}

void DecryptFile(std::string_view keyText, const fs::path& in, const fs::path& out) {
  // A malformed key is refused before the input is read.
  CheckKeyText(keyText);
  const std::string bytes = ReadAll(in);
  const std::string text = crypto::DecryptText(keyText, crypto::AsBytes(bytes));
  // The format has no checksum: another key passes the padding check about once in 256 tries and
  // gives noise, which is never JSON. Nothing is written then.
  try {
    (void)engine::json::Parse(text);
  } catch (const engine::json::JsonException&) {
    throw engine::CryptographicException(in.string() + " does not decrypt to JSON with this key");
  }
  WriteAll(out, text);
}

// For a single input file `out` is the output file itself; for a folder it is the folder that
// receives the outputs.
int EncryptPath(std::string_view keyText, const fs::path& in, const fs::path& out) {
  if (!fs::is_directory(in)) {
    EncryptFile(keyText, in, out);
    return 1;
  }
  int n = 0;
  for (const auto& file : FilesEndingWith(in, ".json")) {
    const std::string name = file.filename().string();
    EncryptFile(keyText, file, out / (name + ".bytes"));
    ++n;
  }
  return n;
}

int DecryptPath(std::string_view keyText, const fs::path& in, const fs::path& out) {
  if (!fs::is_directory(in)) {
    DecryptFile(keyText, in, out);
    return 1;
  }
  const std::string_view ext = Palvex::GameData::Tables::kTableExtension;
  int n = 0;
  for (const auto& file : FilesEndingWith(in, ext)) {
    std::string name = file.filename().string();
    // Cuts only the last part of the extension: "A.json.bytes" has 12 characters, loses 6 and
    // becomes "A.json".
    name.resize(name.size() - std::string_view(".bytes").size());
    DecryptFile(keyText, file, out / name);
    ++n;
  }
  return n;
}

}  // namespace Palvex::TablesTool
