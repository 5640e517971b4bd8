// Internal to the start-up content: its canvases and buttons made in a line each.
#pragma once

#include <string>

#include "content/foundation/ui_build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/buttons.h"

namespace content::startup {

// A screen-overlay canvas that scales with the screen from 1920 x 1080.
inline engine::Canvas* ScreenCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr) {
  engine::Canvas* canvas = engine::CreateCanvas(name, engine::RenderMode::ScreenSpaceOverlay, parent);
  canvas->SetSortingOrder(sortingOrder);
  auto* scaler = canvas->gameObject()->GetComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  return canvas;
}

// A coloured button with a caption.
inline engine::Button* CaptionButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                                     engine::Vector2 position, engine::Color colour) {
  engine::GameObject* g = engine::CreateUIObject(name, parent);
  build::Place(g, build::kCentre, position, {420, 110});
  g->AddComponent<engine::Image>()->SetColor(colour);
  auto* button = g->AddComponent<Palvex::GUI::Common::AnimatedScaleButton>();
  build::Label("Caption", g->transform(), caption, 40, build::kCentre, {0, 0}, {400, 100});
  return button;
}

}  // namespace content::startup
