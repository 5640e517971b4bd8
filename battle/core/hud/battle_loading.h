// The loading screen of a battle scene (BattleLoading) and the banner shown when a fight starts
// (GameReadyUI).
//
//  - AutoLoading(seconds, percent): three steps of seconds / 3 (game time), each adding percent / 3
//    to the bar (the bar's own setter, no completion check); after the first step the engine lets
//    go of unused assets; after the third, SetPercent(percent) puts the exact target.
//  - SetPercent: sets the bar; when it then shows exactly 1 the screen fades out over 0.3 s, then
//    OnLoadingCompleted is raised and the screen's object destroyed.
//  - WaitToPercent(percent, callback): a routine for the caller to start that runs the callback as
//    soon as the bar shows exactly that value (checked at its start and at every frame's end).
//  - GameReadyUI, on its first frame: scale 2 to 1 with a fade in (0.3 s), a hold of 1.1 s, scale to
//    3 with a fade out (0.5 s, out-circular); then its parent object is destroyed and
//    OnGameReadyCompleted raised (1.9 s of game time after the start).
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "battle/core/hud/battle_screen.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "foundation/gui/widgets.h"

namespace Palvex::Battle::Hud {

class BattleLoading : public engine::Component, public IBattleLoading {
 public:
  engine::Ref<GUI::Common::ProgressBar1> progressBar1;

  void AutoLoading(float seconds, float percent) override;
  void SetPercent(float percent) override;
  engine::Routine WaitToPercent(float percent, std::function<void()> callback) override;
  engine::Event<>& OnLoadingCompleted() override { return onLoadingCompleted; }
  float Percent() const { return progressBar1 ? progressBar1->Percent() : 0; }

  void Awake() override;

 private:
  engine::Routine AutoLoadingRt(float seconds, float percent);

  engine::Ref<engine::CanvasGroup> canvasWrp;
  engine::Event<> onLoadingCompleted;
};

class GameReadyUI : public engine::Component, public IGameReadyUI {
 public:
  engine::Ref<engine::Text> textMessage;

  void SetMessage(const std::string& text) override;
  engine::Event<>& OnGameReadyCompleted() override { return onGameReadyCompleted; }

  void Start() override;

 private:
  engine::Ref<engine::CanvasGroup> cg;
  engine::Sequence tweenSequence;
  engine::Event<> onGameReadyCompleted;
};

}  // namespace Palvex::Battle::Hud
