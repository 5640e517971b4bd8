/*
 * Wires the buttons of two prompts when they start: one offers or demands an update, the other
 * asks for a rating. The update prompt only raises an event or opens the store and leaves its
 * closing to others, while the rating prompt records the answer in the saved settings before it
 * closes the popup around it. Both reach the store through OpenStorePage.
 */
#include "api/startup/prompts.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/setting_manager.h"

namespace Palvex::GUI {

void OpenStorePage() { engine::Application::OpenURL(engine::Settings::Current().store_url); }

void UpdatePanel::SetIsCompatible(bool value) {
  isCompatible = value;
  if (btnMaybeLater) btnMaybeLater->gameObject()->SetActive(value);
  if (textInfoUpdate) textInfoUpdate->gameObject()->SetActive(value);
  if (textInfoForceUpdate) textInfoForceUpdate->gameObject()->SetActive(!value);
}

void UpdatePanel::Start() {
  btnMaybeLater->onClick.AddListener([this] { OnMaybeLaterClickEvent.Invoke(); }, this);
  btnUpdate->onClick.AddListener(OpenStorePage, this);
}

void UpdatePanel::OnValidate() const {
  if (!btnMaybeLater) engine::Log::Error("btnMaybeLater is not bind");
  if (!textInfoForceUpdate) engine::Log::Error("textInfoForceUpdate is not bind");
  if (!textInfoUpdate) engine::Log::Error("textInfoUpdate is not bind");
  if (!btnUpdate) engine::Log::Error("btnUpdate is not bind");
}

void PopupPleaseRateApp::Start() {
  btnOK->onClick.AddListener([this] { OnClickOK(); }, this);
  btnCancel->onClick.AddListener([this] { OnClickCancel(); }, this);
}

void PopupPleaseRateApp::OnClickOK() {
  GameData::SettingManager& settings = GameData::LocalDataManager::Instance()->SettingMng;
  settings.Setting.IsClickOKRateApp = true;
  // Saved before the store opens, because the app may be ended while the player is away.
  settings.SaveToDisk();
  OpenStorePage();
  ClosePopup();
}

void PopupPleaseRateApp::OnClickCancel() {
  GameData::SettingManager& settings = GameData::LocalDataManager::Instance()->SettingMng;
  settings.Setting.CountClickCancelRateApp += 1;
  settings.SaveToDisk();
  ClosePopup();
}

void PopupPleaseRateApp::ClosePopup() {
  // The popup is looked up through the parents; with none found, nothing is closed.
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
}

}  // namespace Palvex::GUI
