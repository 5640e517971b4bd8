// palvex-tables: encrypts and decrypts the game's table files and checks the tables.
//
//   palvex-tables encrypt <in> <out> [--settings FILE] [--key TEXT]
//   palvex-tables decrypt <in> <out> [--settings FILE] [--key TEXT]
//   palvex-tables check <folder> [--settings FILE] [--key TEXT] [--sprites FILE]
//   palvex-tables texts <folder> [--settings FILE] [--key TEXT]
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/sprite_list.h"
#include "tools/tables/check_loaders.h"
#include "tools/tables/checks.h"
#include "tools/tables/table_files.h"
#include "tools/tables/table_images.h"
#include "tools/tables/table_set.h"
#include "tools/tables/table_texts.h"

namespace {

namespace fs = std::filesystem;
using namespace Palvex::TablesTool;

// Printed to stderr with exit code 2 when the arguments cannot be used.
constexpr const char* kUsage =
    "usage:\n"
    "  palvex-tables encrypt <in> <out> [--settings FILE] [--key TEXT]\n"
    "      a .json file to an encrypted file, or every <name>.json of a folder to <out>/<name>.json.bytes\n"
    "  palvex-tables decrypt <in> <out> [--settings FILE] [--key TEXT]\n"
    "      an encrypted file to its JSON, or every <name>.json.bytes of a folder to <out>/<name>.json\n"
    "  palvex-tables check <folder> [--settings FILE] [--key TEXT] [--sprites FILE]\n"
    "      reads every table of the folder (<name>.json, or <name>.json.bytes with the key) and checks them;\n"
    "      encrypted tables are also loaded through the client's own table loaders; with a sprites list\n"
    "      (data/sprites.json), every picture a table names must be in it\n"
    "  palvex-tables texts <folder> [--settings FILE] [--key TEXT]\n"
    "      lists the localisation keys the tables carry (names, descriptions, tutorial messages), one a line\n"
    "The key text is the \"aes_key\" of the settings file when that file exists, otherwise --key\n"
    "(prefer the settings file: a command line is visible to other users of the machine).\n";

// The optional members keep "not given" apart from an empty value, which decides whether a key is
// resolved and whether pictures are checked.
struct Args {
  std::string command;
  std::vector<std::string> paths;
  std::optional<fs::path> settings;
  std::optional<std::string> key;
  std::optional<fs::path> sprites;
};

// Sorts the arguments without judging the command or the number of paths; Run does that. Options
// may stand before or after the paths, and a repeated option takes its last value.
std::optional<Args> Parse(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Args a;
  a.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    if (s == "--settings" && i + 1 < argc) {
      a.settings = fs::path(argv[++i]);
    } else if (s == "--key" && i + 1 < argc) {
      a.key = std::string(argv[++i]);
    } else if (s == "--sprites" && i + 1 < argc) {
      a.sprites = fs::path(argv[++i]);
    } else if (!s.empty() && s[0] == '-') {
      return std::nullopt;
    } else {
      a.paths.push_back(s);
    }
  }
  return a;
}

// Looks at the folder's direct entries only and stops at the first match.
bool HasEncryptedTables(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().string().ends_with(".json.bytes")) return true;
  }
  return false;
}

// The addresses of a sprites list file.
std::set<std::string> ListedSprites(const fs::path& file) {
  // Binary mode hands the parser the bytes as stored, with no line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw engine::IOException("cannot read the sprites list " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  std::set<std::string> listed;
  for (const auto& e : engine::ParseSpriteList(text.str(), file.string())) listed.insert(e.address);
  return listed;
}

// Returns 0 on success, 1 when the tables have problems and -1 when the command or its path count
// is wrong, which main answers with the usage text. Failures such as a missing folder are thrown
// instead.
int Run(const Args& a) {
  if (a.command == "encrypt" || a.command == "decrypt") {
    if (a.paths.size() != 2) return -1;
    const std::string key = ResolveKeyText(a.settings, a.key);
    const int n = a.command == "encrypt" ? EncryptPath(key, a.paths[0], a.paths[1]) : DecryptPath(key, a.paths[0], a.paths[1]);
    // The command word doubles as the verb: "encrypt" plus "ed" gives "encrypted".
    std::cout << a.command << "ed " << n << (n == 1 ? " file" : " files") << " into " << a.paths[1] << "\n";
    return 0;
  }
  if (a.command == "check" || a.command == "texts") {
    if (a.paths.size() != 1) return -1;
    std::optional<std::string> key;
    // Plain JSON folders need no key, so one is resolved only when the settings file exists or
    // --key was given. A settings path that does not exist, without --key, leaves the key unset
    // instead of stopping here.
    if ((a.settings && fs::exists(*a.settings)) || a.key) key = ResolveKeyText(a.settings, a.key);
    if (!fs::is_directory(a.paths[0])) throw engine::IOException(a.paths[0] + " is not a folder");
    FolderSource source(a.paths[0], key);
    Report report;
    const TableSet tables = LoadTables(source, report);
    if (a.command == "texts") {
      // The key list goes to stdout and the errors to stderr, so a caller reading stdout gets
      // either the list or nothing.
      if (!report.Ok()) {
        std::cerr << report.Text();
        return 1;
      }
      for (const auto& k : LocalisationKeys(tables)) std::cout << k << "\n";
      return 0;
    }
    // The rule checks read the tables together: with one missing they would only repeat its absence.
    int unread = 0;
    // Counts against the catalogue, not against the files found, so a table with no file in the
    // folder is counted as well.
    for (const auto& t : Palvex::GameData::Tables::kCatalogue) unread += tables.Loaded(t.file) ? 0 : 1;
    if (unread == 0) {
      CheckTables(tables, report);
      // Picture names are checked only on request, since the list comes from a separate file.
      if (a.sprites) CheckImagesListed(tables, ListedSprites(*a.sprites), report);
      // Encrypted tables are also read the client's way, through the managers' loaders.
      if (key && HasEncryptedTables(a.paths[0])) CheckWithManagerLoaders(a.paths[0], *key, report);
    } else {
      std::cout << report.Text() << unread << " table(s) could not be read; the rule checks need every table\n";
      return 1;
    }
    // The report also holds what LoadTables added, so a loading error fails the check even when
    // each table counts as loaded.
    if (report.Ok()) {
      std::cout << "all " << Palvex::GameData::Tables::kCatalogue.size() << " tables of " << a.paths[0] << " are sound\n";
      return 0;
    }
    std::cout << report.Text() << report.Issues().size() << " problem(s) in " << a.paths[0] << "\n";
    return 1;
  }
  return -1;
}

}  // namespace

// Exit codes let scripts tell the outcomes apart: 0 for success, 1 for problems found in the
// tables, 2 for wrong usage or an exception that stopped the work.
int main(int argc, char** argv) {
  auto args = Parse(argc, argv);
  if (!args) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    const int rc = Run(*args);
    if (rc < 0) {
      std::cerr << kUsage;
      return 2;
    }
    return rc;
  } catch (const std::exception& e) {
    std::cerr << "palvex-tables: " << e.what() << "\n";
    return 2;
  }
}
