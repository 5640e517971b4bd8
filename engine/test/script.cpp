/*
 * Reads a line-based command language and plays it on a Scenario, from a file or at a prompt.
 * ParseScriptLine turns one line into a ScriptCommand, RunScriptCommand carries it out and writes
 * its result, and RunScript ties the two together. A file is parsed completely before its first
 * command runs and stops at the first failure; a prompt parses and runs line by line and carries
 * on after errors. Syntax errors and failed steps travel as exceptions, which RunScript turns into
 * messages and an exit status.
 */
#include "engine/test/script.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <ostream>

#include "engine/content/scene.h"
#include "engine/core/application.h"

namespace engine::test {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A word's value has its quotes and escapes removed. begin is the offset of its first character,
// opening quote included, in the string that was split; quoted keeps "5" in quotes from being
// taken for a number.
struct Word {
  std::string value;
  size_t begin = 0;
  bool quoted = false;
};

// Blank-separated words; a word that starts with '"' runs to the closing quote.
std::vector<Word> Words(std::string_view s, int line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < s.size()) {
    if (IsBlank(s[i])) {
      ++i;
      continue;
    }
    Word w;
    w.begin = i;
    // A quote is special only at the start of a word; in a"b it is an ordinary character.
    if (s[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < s.size()) {
        char c = s[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Only an escaped quote or backslash loses its backslash; in any other pair, such as \n,
        // both characters stay.
        if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) c = s[i++];
        w.value += c;
      }
      if (!closed) throw ScriptSyntaxError(line, "a quote is not closed");
      // Without this check, "a"b would silently become two words.
      if (i < s.size() && !IsBlank(s[i])) throw ScriptSyntaxError(line, "text right after a closing quote");
    } else {
      while (i < s.size() && !IsBlank(s[i])) w.value += s[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

// The rest of a line as one text: the raw rest, or the value of one quoted word.
std::string TextOf(std::string_view rest, int line) {
  rest = TrimBlanks(rest);
  // Unquoted text keeps its inner blanks and any later quotes, so say "hi" is taken as it stands.
  if (rest.empty() || rest.front() != '"') return std::string(rest);
  std::vector<Word> words = Words(rest, line);
  if (words.size() != 1) throw ScriptSyntaxError(line, "text after the closing quote");
  return words.front().value;
}

std::optional<double> Number(const Word& w) {
  if (w.quoted || w.value.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(w.value.c_str(), &end);
  // The whole word must be a finite number: 5s is refused for what follows the digit, and 1e999
  // because it overflows to infinity.
  if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Accepts 0 up to and including kMaxScriptWaitSeconds; anything else is a syntax error, so a file
// with an overlong wait is refused before it runs.
double Seconds(const Word& w, const std::string& command, int line) {
  std::optional<double> v = Number(w);
  if (!v || *v < 0) throw ScriptSyntaxError(line, command + ": '" + w.value + "' is not a number of seconds");
  if (*v > kMaxScriptWaitSeconds) {
    throw ScriptSyntaxError(line, command + ": '" + w.value + "' is more than " +
                                      std::to_string(static_cast<int>(kMaxScriptWaitSeconds)) + " seconds");
  }
  return *v;
}

// Calls f(line, number) for every line, numbered from 1.
template <class F>
void ForEachLine(std::string_view text, F f) {
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    f(text.substr(0, end), ++number);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

}  // namespace

// The full message carries the line number, while the reason is kept without it for callers that
// print their own position.
ScriptSyntaxError::ScriptSyntaxError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line), reason_(message) {}

// Gives none for a blank line or a comment and throws ScriptSyntaxError for a malformed one. A #
// starts a comment only at the beginning of a line; after a command it belongs to the text.
std::optional<ScriptCommand> ParseScriptLine(std::string_view raw, int lineNumber) {
  std::string_view line = TrimBlanks(raw);
  if (line.empty() || line.front() == '#') return std::nullopt;
  size_t split = 0;
  while (split < line.size() && !IsBlank(line[split])) ++split;
  const std::string name(line.substr(0, split));
  const std::string_view rest = TrimBlanks(line.substr(split));

  ScriptCommand c;
  c.line = lineNumber;
  c.source = std::string(line);
  auto needText = [&](ScriptCommand::Kind kind, const char* what) {
    c.kind = kind;
    c.text = TextOf(rest, lineNumber);
    // Empty text is refused, also when written as "", because it would be found inside whatever
    // text is on the screen and the check would mean nothing.
    if (c.text.empty()) throw ScriptSyntaxError(lineNumber, name + " needs " + what);
  };
  auto nothingAfter = [&](ScriptCommand::Kind kind) {
    c.kind = kind;
    if (!rest.empty()) throw ScriptSyntaxError(lineNumber, name + " takes nothing after it");
  };

  if (name == "tap") {
    needText(ScriptCommand::Kind::Tap, "a target");
  } else if (name == "type") {
    needText(ScriptCommand::Kind::Type, "a text");
  } else if (name == "expect") {
    needText(ScriptCommand::Kind::Expect, "a text");
  } else if (name == "drag") {
    c.kind = ScriptCommand::Kind::Drag;
    std::vector<Word> words = Words(rest, lineNumber);
    // Two targets share the line, so it is split into words instead of being taken as one text; a
    // point such as 10,20 needs no quotes.
    if (words.size() != 2) {
      throw ScriptSyntaxError(lineNumber, "drag takes two targets, FROM and TO (quote one that has spaces)");
    }
    c.text = words[0].value;
    c.to = words[1].value;
  } else if (name == "wait") {
    c.kind = ScriptCommand::Kind::Wait;
    std::vector<Word> words = Words(rest, lineNumber);
    if (words.size() != 1) throw ScriptSyntaxError(lineNumber, "wait takes one number of seconds");
    c.seconds = Seconds(words[0], name, lineNumber);
  } else if (name == "wait-until") {
    c.kind = ScriptCommand::Kind::WaitUntil;
    c.seconds = Scenario::kDefaultWaitSeconds;
    std::vector<Word> words = Words(rest, lineNumber);
    std::string_view textPart = rest;
    // The last word is a time limit only if it is an unquoted number with something before it.
    // Home 30 waits up to 30 s for Home, 30 alone is the text to wait for, and "Level 5" in quotes
    // stays whole.
    if (words.size() >= 2 && Number(words.back())) {
      c.seconds = Seconds(words.back(), name, lineNumber);
      // Cuts the original line instead of joining words again, so blanks inside the text survive.
      // For Home 30 the number begins at offset 5, which leaves "Home " to be trimmed.
      textPart = rest.substr(0, words.back().begin);
    }
    c.text = TextOf(textPart, lineNumber);
    if (c.text.empty()) throw ScriptSyntaxError(lineNumber, "wait-until needs a text");
  } else if (name == "scene") {
    c.kind = ScriptCommand::Kind::Scene;
    std::vector<Word> words = Words(rest, lineNumber);
    std::optional<double> v = words.size() == 1 ? Number(words[0]) : std::nullopt;
    // The upper bound keeps the cast to int in range; 2.5 fails the whole-number test. Whether the
    // scene exists is checked only when the command runs.
    if (!v || *v < 0 || *v != std::floor(*v) || *v > 1e6) {
      throw ScriptSyntaxError(lineNumber, "scene takes one build index (a whole number)");
    }
    c.sceneIndex = static_cast<int>(*v);
  } else if (name == "dump") {
    nothingAfter(ScriptCommand::Kind::Dump);
  } else if (name == "quit") {
    nothingAfter(ScriptCommand::Kind::Quit);
  } else {
    throw ScriptSyntaxError(lineNumber, "unknown command '" + name +
                                            "' (tap, drag, type, wait, wait-until, dump, expect, scene, quit)");
  }
  return c;
}

// Stops at the first malformed line by letting its ScriptSyntaxError through.
std::vector<ScriptCommand> ParseScript(std::string_view text) {
  std::vector<ScriptCommand> commands;
  ForEachLine(text, [&](std::string_view line, int number) {
    if (auto c = ParseScriptLine(line, number)) commands.push_back(std::move(*c));
  });
  return commands;
}

// Returns false only for quit. A step that fails throws before its result is written, so the
// caller can finish the output line itself.
bool RunScriptCommand(Scenario& s, const ScriptCommand& c, std::ostream& out) {
  using Kind = ScriptCommand::Kind;
  switch (c.kind) {
    case Kind::Tap: {
      TapOutcome t = s.Tap(c.text);
      if (t.covered) {
        out << t.target << " is covered; the tap at " << PointText(t.point) << " went to " << t.hit;
      } else {
        out << "hit " << t.hit << " at " << PointText(t.point);
      }
      break;
    }
    case Kind::Drag: {
      const auto [from, to] = s.Drag(c.text, c.to);
      out << "dragged from " << PointText(from) << " to " << PointText(to);
      break;
    }
    case Kind::Type:
      s.Type(c.text);
      out << "typed";
      break;
    case Kind::Wait:
      s.Wait(c.seconds);
      out << "done";
      break;
    case Kind::WaitUntil: {
      char took[32];
      std::snprintf(took, sizeof took, "%.2f", s.WaitUntil(c.text, c.seconds));
      out << "shown after " << took << " s";
      break;
    }
    case Kind::Dump:
      out << s.Dump() << std::flush;
      // Returns here because the dump is written as it is, without the line end that closes the
      // other results.
      return true;
    case Kind::Expect:
      s.Expect(c.text);
      out << "shown";
      break;
    case Kind::Scene:
      s.Scene(c.sceneIndex);
      out << "loaded " << SceneManager::GetActiveScene().name;
      break;
    case Kind::Quit:
      return false;
  }
  out << std::endl;
  return true;
}

// Returns 0 when the script ran through or quit, 1 when a step failed, and 2 when input was
// refused or, at a prompt, a line was malformed.
int RunScript(Scenario& s, std::istream& in, std::ostream& out, std::ostream& err, const ScriptRunOptions& options) {
  auto where = [&](int line) {
    return options.interactive ? std::string() : options.name + ":" + std::to_string(line) + ": ";
  };
  // Runs one command; the exit status it leaves (0 to go on, -1 after quit).
  auto run = [&](const ScriptCommand& c) -> int {
    // An earlier command may have made the application quit; running more frames after that is
    // avoided, and the stop counts as a normal end.
    if (Application::quitRequested()) {
      out << where(c.line) << "the application has quit; the script stops here" << std::endl;
      return -1;
    }
    // A file's run names each command before what it did; at a terminal the typed line does.
    if (!options.interactive) {
      // A dump starts on a line of its own and quit has no result, so neither is followed by a
      // colon. Other commands read like "name:3: tap OK: hit ...".
      const bool alone = c.kind == ScriptCommand::Kind::Dump || c.kind == ScriptCommand::Kind::Quit;
      out << where(c.line) << c.source << (alone ? "\n" : ": ");
    }
    try {
      return RunScriptCommand(s, c, out) ? 0 : -1;
    } catch (const ScenarioFailure& f) {
      if (!options.interactive) out << "failed" << std::endl;
      err << where(c.line) << f.message() << "\n" << f.screen() << std::flush;
    } catch (const std::exception& e) {
      if (!options.interactive) out << "failed" << std::endl;
      err << where(c.line) << c.source << ": " << e.what() << "\n" << s.Dump() << std::flush;
    }
    return 1;
  };

  if (!options.interactive) {
    // The whole script is read and checked before anything runs, up to a bound: a device or a
    // stream without end is refused, as is one that cannot be read (a folder).
    std::string text;
    try {
      char chunk[1 << 14];
      // The last read usually comes up short and sets the fail state, yet gcount still reports its
      // bytes. With 20000 bytes the reads give 16384 and then 3616, and the next one ends the
      // loop.
      while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        // Checked after each chunk, so an endless stream is dropped at most one chunk past the
        // limit.
        if (text.size() > kMaxScriptBytes) {
          err << options.name << ": longer than " << (kMaxScriptBytes >> 10) << " KB; refused, nothing was run"
              << std::endl;
          return 2;
        }
      }
      // The loop ends the same way at the end of input and on a read error; only bad() tells them
      // apart. Throwing joins the path of streams set to raise exceptions.
      if (in.bad()) throw std::ios_base::failure("read error");
    } catch (const std::ios_base::failure&) {
      err << options.name << ": cannot be read; nothing was run" << std::endl;
      return 2;
    }
    std::vector<ScriptCommand> commands;
    bool malformed = false;
    // Parses line by line instead of through ParseScript, so that all malformed lines are reported
    // in one go.
    ForEachLine(text, [&](std::string_view line, int number) {
      try {
        if (auto c = ParseScriptLine(line, number)) commands.push_back(std::move(*c));
      } catch (const ScriptSyntaxError& e) {
        err << options.name << ":" << e.line() << ": " << e.reason() << "\n";
        malformed = true;
      }
    });
    if (malformed) {
      err << options.name << ": refused; nothing was run" << std::endl;
      return 2;
    }
    for (const ScriptCommand& c : commands) {
      const int status = run(c);
      // Quit leaves -1, which becomes a successful 0; a failed step ends the run with its own
      // status.
      if (status != 0) return status < 0 ? 0 : status;
    }
    return 0;
  }

  // The most serious status so far: at a prompt errors do not end the session, and a later success
  // or failed step does not lower a 2.
  int worst = 0;
  std::string line;
  int number = 0;
  while (true) {
    out << "> " << std::flush;
    if (!std::getline(in, line)) break;
    ++number;
    std::optional<ScriptCommand> c;
    try {
      c = ParseScriptLine(line, number);
    } catch (const ScriptSyntaxError& e) {
      err << e.reason() << std::endl;
      worst = 2;
      continue;
    }
    if (!c) continue;
    const int status = run(*c);
    // Quit ends the session but leaves the status of earlier errors standing.
    if (status < 0) break;
    if (status > worst) worst = status;
  }
  out << std::endl;
  return worst;
}

// The limits and the command list are written out by hand here, so they must be changed along with
// the constants and the parser.
const char* ScriptCommandsHelp() {
  return "  tap TARGET              press and release on a target\n"
         "  drag FROM TO            press on FROM, move to TO, release\n"
         "  type TEXT               type into the input field that has the focus\n"
         "  wait SECONDS            let SECONDS of simulated time pass\n"
         "  wait-until TEXT [SECS]  run until TEXT is on the screen, at most SECS (default 10)\n"
         "  dump                    print the screen\n"
         "  expect TEXT             fail unless TEXT is on the screen\n"
         "  scene N                 load the scene with build index N\n"
         "  quit                    stop\n"
         "Waits are at most 3600 seconds; a script file at most 1 MB.\n"
         "TEXT and TARGET are the rest of the line, or one \"double-quoted\" word; quote a\n"
         "wait-until text that ends in a number, and drag targets that have spaces.\n"
         "A TARGET is a point x,y (screen pixels, origin bottom left), or an object's name, the\n"
         "end of its path (Parent/Name) or its whole text, exact. Of several matches, the one a\n"
         "finger can reach is tapped; several reachable ones are refused with their paths; when\n"
         "all are covered the front-most is tapped (by name before by text) and whatever covers\n"
         "it takes the tap.\n"
         "On the screen means: inside a visible text, an object's exact name, or the scene's name.\n"
         "A tap takes two frames; the game's buttons animate before they act and take one click\n"
         "at a time, so wait (or wait-until) after a tap.\n";
}

}  // namespace engine::test
