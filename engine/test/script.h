// Command scripts for a Scenario (engine/test/scenario.h): the client's `--script` and tests.
//
// One command a line; blank lines and lines starting with '#' are skipped:
//   tap TARGET               press and release on a target (a name, path, text or "x,y" point)
//   drag FROM TO             press on FROM, move to TO, release (two targets; quote one with spaces)
//   type TEXT                type into the input field that has the focus
//   wait SECONDS             let SECONDS of simulated time pass
//   wait-until TEXT [SECS]   run until TEXT is on the screen, at most SECS (default 10) seconds
//   dump                     print the screen
//   expect TEXT              fail unless TEXT is on the screen
//   scene N                  load the scene with build index N
//   quit                     stop here
// TEXT and TARGET are the rest of the line, or one "double-quoted" word (\" and \\ inside).
// wait-until takes a last unquoted number as its seconds: quote a text that ends in a number.
// A tap takes two frames; the game's buttons animate before they act and take one click at a
// time, so a script waits (or waits until) after a tap.
//
// A file (or piped input) is read whole and checked first: a malformed line is refused with its
// line number and nothing runs; so is a script over 1 MB (a device or a stream without end) and a
// wait of more than an hour. At a terminal every line runs as it is typed, and a malformed line
// or a failed step is reported and the session goes on. A failed step prints the step and the
// screen. The exit status is 0 when every step passed, 1 when one failed, 2 for a malformed line.
#pragma once

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/test/scenario.h"

namespace engine::test {

struct ScriptCommand {
  enum class Kind { Tap, Drag, Type, Wait, WaitUntil, Dump, Expect, Scene, Quit };
  Kind kind = Kind::Dump;
  int line = 0;
  // The command as written (without surrounding blanks).
  std::string source;
  // The target or text; for drag, `text` is FROM and `to` is TO.
  std::string text;
  std::string to;
  double seconds = 0;
  int sceneIndex = 0;
};

class ScriptSyntaxError : public std::runtime_error {
 public:
  ScriptSyntaxError(int line, const std::string& message);
  int line() const { return line_; }
  // The message without the line number.
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

// The bounds of a script: its size as read from a file or a pipe, and each wait's seconds.
inline constexpr size_t kMaxScriptBytes = size_t{1} << 20;
inline constexpr double kMaxScriptWaitSeconds = 3600;

// None for a blank or comment line; raises ScriptSyntaxError for a malformed one.
std::optional<ScriptCommand> ParseScriptLine(std::string_view line, int lineNumber);
// Every command of a script; raises ScriptSyntaxError for its first malformed line.
std::vector<ScriptCommand> ParseScript(std::string_view text);

// Runs one command and writes what it did to `out` (a line, or the screen for dump); false for
// quit. Raises ScenarioFailure.
bool RunScriptCommand(Scenario& scenario, const ScriptCommand& command, std::ostream& out);

struct ScriptRunOptions {
  // Put before line numbers in messages ("start.txt:3: ...").
  std::string name = "script";
  // Lines run as they are read, errors do not end the run, and a prompt is shown.
  bool interactive = false;
};

// Reads and runs a script as described above; returns the exit status.
int RunScript(Scenario& scenario, std::istream& in, std::ostream& out, std::ostream& err,
              const ScriptRunOptions& options = {});

// The command list above, for a usage text.
const char* ScriptCommandsHelp();

}  // namespace engine::test
