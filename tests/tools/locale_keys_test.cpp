// The English table (data/locales/en.json) holds every text the game looks up: the tables' texts,
// and every key the code passes to a lookup as a literal or as a constant spelt with a literal.
//
// The code's keys are read from the sources (api, app, battle, content, engine, foundation,
// gamedata, net, screens, tools): every call of a lookup function below whose first argument is
// string literals, a constant defined with `constexpr ... = "..."`, or a choice `cond ? a : b` of
// those.
// A key computed at run time (a table's text, a parameter) is not a literal key and is left to
// the tables' check. A new function that looks its argument up belongs in kLookups.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/json_document.h"
#include "tests/tools/tables_test_util.h"
#include "tools/tables/table_set.h"
#include "tools/tables/table_texts.h"

namespace {

using namespace tables_test;

// The functions that look their first argument up in the locale table: the engine's, and the
// helpers that hand their argument to it.
const char* const kLookups[] = {"Localization::Get", "Localized", "LocalisedText", "ShowCaption", "ShowErrorToast"};

const char* const kSourceFolders[] = {"api",        "app",      "battle", "content", "engine",
                                      "foundation", "gamedata", "net",    "screens", "tools"};

struct Token {
  enum Kind { Word, Text, Mark } kind;
  std::string value;  // a word with its "::" parts, a literal's decoded text, or one character
};

// The tokens of a C++ source, comments left out; raw strings and character literals are read
// whole so their quotes end nothing, and digit separators start none.
std::vector<Token> Tokens(const std::string& s) {
  std::vector<Token> out;
  size_t i = 0;
  auto word = [&](size_t at) { return std::isalnum(static_cast<unsigned char>(s[at])) || s[at] == '_'; };
  while (i < s.size()) {
    const char c = s[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
      if (i == std::string::npos) i = s.size();
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      i = i == std::string::npos ? s.size() : i + 2;
    } else if (c == 'R' && i + 1 < s.size() && s[i + 1] == '"' && (i == 0 || !word(i - 1))) {
      const size_t open = s.find('(', i);
      const std::string end = ")" + s.substr(i + 2, open - i - 2) + "\"";
      const size_t close = s.find(end, open);
      out.push_back({Token::Text, s.substr(open + 1, close - open - 1)});
      i = close + end.size();
    } else if (c == '\'' && i > 0 && word(i - 1)) {
      ++i;  // a digit separator (10'000)
    } else if (c == '"' || c == '\'') {
      std::string text;
      for (++i; i < s.size() && s[i] != c; ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
          const char e = s[++i];
          text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
        } else {
          text += s[i];
        }
      }
      ++i;
      if (c == '"') out.push_back({Token::Text, text});
    } else if (word(i)) {
      size_t j = i;
      while (j < s.size() && (word(j) || (s.compare(j, 2, "::") == 0 && j + 2 < s.size() && word(j + 2)))) {
        j += s[j] == ':' ? 2 : 1;
      }
      out.push_back({Token::Word, s.substr(i, j - i)});
      i = j;
    } else {
      out.push_back({Token::Mark, std::string(1, c)});
      ++i;
    }
  }
  return out;
}

std::string LastPart(const std::string& name) {
  const size_t at = name.rfind("::");
  return at == std::string::npos ? name : name.substr(at + 2);
}

struct Sources {
  // Constants spelt with a literal, by their bare name (a name defined twice keeps both texts).
  std::map<std::string, std::set<std::string>> constants;
  // Each lookup call's first argument, with where it is.
  struct Call {
    std::vector<Token> argument;
    std::string where;
  };
  std::vector<Call> calls;
  std::set<std::string> lookupsSeen;
};

void Scan(const std::vector<Token>& t, const std::string& file, Sources& out) {
  bool constexprStatement = false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == Token::Mark && (t[i].value == ";" || t[i].value == "{" || t[i].value == "}")) {
      constexprStatement = false;
    }
    if (t[i].kind == Token::Word && t[i].value == "constexpr") constexprStatement = true;
    // NAME = "literal" "literal" ;
    if (constexprStatement && t[i].kind == Token::Word && i + 2 < t.size() && t[i + 1].value == "=" &&
        t[i + 2].kind == Token::Text) {
      std::string text;
      size_t j = i + 2;
      for (; j < t.size() && t[j].kind == Token::Text; ++j) text += t[j].value;
      if (j < t.size() && t[j].value == ";") out.constants[LastPart(t[i].value)].insert(text);
    }
    if (t[i].kind != Token::Word || i + 1 >= t.size() || t[i + 1].value != "(") continue;
    for (const char* lookup : kLookups) {
      const std::string name = t[i].value;
      const std::string want = lookup;
      const bool matches = name == want || (name.size() > want.size() && name.ends_with("::" + want)) ||
                           (want.find("::") == std::string::npos && LastPart(name) == want);
      if (!matches) continue;
      out.lookupsSeen.insert(want);
      Sources::Call call{{}, file};
      int depth = 0;
      for (size_t j = i + 2; j < t.size(); ++j) {
        const std::string& v = t[j].value;
        if (t[j].kind == Token::Mark && (v == "(" || v == "{" || v == "[")) ++depth;
        if (t[j].kind == Token::Mark && (v == ")" || v == "}" || v == "]")) {
          if (depth == 0) break;
          --depth;
        }
        if (depth == 0 && t[j].kind == Token::Mark && v == ",") break;
        call.argument.push_back(t[j]);
      }
      out.calls.push_back(std::move(call));
      break;
    }
  }
}

