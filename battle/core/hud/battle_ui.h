// The control bar of a battle (BattleUI): pause, Auto and speed, all acting through the engine's
// time scale (1 normal, 2 double, 0 paused), and the content of its pause popup (BattlePause).
//
//  - Gates: Auto and speed need campaign chapter 4 won, pause chapter 5 (a star in the chapter's
//    progress record); a gated click shows the warning toast "Your need to complete chapter {0} to
//    unlock the feature" with the chapter number and changes nothing. Auto and speed do nothing
//    while paused (no toast); speed toggles 1 and 2 and leaves any other value alone.
//  - PauseGame: nothing while tutorial 1, 3, 5, 7 or 9 is in progress or the pause button is not
//    available; otherwise the pause flips (time scale 0, or the chosen speed) and the pause popup
//    "Assets/Prefabs/GUI/TDBattle/BattlePause.prefab" opens; its Continue flips back, its Give up
//    sets the time scale to 1 and then raises OnGiveUpBtnClickEvent. Losing the application's focus
//    while running pauses the same way, without the chapter-5 gate.
//  - BattlePause: the music and sound switches start from the stored settings (no event), and each
//    change goes to the audio manager and the settings file at once.
// Main thread only.
#pragma once

#include <cstdint>

#include "battle/core/addresses.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/widgets.h"

namespace Palvex::Battle::Hud {

class BattleUI : public engine::Component {
 public:
  static constexpr const char* kBattlePauseAddress = content::kBattlePauseAddress;
  static constexpr int32_t kAutoAndSpeedChapter = 4;
  static constexpr int32_t kPauseChapter = 5;

  // Set in the scene.
  engine::Ref<engine::Button> btnPause;
  engine::Ref<engine::Image> imagePause;
  engine::Ref<engine::Image> imagePauseActive;
  engine::Ref<engine::Button> btnAuto;
  engine::Ref<engine::Image> imageAuto;
  engine::Ref<engine::Image> imageAutoActive;
  engine::Ref<engine::Button> btnSpeed;
  engine::Ref<engine::Text> textSpeed;

  engine::Event<bool> OnAutoChangeEvent;
  engine::Event<> OnGiveUpBtnClickEvent;

  float Speed() const { return speed; }
  void SetSpeed(float value);
  bool Auto() const { return auto_; }
  bool IsPauseGame() const { return isPauseGame; }
  bool IsEnableBtnAuto() const { return isEnableBtnAuto; }
  void SetIsEnableBtnAuto(bool value);
  bool IsEnableBtnSpeed() const { return isEnableBtnSpeed; }
  void SetIsEnableBtnSpeed(bool value);
  bool IsEnableBtnPause() const { return isEnableBtnPause; }
  void SetIsEnableBtnPause(bool value);
  engine::Button* BtnAutoButton() const { return btnAuto.get(); }
  engine::Button* BtnSpeedButton() const { return btnSpeed.get(); }

  void SetData(float speed);
  void SetData(float speed, bool isAuto);

  void OnBtnPauseClick();
  void OnBtnAutoClick();
  void OnBtnSpeedClick();
  void PauseGame();

  void Start() override { OnStart(); }
  void OnApplicationFocus(bool focused) override;

 protected:
  virtual void OnStart();
  void Init();
  void AddButtonListener();
  void SetAuto(bool value);
  void SetIsPauseGame(bool value);

 private:
  static bool ChapterWon(int32_t chapterId);
  static void ShowGateToast(int32_t chapterId);
  void OnContinue();
  void OnGiveUp();

  bool isPauseGame = false;
  float speed = 1;
  bool auto_ = false;
  bool isEnableBtnAuto = true;
  bool isEnableBtnSpeed = true;
  bool isEnableBtnPause = true;
};

class BattlePause : public engine::Component {
 public:
  engine::Ref<engine::Button> buttonGiveUp;
  engine::Ref<engine::Button> buttonContinue;
  engine::Ref<GUI::Common::ToggleSwitchUI> music;
  engine::Ref<GUI::Common::ToggleSwitchUI> soundFx;

  engine::Event<> OnContinueEvent;
  engine::Event<> OnGiveUpBtnClick;

  void Start() override;

 private:
  void ClosePopup();
};

}  // namespace Palvex::Battle::Hud
