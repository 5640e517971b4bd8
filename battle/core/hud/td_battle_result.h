// The content of the battle result popup (TDBattleResult): the localised "Victory" or "Defeat",
// the star row, the reward strip and a close button revealed last. Init fills it and plays the
// reveal in real time (so it plays while the battle stands still): the banner rises 1.5 and fades
// in (0.5 s, in-quintic) at scale 1.2, settles to scale 1 (0.3 s); the caption fades in (0.3 s); the
// stars rise 0.5 and fade in (0.3 s) at scale 1.5, settle (0.2 s); the strip (0.3 s) and the close
// button (0.3 s) fade in. At 2.2 s OnBtnCloseShowedEvent is raised and only then does the close
// button raise OnButtonCloseClickEvent. The reveal dies with the content.
// Main thread only.
#pragma once

#include "battle/core/hud/battle_screen.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/reward_strip.h"
#include "gamedata/gui/common/stars_ui.h"

namespace Palvex::Battle::Hud {

class TDBattleResult : public engine::Component, public ITDBattleResult {
 public:
  static constexpr float kRevealSeconds = 2.2f;

  engine::Ref<engine::Button> btnClose;
  engine::Ref<engine::Image> imageVictory;
  engine::Ref<engine::Text> textVictory;
  engine::Ref<GUI::Common::StarsUI> starsUI;
  engine::Ref<GUI::Common::RewardHorizontalScrollView> rewardHorizontalScrollView;
  engine::Ref<engine::Text> txtWinLose;

  void Init(int32_t star, const GameData::Data::Reward& reward, bool isWin) override;
  engine::Button* BtnClose() override { return btnClose.get(); }
  engine::Event<>& OnButtonCloseClickEvent() override { return onButtonCloseClickEvent; }
  engine::Event<>& OnBtnCloseShowedEvent() override { return onBtnCloseShowedEvent; }
  bool IsRevealed() const { return revealed; }

 private:
  void OnRevealed();

  engine::Event<> onButtonCloseClickEvent;
  engine::Event<> onBtnCloseShowedEvent;
  engine::Sequence reveal;
  bool revealed = false;
};

}  // namespace Palvex::Battle::Hud
