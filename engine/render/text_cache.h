// Texts rasterised once: each (string, font, pixel size, wrap width, alignment) becomes one white
// texture of an SDL renderer, tinted when drawn, and is kept while frames still draw it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::render {

// The font files texts are written with: the regular face, and the bold one (bold texts).
struct Fonts {
  std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Raises engine::IOException naming the file when a font of `fonts` cannot be opened.
void CheckFonts(const Fonts& fonts);

enum class TextAlign { Left = 0, Center = 1, Right = 2 };

struct TextKey {
  std::string text;
  bool bold = false;
  int pixelSize = 14;
  int wrapWidth = 0;  // 0: lines break only at '\n'
  TextAlign align = TextAlign::Left;
  bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
  size_t operator()(const TextKey& k) const;
};

class TextCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;  // ARGB8888, kept when asked (SetKeepSurfaces)
    int width = 0;
    int height = 0;
    int64_t lastFrame = 0;
  };

  TextCache(SDL_Renderer* renderer, Fonts fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of `key` (rasterised now when not kept); null for an empty text.
  const Entry* Get(const TextKey& key);
  // Ends a drawing: textures not drawn for `keepFrames` drawings are freed.
  void EndDrawing(int keepFrames = 120);

  // Keeps each text's picture beside its texture as well (for drawing straight into a surface).
  void SetKeepSurfaces(bool keep) { keepSurfaces_ = keep; }

  // How many texts were rasterised since the cache was made.
  int64_t rasterised() const { return rasterised_; }
  size_t size() const { return entries_.size(); }
  // The height of a line of the font at `pixelSize`.
  int LineHeight(bool bold, int pixelSize);

 private:
  TTF_Font* Font(bool bold, int pixelSize);

  SDL_Renderer* renderer_;
  Fonts fonts_;
  std::map<std::pair<bool, int>, TTF_Font*> fontsBySize_;
  std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
  int64_t drawing_ = 0;
  int64_t rasterised_ = 0;
  bool keepSurfaces_ = false;
};

}  // namespace engine::render
