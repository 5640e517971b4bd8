/*
 * Plays the entrance animations of the battle result popups and opens their close button at the
 * end. Each Start hides its parts, builds one sequence that reveals them in turn, and gives it to
 * Play with the action for closing. Init fills in the stars or rewards separately from the
 * animation.
 */
#include "battle/vs/hud/result_popups.h"

#include <string>

#include "battle/core/hud/entrance_steps.h"
#include "engine/content/scene.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/ui_tweens.h"
#include "gamedata/core/define.h"

namespace Palvex::VSBattle {

namespace {

using namespace Battle::Hud::Entrance;
namespace tw = engine::tween;

// The banner's opening, shared by both victories: it rises 1.5 and fades in at scale 1.2, and
// settles to scale 1 while the effect layer fades in.
void BannerOpening(engine::Sequence& s, engine::Image* banner, engine::CanvasGroup* fx) {
  engine::Transform* t = banner->transform();
  Transparent(banner);
  // The zero-length scale sets 1.2 as the step begins, while the rise and the fade take 0.5
  // seconds.
  s.Append(RiseFrom(t, 1.5f, 0.5f))
      .Join(tw::Fade(banner, 1, 0.5f).SetEase(engine::Ease::InQuint))
      .Join(tw::Scale(t, 1.2f, 0));
  // Append waits for the previous step and Join runs alongside, so the banner is finished after
  // 0.5 + 0.3 = 0.8 seconds.
  s.Append(tw::Fade(fx, 1, 0.3f)).Join(tw::Scale(t, 1.0f, 0.3f));
}

}  // namespace

void EntrancePopup::Play(engine::Sequence entrance, bool unscaledTime, std::function<void()> onClose) {
  sequence = std::move(entrance);
  // The callback holds a checked reference instead of this, so it does nothing if the popup is
  // gone by then.
  engine::Ref<EntrancePopup> self(this);
  sequence.SetUpdate(unscaledTime).SetLink(gameObject()).OnComplete([self, onClose] {
    if (!self) return;
    self->revealed = true;
    // The listener is added only on completion, so clicks during the entrance do nothing.
    if (self->btnClose) self->btnClose->onClick.AddListener(onClose, self.get());
  });
}

// --- The arena's victory ---

void ArenaBattleVictory::Init(int32_t star) { starsUI->SetStar(star); }

void ArenaBattleVictory::Start() {
  engine::CanvasGroup* starsGroup = GroupOf(starsUI.get());
  engine::CanvasGroup* closeGroup = GroupOf(btnClose.get());
  // Everything that fades in must start at 0, or it would show before its step.
  for (engine::CanvasGroup* g : {fxCg.get(), starsGroup, closeGroup}) g->SetAlpha(0);
  Transparent(textVictory.get());
  engine::Sequence sequence = tw::NewSequence();
  BannerOpening(sequence, imageVictory.get(), fxCg.get());
  sequence.Append(tw::Fade(textVictory.get(), 1, 0.3f));
  engine::Transform* stars = starsUI->transform();
  // The stars appear at scale 1.5 and shrink to 1 in the next step. With the banner ending at 0.8
  // and the text at 1.1, they are in place at 1.6 and the button at 1.9 seconds.
  sequence.Append(RiseFrom(stars, 0.5f, 0.3f)).Join(tw::Fade(starsGroup, 1, 0.3f)).Join(tw::Scale(stars, 1.5f, 0));
  sequence.Append(tw::Scale(stars, 1.0f, 0.2f));
  sequence.Append(tw::Fade(closeGroup, 1, 0.3f));
  // Unscaled time lets the entrance play even when game time is stopped. The result of the load is
  // dropped because nothing here waits for it.
  Play(sequence, true, [] { (void)engine::SceneManager::LoadSceneAsync(Define::Id(Define::SceneEnum::Arena)); });
}

// --- The defeat of every mode ---

void ArenaBattleDefeat::Start() {
  engine::CanvasGroup* bannerGroup = GroupOf(imageDefeat.get());
  engine::CanvasGroup* closeGroup = GroupOf(btnClose.get());
  // The banner is faded through its group, so anything inside it fades along.
  for (engine::CanvasGroup* g : {canvasgroupMiddle.get(), closeGroup, bannerGroup}) g->SetAlpha(0);
  engine::Sequence sequence = tw::NewSequence();
  engine::Transform* banner = imageDefeat->transform();
  sequence.Append(RiseFrom(banner, 1.5f, 0.5f))
      .Join(tw::Fade(bannerGroup, 1, 0.5f).SetEase(engine::Ease::InQuint))
      .Join(tw::Scale(banner, 1.2f, 0));
  sequence.Append(tw::Scale(banner, 1.0f, 0.3f));
  engine::Transform* middle = canvasgroupMiddle->transform();
  sequence.Append(tw::Fade(canvasgroupMiddle.get(), 1, 0.3f)).Join(tw::Scale(middle, 1.3f, 0));
  sequence.Append(tw::Scale(middle, 1.0f, 0.3f));
  sequence.Append(tw::Fade(closeGroup, 1, 0.3f));
  // Unlike the victories, this runs on scaled time, so a time scale of 0 would hold the entrance
  // and the close button with it.
  Play(sequence, false, [this] { OnBtnCloseClickEvent.Invoke(); });
}

// --- The loot fight's victory ---

void LootFightBattleVictory::Init(const std::optional<GameData::Data::OwnedChest>& chest, int32_t keyAmount,
                                  int32_t bossCastleTicketAmount) {
  // Without a chest the item is hidden and never initialised.
  if (chest) {
    chestItem->Init(*chest);
  } else {
    chestItem->gameObject()->SetActive(false);
  }
  // An amount of 0 or less hides the reward and leaves its text untouched; 3 shows as "+3".
  keyReward->SetActive(keyAmount > 0);
  if (keyAmount > 0) textKeyReward->SetText("+" + std::to_string(keyAmount));
  bossCastleTicketReward->SetActive(bossCastleTicketAmount > 0);
  if (bossCastleTicketAmount > 0) textBossCastleTicketReward->SetText("+" + std::to_string(bossCastleTicketAmount));
}

void LootFightBattleVictory::Start() {
  engine::CanvasGroup* closeGroup = GroupOf(btnClose.get());
  for (engine::CanvasGroup* g : {fxCg.get(), ChestNKeyReward.get(), closeGroup}) g->SetAlpha(0);
  Transparent(textVictory.get());
  engine::Sequence sequence = tw::NewSequence();
  BannerOpening(sequence, imageVictory.get(), fxCg.get());
  sequence.Append(tw::Fade(textVictory.get(), 1, 0.3f));
  // Chest, key and ticket share one group and appear together, from 1.1 to 1.6 seconds, before the
  // close button.
  sequence.Append(tw::Fade(ChestNKeyReward.get(), 1, 0.5f));
  sequence.Append(tw::Fade(closeGroup, 1, 0.3f));
  Play(sequence, true, [this] { OnButtonCloseClickEvent.Invoke(); });
}

}  // namespace Palvex::VSBattle
