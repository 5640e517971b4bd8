// The tower-defence battle screen's own parts:
//  - TDBattleUI: the control bar with a pre-fight group (the back button, which loads the campaign
//    scene) and a fight group shown by StartBattle (1 s fade in), from when on the pause, Auto and
//    speed buttons work; giving up in the pause popup loads the campaign scene at once.
//  - BattleNoticeUI: a centred notice that fades in (1 s) and stays, or fades in for 2/3 and out
//    for 1/3 of a given time; HideNotice fades out in 1 s, ForceHide hides at once. Each call cuts
//    the running fade; every fade is in game time.
//  - StatsUI2 (one number) and StatsUI3 ("amount / total").
//  - TDBattleDefeat: a defeat panel whose buttons load the hero list (3), the gear combination
//    screen (4) or the campaign (8).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "battle/core/hud/battle_ui.h"
#include "battle/td/td_battle_screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace Palvex::TDBattle {

class TDBattleUI : public Battle::Hud::BattleUI, public ITDBattleUI {
 public:
  engine::Ref<engine::CanvasGroup> befFightCg;
  engine::Ref<engine::CanvasGroup> fightCg;
  engine::Ref<engine::Button> btnBack;

  float Speed() const override { return BattleUI::Speed(); }
  bool Auto() const override { return BattleUI::Auto(); }
  void SetData(float speed, bool isAuto) override { BattleUI::SetData(speed, isAuto); }
  void StartBattle() override;
  engine::Event<bool>& OnAutoChangeEvent() override { return BattleUI::OnAutoChangeEvent; }
  engine::Button* BtnAuto() override { return btnAuto.get(); }
  engine::Button* BtnSpeed() override { return btnSpeed.get(); }
  bool IsFightStarted() const { return fightStarted; }

 protected:
  void OnStart() override;

 private:
  bool fightStarted = false;
};

class BattleNoticeUI : public engine::Component, public IBattleNoticeUI {
 public:
  engine::Ref<engine::CanvasGroup> cg;
  engine::Ref<engine::Text> textMessage;

  void ShowNotice(const std::string& text) override;
  void ShowNotice(const std::string& text, float time) override;
  void HideNotice() override;
  void ForceHide() override;
  const std::string& Text() const { return text; }

 private:
  void Write(const std::string& value);
  std::string text;
};

class StatsUI2 : public engine::Component, public IStatsUI2 {
 public:
  engine::Ref<engine::Text> TextAmount;
  void SetAmount(int32_t value) override;
  int32_t Amount() const { return amount; }

 private:
  int32_t amount = 0;
};

class StatsUI3 : public engine::Component, public IStatsUI3 {
 public:
  engine::Ref<engine::Text> TextInfo;
  void SetAmount(int32_t value) override;
  void SetTotal(int32_t value) override;
  int32_t Amount() const { return amount; }
  int32_t Total() const { return total; }

 private:
  void Write();
  int32_t amount = 0;
  int32_t total = 0;
};

class TDBattleDefeat : public engine::Component {
 public:
  engine::Ref<engine::Button> UpgradeYourHero;
  engine::Ref<engine::Button> MechanicYourGear;
  engine::Ref<engine::Button> UnlockMoreHero;
  engine::Ref<engine::Button> btnSkip;
  void Start() override;
};

}  // namespace Palvex::TDBattle
