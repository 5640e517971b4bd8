/*
 * Switches the screen from its pre-fight controls to the fight controls, shows and hides the
 * notice, writes the counters and wires the defeat buttons. Control bar listeners go on in two
 * stages: the back button's at start, those from AddButtonListener when StartBattle runs. The
 * notice's fades are tied to its canvas group, which lets a later call cut an earlier one. Widgets
 * left unset are skipped.
 */
#include "battle/td/hud/td_battle_ui.h"

#include "engine/content/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"
#include "gamedata/core/define.h"

namespace Palvex::TDBattle {

namespace {

void LoadAsync(Define::SceneEnum scene) { (void)engine::SceneManager::LoadSceneAsync(static_cast<int32_t>(scene)); }

}  // namespace

// --- Control bar ---

void TDBattleUI::OnStart() {
  if (fightCg) {
    fightCg->SetAlpha(1);
    fightCg->gameObject()->SetActive(false);
  }
  Init();
  if (btnBack) btnBack->onClick.AddListener([] { LoadAsync(Define::SceneEnum::Campaign); }, this);
  OnGiveUpBtnClickEvent.Add([] { engine::SceneManager::LoadScene(static_cast<int32_t>(Define::SceneEnum::Campaign)); }, this);
}

void TDBattleUI::StartBattle() {
  // A repeated call must stop here, or it would fade the group and add the button listeners again.
  if (fightStarted) return;
  fightStarted = true;
  if (btnBack) btnBack->onClick.RemoveAllListeners();
  if (befFightCg) engine::Destroy(befFightCg->gameObject());
  if (fightCg) {
    fightCg->gameObject()->SetActive(true);
    engine::tween::Fade(fightCg.get(), 1, 1).SetLink(this);
  }
  AddButtonListener();
}

// --- Notice ---

void BattleNoticeUI::Write(const std::string& value) {
  text = value;
  if (textMessage) textMessage->SetText(value);
}

void BattleNoticeUI::ShowNotice(const std::string& value) {
  Write(value);
  gameObject()->SetActive(true);
  if (!cg) return;
  // Cut first: the end of an earlier timed notice or HideNotice would otherwise deactivate this
  // one.
  engine::tween::Kill(cg.get());
  cg->SetAlpha(0);
  engine::tween::Fade(cg.get(), 1, 1).SetLink(this);
}

void BattleNoticeUI::ShowNotice(const std::string& value, float time) {
  if (cg) engine::tween::Kill(cg.get());
  Write(value);
  gameObject()->SetActive(true);
  if (!cg) return;
  cg->SetAlpha(0);
  engine::Ref<BattleNoticeUI> self(this);
  // With time 3 the notice takes 2 s to appear and 1 s to vanish. The sequence is targeted at the
  // canvas group so that killing by that group also stops the final deactivation.
  engine::tween::NewSequence()
      .Append(engine::tween::Fade(cg.get(), 1, 2 * time / 3))
      .Append(engine::tween::Fade(cg.get(), 0, time / 3))
      .SetTarget(cg.get())
      .SetLink(this)
      .OnComplete([self] {
        if (self) self->gameObject()->SetActive(false);
      });
}

void BattleNoticeUI::HideNotice() {
  // With no canvas group there is nothing to fade, so the notice goes at once.
  if (!cg) {
    gameObject()->SetActive(false);
    return;
  }
  engine::tween::Kill(cg.get());
  engine::Ref<BattleNoticeUI> self(this);
  engine::tween::Fade(cg.get(), 0, 1).SetLink(this).OnComplete([self] {
    if (self) self->gameObject()->SetActive(false);
  });
}

void BattleNoticeUI::ForceHide() {
  if (cg) engine::tween::Kill(cg.get());
  gameObject()->SetActive(false);
}

// --- Counters ---

void StatsUI2::SetAmount(int32_t value) {
  amount = value;
  if (TextAmount) TextAmount->SetText(std::to_string(value));
}

void StatsUI3::SetAmount(int32_t value) {
  amount = value;
  Write();
}

void StatsUI3::SetTotal(int32_t value) {
  total = value;
  Write();
}

void StatsUI3::Write() {
  // Both setters rewrite the whole text, so amount 3 set before any total reads "3 / 0".
  if (TextInfo) TextInfo->SetText(std::to_string(amount) + " / " + std::to_string(total));
}

// --- Defeat panel ---

void TDBattleDefeat::Start() {
  auto wire = [this](engine::Button* b, Define::SceneEnum scene) {
    // The scene is captured by value because the click comes after Start has returned.
    if (b) b->onClick.AddListener([scene] { LoadAsync(scene); }, this);
  };
  wire(UpgradeYourHero.get(), Define::SceneEnum::HeroList);
  wire(UnlockMoreHero.get(), Define::SceneEnum::HeroList);
  wire(MechanicYourGear.get(), Define::SceneEnum::Mechanic);
  wire(btnSkip.get(), Define::SceneEnum::Campaign);
}

}  // namespace Palvex::TDBattle
