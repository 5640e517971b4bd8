// The window back end: a desktop window that shows the screen and feeds the engine's input, and
// screenshots drawn by the software renderer at given frames. It is an engine service: drawing in
// the Render phase's Draw slot, the window's events in the Input phase's WindowEvents slot (before
// the UI reads the pointer), so the client's own frame loop and its script mode run unchanged.
//
// Input: the logical screen (engine::Screen, 1920 × 1080) is scaled into the window with
// letterboxing; the mouse (and touch, which SDL reports as the mouse too) moves the engine's
// pointer with y flipped (origin bottom left); the wheel scrolls the scroll view under the pointer;
// typed text goes to the focused input field (Backspace removes a character, Return ends the
// edit); Escape taps the front-most back or close button a finger reaches; closing the window
// asks the application to quit.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/text_cache.h"

namespace engine::render {

struct Screenshot {
  long frame = 0;  // counted from 1, the first frame run
  std::string path;
};

// "FRAME:FILE.png": none (and `error` set) for a malformed text.
std::optional<Screenshot> ParseScreenshot(const std::string& text, std::string& error);

struct WindowOptions {
  Fonts fonts;
  std::vector<Screenshot> screenshots;
  std::string title = "palvex";
  // Open a window. Without one (no display) only the screenshots are drawn.
  bool window = true;
};

class WindowBackEnd : public EngineService {
 public:
  WindowBackEnd();
  ~WindowBackEnd() override;

  // Checks the fonts and the screenshots' folders, opens the window when asked and starts drawing
  // and input. Raises IOException naming a font or screenshot file that cannot be used, and
  // InvalidOperationException when a window is asked for and there is no display.
  void Start(const WindowOptions& options);
  // Whether a display can take a window (SDL's video driver is neither missing, dummy nor offscreen).
  static bool DisplayAvailable(std::string& why);

  // Screenshots whose frame has not come yet.
  std::vector<Screenshot> pending() const;
  // The errors of screenshots that could not be written, one line each.
  const std::vector<std::string>& errors() const { return errors_; }
  long frames() const { return frames_; }

  // What Escape does: a tap through the input on the front-most back or close button a finger
  // reaches (pressed for the next frame, released the frame after); false when there is none.
  bool PressBack();

 private:
  struct Impl;
  void DrawFrame();
  void PumpEvents();

  std::unique_ptr<Impl> impl_;
  std::vector<Screenshot> screenshots_;
  std::vector<std::string> errors_;
  long frames_ = 0;
};

}  // namespace engine::render
