/*
 * Keeps the control bar's flags, its pictures and the engine's time scale in step by sending state
 * changes through setters that store a value and redraw its widgets at once. Start applies the
 * defaults and then attaches the click handlers. A pause click passes the chapter gate and reaches
 * PauseGame, which opens the popup and subscribes to its two events. The popup content holds no
 * pointer to the bar: it reports Continue or Give up through those events and closes itself.
 */
#include "battle/core/hud/battle_ui.h"

#include <cmath>
#include <string>

#include "engine/content/locale.h"
#include "engine/core/time.h"
#include "foundation/audio/audio_manager.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/setting_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"

namespace Palvex::Battle::Hud {

namespace {

using GameData::LocalDataManager;

void Show(engine::Image* image, bool shown) {
  if (image) image->gameObject()->SetActive(shown);
}

void ShowButton(engine::Button* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

}  // namespace

// --- State ---

void BattleUI::SetSpeed(float value) {
  // The label is rounded to a whole number while the field and the time scale keep the fraction:
  // 1.5 shows "2" and runs at 1.5. The time scale is written without looking at isPauseGame, so a
  // call during a pause starts time running again.
  speed = value;
  if (textSpeed) textSpeed->SetText(std::to_string(static_cast<long>(std::lround(value))));
  engine::Time::SetTimeScale(value);
}

// Raises no event. OnBtnAutoClick and the two-argument SetData raise OnAutoChangeEvent themselves,
// which lets Init reset the picture without telling listeners.
void BattleUI::SetAuto(bool value) {
  auto_ = value;
  Show(imageAutoActive.get(), value);
  Show(imageAuto.get(), !value);
}

void BattleUI::SetIsPauseGame(bool value) {
  isPauseGame = value;
  Show(imagePauseActive.get(), value);
  Show(imagePause.get(), !value);
}

void BattleUI::SetIsEnableBtnAuto(bool value) {
  isEnableBtnAuto = value;
  ShowButton(btnAuto.get(), value);
}

void BattleUI::SetIsEnableBtnSpeed(bool value) {
  isEnableBtnSpeed = value;
  ShowButton(btnSpeed.get(), value);
}

void BattleUI::SetIsEnableBtnPause(bool value) {
  isEnableBtnPause = value;
  ShowButton(btnPause.get(), value);
}

void BattleUI::Init() {
  SetIsPauseGame(false);
  SetSpeed(1);
  SetAuto(false);
}

void BattleUI::AddButtonListener() {
  if (btnPause) btnPause->onClick.AddListener([this] { OnBtnPauseClick(); }, this);
  if (btnAuto) btnAuto->onClick.AddListener([this] { OnBtnAutoClick(); }, this);
  if (btnSpeed) btnSpeed->onClick.AddListener([this] { OnBtnSpeedClick(); }, this);
}

void BattleUI::OnStart() {
  Init();
  AddButtonListener();
}

void BattleUI::SetData(float value) { SetSpeed(value); }

void BattleUI::SetData(float value, bool isAuto) {
  SetSpeed(value);
  SetAuto(isAuto);
  // Raised even when the value did not change, so listeners get the starting Auto state of a
  // battle.
  OnAutoChangeEvent.Invoke(isAuto);
}

// --- Clicks ---

bool BattleUI::ChapterWon(int32_t chapterId) {
  return LocalDataManager::Instance()->TDBattleManager.GetChapterData(chapterId).Star > 0;
}

void BattleUI::ShowGateToast(int32_t chapterId) {
  GUI::Common::Popup::MessageWarningPopupBuilder()
      .SetMessage(GameData::FormatText(engine::Localization::Get("Your need to complete chapter {0} to unlock the feature"),
                                       {std::to_string(chapterId)}))
      .Show();
}

void BattleUI::OnBtnPauseClick() {
  if (!ChapterWon(kPauseChapter)) {
    ShowGateToast(kPauseChapter);
    return;
  }
  PauseGame();
}

void BattleUI::OnBtnAutoClick() {
  if (isPauseGame) return;
  if (!ChapterWon(kAutoAndSpeedChapter)) {
    ShowGateToast(kAutoAndSpeedChapter);
    return;
  }
  // Flip first, then report: listeners receive the new state.
  SetAuto(!auto_);
  OnAutoChangeEvent.Invoke(auto_);
}

void BattleUI::OnBtnSpeedClick() {
  if (isPauseGame) return;
  if (!ChapterWon(kAutoAndSpeedChapter)) {
    ShowGateToast(kAutoAndSpeedChapter);
    return;
  }
  // Exact comparison works on these floats because 1 and 2 are stored without rounding.
  if (speed == 1) {
    SetSpeed(2);
  } else if (speed == 2) {
    SetSpeed(1);
  }
}

void BattleUI::PauseGame() {
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  for (int32_t tutorial : {1, 3, 5, 7, 9}) {
    if (tutorials.CheckTutIsInProgress(tutorial)) return;
  }
  if (!isEnableBtnPause) return;
  // This is a flip, not a set, so each opened popup needs exactly one OnContinue to return to the
  // running state.
  SetIsPauseGame(!isPauseGame);
  // Writes the time scale directly, not through SetSpeed, so the chosen speed survives the pause:
  // 2 becomes scale 0 here and Continue restores 2.
  engine::Time::SetTimeScale(isPauseGame ? 0 : speed);
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                                          .SetContentPrefab(kBattlePauseAddress)
                                          .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                          .Show();
  auto* pause = popup->ContentGO() ? popup->ContentGO()->GetComponent<BattlePause>() : nullptr;
  if (!pause) return;
  pause->OnContinueEvent.Add([this] { OnContinue(); }, this);
  pause->OnGiveUpBtnClick.Add([this] { OnGiveUp(); }, this);
}

void BattleUI::OnContinue() {
  SetIsPauseGame(!isPauseGame);
  engine::Time::SetTimeScale(isPauseGame ? 0 : speed);
}

void BattleUI::OnGiveUp() {
  // Time runs again before the event, so its listeners start at normal speed even if 2 was chosen.
  // isPauseGame is left set, which keeps Auto and speed clicks ignored.
  engine::Time::SetTimeScale(1);
  OnGiveUpBtnClickEvent.Invoke();
}

void BattleUI::OnApplicationFocus(bool focused) {
  // The isPauseGame test matters because PauseGame flips: without it, losing focus during a pause
  // would resume the battle and open another popup.
  if (!focused && !isPauseGame) PauseGame();
}

// --- The pause popup ---

void BattlePause::Start() {
  auto& settings = LocalDataManager::Instance()->SettingMng;
  if (music) {
    // Init comes before the subscription, so showing the stored value cannot be mistaken for a
    // change by the player.
    music->Init(settings.Setting.Music);
    music->OnValueChangedEvent.Add(
        [](bool on) {
          Audio::AudioManager::Instance()->SetMusic(on);
          LocalDataManager::Instance()->SettingMng.SetMusic(on);
        },
        this);
  }
  if (soundFx) {
    soundFx->Init(settings.Setting.SoundFx);
    soundFx->OnValueChangedEvent.Add(
        [](bool on) {
          Audio::AudioManager::Instance()->SetSoundFx(on);
          LocalDataManager::Instance()->SettingMng.SetSoundFx(on);
        },
        this);
  }
  if (buttonGiveUp) {
    buttonGiveUp->onClick.AddListener(
        [this] {
          // The event is raised after the popup is told to go, so this component must still exist
          // when DestroyPopup returns. Continue uses the opposite order.
          ClosePopup();
          OnGiveUpBtnClick.Invoke();
        },
        this);
  }
  if (buttonContinue) {
    buttonContinue->onClick.AddListener(
        [this] {
          OnContinueEvent.Invoke();
          ClosePopup();
        },
        this);
  }
}

void BattlePause::ClosePopup() {
  // The content finds its popup by searching its parents, and does nothing when it is not inside
  // one.
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>(true)) popup->DestroyPopup();
}

}  // namespace Palvex::Battle::Hud
