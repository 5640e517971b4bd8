/*
 * Connects the engine's frame loop to an SDL window and to screenshots. Start checks fonts and
 * paths and opens the window if one is asked for; from then on the two phase handlers do the work,
 * PumpEvents turning SDL events into engine input and DrawFrame painting the window and writing
 * the screenshots due. Screenshots go through a software screen of their own, so they work without
 * a window. Frames are counted in DrawFrame, and that count decides which screenshots are due or
 * pending.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/base/exceptions.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_dump.h"

namespace engine::render {

namespace {

bool EndsWithPng(const std::string& path) {
  // Five characters at least, so that a bare ".png" is refused.
  if (path.size() < 5) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return end == ".png";
}

// Raises IOException naming the file when a picture cannot be written there.
void CheckWritable(const std::string& path) {
  namespace fs = std::filesystem;
  // The overloads taking an error code do not throw on a failed query; they answer false, and the
  // checks below raise the one kind of error callers expect.
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) throw IOException("cannot write the screenshot '" + path + "': it is a folder");
  // A bare name such as "shot.png" has no parent and is meant for the working folder.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    throw IOException("cannot write the screenshot '" + path + "': the folder '" + folder.string() +
                      "' does not exist");
  }
  // A new file needs a writable folder; one that exists must be writable itself as well.
  if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(file, ec) && ::access(file.c_str(), W_OK) != 0)) {
    throw IOException("cannot write the screenshot '" + path + "': permission denied");
  }
}

// Removes the last UTF-8 code point.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Bytes of the form 10xxxxxx continue a code point, so removal goes on until its first byte is
    // gone: for C3 A9, A9 is popped, then C3, and the loop stops.
    if ((c & 0xC0) != 0x80) break;
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

InputField* FocusedInputField() {
  for (InputField* field : FindObjectsOfType<InputField>()) {
    if (field->isFocused()) return field;
  }
  return nullptr;
}

}  // namespace

std::optional<Screenshot> ParseScreenshot(const std::string& text, std::string& error) {
  // The first colon splits, so "12:a:b.png" means frame 12 and the path "a:b.png".
  const size_t colon = text.find(':');
  Screenshot s;
  if (colon != std::string::npos && colon > 0) {
    const std::string frame = text.substr(0, colon);
    char* end = nullptr;
    const long n = std::strtol(frame.c_str(), &end, 10);
    // strtol alone would take leading blanks and a sign; the digits test refuses " 3" and "+3".
    if (end && *end == '\0' && n >= 1 && frame.find_first_not_of("0123456789") == std::string::npos) s.frame = n;
    s.path = text.substr(colon + 1);
  }
  if (s.frame < 1 || !EndsWithPng(s.path)) {
    error = "--screenshot takes FRAME:FILE.png (a frame counted from 1 and a .png file), not '" + text + "'";
    return std::nullopt;
  }
  return s;
}

// Owns the SDL objects. The destructor takes them down in reverse of their making: the painters'
// textures need their renderer, the renderer its window, and the window the video subsystem.
struct WindowBackEnd::Impl {
  Fonts fonts;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<Painter> painter;
  std::unique_ptr<SoftwareScreen> software;
  bool videoStarted = false;
  // Set by PressBack: the button it pressed is to be let go at the next PumpEvents.
  bool releaseNext = false;

  ~Impl() {
    painter.reset();
    software.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

WindowBackEnd::WindowBackEnd() : impl_(std::make_unique<Impl>()) {
  Engine& engine = Engine::Get();
  // The handlers run every frame even without Start; then there is no window and no screenshot,
  // and only the frame count moves.
  engine.AddPhaseHandler(PhaseSlots::WindowEvents, [this] { PumpEvents(); });
  engine.AddPhaseHandler(PhaseSlots::Draw, [this] { DrawFrame(); });
}

WindowBackEnd::~WindowBackEnd() = default;

bool WindowBackEnd::DisplayAvailable(std::string& why) {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
    const std::string name = Lower(driver);
    // These drivers start without trouble but show nothing, so they are refused by name before the
    // trial start below.
    if (name == "dummy" || name == "offscreen") {
      why = "the video driver is '" + name + "'";
      return false;
    }
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  // SDL counts the starts of a subsystem, so this undoes only the trial and leaves video running
  // if it already was.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

void WindowBackEnd::Start(const WindowOptions& options) {
  StartSdlLibraries();
  // Fonts and paths are tested now, so that a mistake stops the start and does not show up many
  // frames later.
  CheckFonts(options.fonts);
  for (const Screenshot& s : options.screenshots) CheckWritable(s.path);
  impl_->fonts = options.fonts;
  screenshots_ = options.screenshots;
  // Stable, so that several screenshots of one frame keep the order they were given in.
  std::stable_sort(screenshots_.begin(), screenshots_.end(),
                   [](const Screenshot& a, const Screenshot& b) { return a.frame < b.frame; });
  if (!options.window) return;
  std::string why;
  if (!DisplayAvailable(why)) {
    throw InvalidOperationException("no display to open a window on (" + why + ")");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw InvalidOperationException(std::string("cannot start SDL's video: ") + SDL_GetError());
  // Set only after success, so that the destructor quits video just when this start is to be
  // undone.
  impl_->videoStarted = true;
  // SDL reads this hint when a texture is made, so it must be set before the painter makes its
  // first one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) throw InvalidOperationException(std::string("cannot open a window: ") + SDL_GetError());
  impl_->renderer = SDL_CreateRenderer(impl_->window, -1, 0);
  if (!impl_->renderer) throw InvalidOperationException(std::string("cannot draw in the window: ") + SDL_GetError());
  // The logical screen scaled into the window, letterboxed; SDL maps the mouse back onto it.
  SDL_RenderSetLogicalSize(impl_->renderer, Screen::width(), Screen::height());
  impl_->painter = std::make_unique<Painter>(impl_->renderer, impl_->fonts);
  SDL_StartTextInput();
}

std::vector<Screenshot> WindowBackEnd::pending() const {
  std::vector<Screenshot> out;
  for (const Screenshot& s : screenshots_) {
    // Frames already drawn are not pending, even if writing their picture failed; errors_ tells of
    // those.
    if (s.frame > frames_) out.push_back(s);
  }
  return out;
}

void WindowBackEnd::DrawFrame() {
  // Counted before the drawing, so the first frame is 1, as in the screenshot option.
  ++frames_;
  if (impl_->painter) {
    impl_->painter->Paint();
    SDL_RenderPresent(impl_->renderer);
  }
  for (const Screenshot& s : screenshots_) {
    if (s.frame != frames_) continue;
    try {
      // Made on first need and reused, so runs without screenshots do not pay for a second surface
      // and text cache.
      if (!impl_->software) impl_->software = std::make_unique<SoftwareScreen>(impl_->fonts);
      impl_->software->Draw();
      SavePng(impl_->software->surface(), s.path);
      Log::Info("screenshot of frame " + std::to_string(s.frame) + " written to " + s.path);
    } catch (const std::exception& e) {
      // A failed screenshot is noted and logged, and the frame loop goes on with the next one.
      errors_.push_back(e.what());
      Log::Error(e.what());
    }
  }
}

void WindowBackEnd::PumpEvents() {
  // The release comes a pump after the press, so that a frame can see the button down. It stands
  // before the window test because PressBack also works without a window.
  if (impl_->releaseNext) {
    Input::SetMouseButton(0, false);
    impl_->releaseNext = false;
  }
  if (!impl_->window) return;
  const float height = static_cast<float>(Screen::height());
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_MOUSEMOTION:
        // SDL counts y downwards and the engine upwards: at a height of 1080, y = 100 becomes 980.
        Input::SetMousePosition({static_cast<float>(e.motion.x), height - static_cast<float>(e.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // The position is set before the button, so that the press or release lands where this
        // event happened.
        Input::SetMousePosition({static_cast<float>(e.button.x), height - static_cast<float>(e.button.y)});
        Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      }
      case SDL_MOUSEWHEEL: {
        EventSystem* es = EventSystem::current();
        if (!es) break;
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        float lx = 0, ly = 0;
        // The mouse state is in window coordinates, unlike the motion and button events, which SDL
        // has already mapped to the logical size; without this the hit would be off in a scaled or
        // letterboxed window.
        SDL_RenderWindowToLogical(impl_->renderer, x, y, &lx, &ly);
        PointerEventData data(es);
        data.position = {lx, height - ly};
        data.scrollDelta = {e.wheel.preciseX, e.wheel.preciseY};
        std::vector<RaycastResult> hits;
        es->RaycastAll(data, hits);
        // Only the front hit starts the search for a scroll handler, which then goes up its
        // parents, so a list scrolls when the pointer is over one of its items.
        if (!hits.empty())
          ExecuteEvents::ExecuteHierarchy(hits.front().gameObject.get(), data, ExecuteEvents::scrollHandler);
        break;
      }
      case SDL_TEXTINPUT:
        // SDL delivers typed text as UTF-8; without a focused field it is dropped.
        if (InputField* field = FocusedInputField()) field->AppendText(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE) {
          (void)PressBack();
        } else if (e.key.keysym.sym == SDLK_BACKSPACE) {
          if (InputField* field = FocusedInputField()) {
            std::string text = field->text();
            PopCodePoint(text);
            field->SetText(text);
          }
        } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
          if (InputField* field = FocusedInputField()) field->DeactivateInputField();
        }
        break;
      default:
        break;
    }
  }
}

bool WindowBackEnd::PressBack() {
  const UiDump dump = TakeUiDump();
  // The first fitting node in the dump's order wins. The name test ignores case and takes any part
  // of the name, so "CloseButton" fits.
  for (const UiDumpNode* n : dump.Nodes()) {
    if (!n->widget || !n->reachable || n->interactable == false) continue;
    const std::string name = Lower(n->name);
    if (name.find("back") == std::string::npos && name.find("close") == std::string::npos) continue;
    // The press goes through the pointer at the node's centre, taking the same way as a real
    // click, and PumpEvents completes it with the release.
    Input::SetMousePosition(n->screenCenter());
    Input::SetMouseButton(0, true);
    impl_->releaseNext = true;
    return true;
  }
  return false;
}

}  // namespace engine::render