// The keys an argument names: literals, a literal constant, or a choice of those; none for a key
// computed at run time.
std::vector<std::string> KeysOf(const std::vector<Token>& argument, const Sources& s) {
  auto simple = [&](std::vector<Token>::const_iterator from, std::vector<Token>::const_iterator to,
                    std::vector<std::string>& keys) {
    if (from == to) return false;
    if (std::all_of(from, to, [](const Token& k) { return k.kind == Token::Text; })) {
      std::string text;
      for (auto it = from; it != to; ++it) text += it->value;
      keys.push_back(text);
      return true;
    }
    if (to - from == 1 && from->kind == Token::Word) {
      auto c = s.constants.find(LastPart(from->value));
      if (c == s.constants.end()) return false;
      keys.insert(keys.end(), c->second.begin(), c->second.end());
      return true;
    }
    return false;
  };
  std::vector<std::string> keys;
  if (simple(argument.begin(), argument.end(), keys)) return keys;
  auto question = std::find_if(argument.begin(), argument.end(), [](const Token& k) { return k.value == "?"; });
  if (question == argument.end()) return {};
  auto colon = std::find_if(question, argument.end(), [](const Token& k) { return k.value == ":"; });
  if (colon == argument.end()) return {};
  std::vector<std::string> both;
  if (!simple(question + 1, colon, both) || !simple(colon + 1, argument.end(), both)) return {};
  return both;
}

// Every literal key the code looks up, with the first place that does.
std::map<std::string, std::string> CodeKeys(std::set<std::string>* lookupsSeen = nullptr) {
  Sources sources;
  for (const char* folder : kSourceFolders) {
    for (const auto& e : fs::recursive_directory_iterator(SourceDir() / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      Scan(Tokens(ReadFile(e.path())), fs::relative(e.path(), SourceDir()).string(), sources);
    }
  }
  std::map<std::string, std::string> keys;
  for (const auto& call : sources.calls) {
    for (const std::string& key : KeysOf(call.argument, sources)) keys.emplace(key, call.where);
  }
  if (lookupsSeen) *lookupsSeen = sources.lookupsSeen;
  return keys;
}

std::set<std::string> EnglishKeys() {
  const auto doc = engine::json::Parse(ReadFile(SourceDir() / "data" / "locales" / "en.json"));
  std::set<std::string> keys;
  for (const auto& [key, value] : doc.items()) keys.insert(key);
  return keys;
}

// The scanner reads every form of lookup the code uses; each form's example must be among the keys.
TEST(LocaleKeys, TheSourcesAreReadForEveryFormOfLookup) {
  std::set<std::string> seen;
  const auto keys = CodeKeys(&seen);
  for (const char* lookup : kLookups) EXPECT_TRUE(seen.count(lookup)) << lookup << " is no longer called";
  struct Form {
    const char* what;
    const char* key;
  };
  const Form forms[] = {
      {"a literal", "No connection"},
      {"literals joined over lines", "Failed to claim battle result for an unknown reason. If you think this is a "
                                     "server fault, feel free to contact us!"},
      {"a choice of literals", "Defeat"},
      {"a constant of a struct", "You don't have gear to equip"},
      {"a constant of a class", "Advertisement is not ready"},
      {"a helper given a literal", "Loading game assets"},
  };
  for (const Form& f : forms) EXPECT_TRUE(keys.count(f.key)) << f.what << ": \"" << f.key << "\" not found";
}

TEST(LocaleKeys, TheEnglishTableHoldsEveryKeyOfTheCodeAndTheTables) {
  const std::set<std::string> english = EnglishKeys();
  std::vector<std::string> missing;
  for (const auto& [key, where] : CodeKeys()) {
    if (!english.count(key)) missing.push_back("\"" + key + "\" (" + where + ")");
  }
  Palvex::TablesTool::FolderSource source(SourceDir() / "data" / "tables");
  Palvex::TablesTool::Report report;
  const auto tables = Palvex::TablesTool::LoadTables(source, report);
  ASSERT_TRUE(report.Ok()) << report.Text();
  for (const std::string& key : Palvex::TablesTool::LocalisationKeys(tables)) {
    if (!english.count(key)) missing.push_back("\"" + key + "\" (data/tables)");
  }
  EXPECT_EQ(missing, std::vector<std::string>{}) << "not in data/locales/en.json";
}

}  // namespace
