/*
 * Turns each distinct text into a white texture once and hands it out again on later frames. Get
 * finds or rasterises the entry and stamps it with the number of the current drawing; EndDrawing
 * frees entries whose stamp is too old, then moves the number on. Fonts are opened on first use
 * per face and size, and stay open until the cache is destroyed.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <vector>

#include "engine/base/exceptions.h"

namespace engine::render {

void CheckFonts(const Fonts& fonts) {
  for (const std::string* path : {&fonts.regular, &fonts.bold}) {
    // The size does not matter here; opening the file is the whole test.
    TTF_Font* font = TTF_OpenFont(path->c_str(), 12);
    if (!font) throw IOException("cannot open the font '" + *path + "': " + TTF_GetError());
    TTF_CloseFont(font);
  }
}

size_t TextKeyHash::operator()(const TextKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  for (int v : {k.bold ? 1 : 0, k.pixelSize, k.wrapWidth, static_cast<int>(k.align)}) {
    // Each step mixes in the hash so far, so the same number in another field gives another
    // result.
    h ^= static_cast<size_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  }
  return h;
}

TextCache::TextCache(SDL_Renderer* renderer, Fonts fonts) : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    // Textures need their renderer, so the cache must be destroyed before it.
    SDL_DestroyTexture(entry.texture);
    SDL_FreeSurface(entry.surface);
  }
  for (auto& [key, font] : fontsBySize_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(bool bold, int pixelSize) {
  auto [it, added] = fontsBySize_.try_emplace({bold, pixelSize}, nullptr);
  if (added) {
    const std::string& path = bold ? fonts_.bold : fonts_.regular;
    it->second = TTF_OpenFont(path.c_str(), pixelSize);
    if (!it->second) throw IOException("cannot open the font '" + path + "': " + TTF_GetError());
  }
  return it->second;
}

int TextCache::LineHeight(bool bold, int pixelSize) { return TTF_FontLineSkip(Font(bold, pixelSize)); }

const TextCache::Entry* TextCache::Get(const TextKey& key) {
  if (key.text.empty()) return nullptr;
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    TTF_Font* font = Font(key.bold, key.pixelSize);
    // The alignment is a state of the font, shared by all keys of this face and size, so it is set
    // before each rasterising.
    TTF_SetFontWrappedAlign(font, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    // White lets a tint at drawing time give exactly the tint's colour, so one texture serves
    // every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(key.wrapWidth));
    ++rasterised_;
    Entry entry;
    if (surface) {
      entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.width = surface->w;
      entry.height = surface->h;
      // Only texts rasterised while keeping is on get a surface; earlier entries stay without one.
      if (keepSurfaces_) entry.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    // A failed text is stored too, with a null texture: later calls return null without trying
    // again while the entry is kept.
    it = entries_.emplace(key, entry).first;
  }
  it->second.lastFrame = drawing_;
  return it->second.texture ? &it->second : nullptr;
}

void TextCache::EndDrawing(int keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With 120, an entry last used in drawing 5 is freed at the end of drawing 125. Pointers got
    // from Get may dangle after this.
    if (drawing_ - it->second.lastFrame >= keepFrames) {
      SDL_DestroyTexture(it->second.texture);
      SDL_FreeSurface(it->second.surface);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++drawing_;
}

}  // namespace engine::render
