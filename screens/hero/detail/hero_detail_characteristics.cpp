/*
 * Draws the hero's first tab and runs its level-up and star-up taps. The tab fills in category and
 * quality itself, then hands over to the installed controller, which writes power, costs and
 * attribute rows back into the tab. A successful tap changes the data first and then notifies the
 * hub, and the same controller redraws from its own hub callbacks by reading local data again. Two
 * level counters and a spending list carry pending level-ups from tap to tap. HeroId and the
 * controller have to be set before InitUI.
 */
#include "screens/hero/detail/hero_detail_characteristics.h"

#include <algorithm>
#include <utility>

#include "api/client/asset_rest_client.h"
#include "api/startup/api_call_bg.h"
#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/helper/local_upgrade_helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "screens/hero/detail/addresses.h"
#include "screens/hero/detail/hero_detail_steps.h"
#include "screens/hero/detail/new_skill_available_ui.h"

namespace Palvex::GUI::Hero::HeroDetail {

namespace {

using Common::WholeText;
using GameData::LocalDataManager;
using Palvex::Common::Helper;

GameData::HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }

constexpr int32_t Kind(Define::Resource kind) { return Define::Id(kind); }

}  // namespace

// --- HeroDetailPanel_Characteristics ---

void HeroDetailPanel_Characteristics::Awake() {
  // InitHeroAttributes uses this without a check, so Awake has to run before any rows are built.
  AttributeInstantiate = std::make_unique<Common::Attribute::Instantiate::HeroAttributeInstantiate>();
}

void HeroDetailPanel_Characteristics::SetUICtrl(std::shared_ptr<IHeroDetailPanel_CharacteristicsUICtrl> controller) {
  heroDetailPanel_CharacteristicsUICtrl = std::move(controller);
}

void HeroDetailPanel_Characteristics::InitUI() {
  const auto& heroes = Heroes();
  const auto& row = heroes.GetDF_Hero(HeroId);
  const auto& category = heroes.GetDF_HeroCategory(row.Category);
  const auto& quality = heroes.GetDF_HeroQuality(row.Quality);
  textCategory->SetText(category.Name);
  Palvex::Common::ReplaceImage(oloadCategory, imageCategory.get(), category.Image);
  imageRoundCategory->SetColor(
      engine::Color::FromBytes(category.Color.r, category.Color.g, category.Color.b, category.Color.a));
  textQuality->SetText(engine::Localization::Get(quality.Name));
  if (heroDetailPanel_CharacteristicsUICtrl) heroDetailPanel_CharacteristicsUICtrl->InitUI();
}

engine::Task<void> HeroDetailPanel_Characteristics::CheckCallAPIUpgradeHeroLevel() {
  // The cast gives null for the locked controller and for none at all. The shared pointer it
  // returns keeps the controller alive across the await, even if the tab is given another one
  // meanwhile.
  auto unlocked =
      std::dynamic_pointer_cast<UnlockedHeroDetailPanel_CharacteristicUICtrl>(heroDetailPanel_CharacteristicsUICtrl);
  if (!unlocked) co_return;
  (void)co_await unlocked->CheckCallAPIUpgradeHeroLevel();
}

void HeroDetailPanel_Characteristics::ReleaseAsset() {
  // The controller interface has no release method, so the cast finds out whether this one holds
  // loads; the locked one does not.
  if (auto* releasing = dynamic_cast<Palvex::Common::IReleaseAsset*>(heroDetailPanel_CharacteristicsUICtrl.get())) {
    releasing->ReleaseAsset();
  }
  Palvex::Common::ReleaseLoad(oloadCategory);
}

void HeroDetailPanel_Characteristics::StartInitHeroAttributes(std::vector<GameData::Data::HeroAttribute> attributes) {
  StartCoroutine(InitHeroAttributes(std::move(attributes)));
}

engine::Routine HeroDetailPanel_Characteristics::InitHeroAttributes(
    std::vector<GameData::Data::HeroAttribute> attributes) {
  Helper::RoundHeroAttribute(attributes);
  // Every slot exists before the first wait, so an update that comes mid-build finds empty ones
  // and skips them: with 5 attributes and 2 rows made, it writes rows 0 and 1 only.
  heroAttributes.assign(attributes.size(), engine::Ref<Common::AttributeUI2>());
  for (size_t i = 0; i < attributes.size(); ++i) {
    co_await engine::WaitForEndOfFrame{};
    auto* row = AttributeInstantiate->Instantiate(prfAttributeUI2, attributes[i],
                                                  attributesUI->gojScrollViewContent->transform());
    // The size is tested again because another build may have replaced the list during the wait; a
    // row of another type leaves its slot empty.
    if (i < heroAttributes.size()) heroAttributes[i] = dynamic_cast<Common::AttributeUI2*>(row);
  }
}

// Matches by position alone, so the list needs the order the rows were built in. Rounding is
// repeated so that updated values look like built ones.
void HeroDetailPanel_Characteristics::UpdateHeroAttributes(std::vector<GameData::Data::HeroAttribute> attributes) {
  Helper::RoundHeroAttribute(attributes);
  for (size_t i = 0; i < attributes.size() && i < heroAttributes.size(); ++i) {
    if (heroAttributes[i]) heroAttributes[i]->SetAttrValue(Common::DecimalText(attributes[i].Value));
  }
}

// --- UnlockedHeroDetailPanel_CharacteristicUICtrl ---

UnlockedHeroDetailPanel_CharacteristicUICtrl::UnlockedHeroDetailPanel_CharacteristicUICtrl(
    HeroDetailPanel_Characteristics* tab, int32_t unlockedHeroId, std::shared_ptr<Observer::ObserverManager> hub)
    : observerManager(std::move(hub)),
      heroDetailPanel_Characteristics(tab),
      heroLevelUpNotice(std::make_shared<Common::Notice::HeroLevelUpNotice>(unlockedHeroId)),
      heroStarUpNotice(std::make_shared<Common::Notice::HeroStarUpNotice>(unlockedHeroId)),
      unlockedHeroId(unlockedHeroId),
      firstHeroLevel(Heroes().GetUnlockedHero(unlockedHeroId)->Level()) {
  // Checked before the registrations, so a throw leaves no pointer to a half-built controller in
  // the hub. The hero must already be in local data, since the initialiser above reads its level.
  // finalHeroLevel is still 0, so nothing counts as pending.
  if (!tab) throw engine::ArgumentNullException("heroDetailPanel_Characteristics");
  observerManager->AddHeroLevelUpObserver(this);
  observerManager->AddHeroStarUpObserver(this);
  observerManager->AddOwnedResourceChangeObserver(this);
  observerManager->AddGearEquipObserver(this);
  observerManager->AddGearLevelUpObserver(this);
  observerManager->AddGearRemoveObserver(this);
  observerManager->AddSkillLevelUpObserver(this);
  observerManager->AddSkillUnlockObserver(this);
  tab->noticeUpgradeLevel->SetNoticeCtrl(heroLevelUpNotice);
  tab->noticeUpgradeStar->SetNoticeCtrl(heroStarUpNotice);
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::InitUI() { Fill(true); }

void UnlockedHeroDetailPanel_CharacteristicUICtrl::UpdateUIWhenUnlockHero() { Fill(false); }

void UnlockedHeroDetailPanel_CharacteristicUICtrl::Fill(bool buildRows) {
  HeroDetailPanel_Characteristics* tab = heroDetailPanel_Characteristics.get();
  // These three switches are the opposite of what the locked controller sets, so the same tab can
  // change state in place.
  tab->gojHistory->SetActive(false);
  tab->gojLevelUp->SetActive(true);
  tab->gojStarUp->SetActive(true);
  WritePower(unlockedHeroId);
  InitResourceToLevelUp();
  InitResourceToStarUp();
  auto attributes = Heroes().GetFinalHeroAttributes(unlockedHeroId);
  if (buildRows) {
    tab->StartInitHeroAttributes(std::move(attributes));
  } else {
    tab->UpdateHeroAttributes(std::move(attributes));
  }
  CheckNotice();
  WireButtons();
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::WireButtons() {
  HeroDetailPanel_Characteristics* tab = heroDetailPanel_Characteristics.get();
  // The constructor could not do this: weak_from_this is empty until a shared_ptr owns the object,
  // and taps would then do nothing. Being weak, the listeners do not keep the controller alive.
  // Each run adds two more listeners, so Fill should run once per controller.
  std::weak_ptr<UnlockedHeroDetailPanel_CharacteristicUICtrl> weak = weak_from_this();
  tab->buttonUpgradeLevel->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnUpgradeLevelClick();
  });
  tab->buttonUpgradeStar->onClick.AddListener([weak] {
    if (auto self = weak.lock()) self->OnUpgradeStarClick();
  });
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::WritePower(int32_t heroId) {
  heroDetailPanel_Characteristics->textPower->SetText(WholeText(Heroes().CalculatePowerUnlockedHero(heroId)));
}

// Skill events pass on the hero id they carry; gear events carry only gear ids, so they use the
// controller's own. The attributes are read for the controller's hero either way.
void UnlockedHeroDetailPanel_CharacteristicUICtrl::RefreshPowerAndAttributes(int32_t heroId) {
  if (!heroDetailPanel_Characteristics) return;
  WritePower(heroId);
  heroDetailPanel_Characteristics->UpdateHeroAttributes(Heroes().GetFinalHeroAttributes(unlockedHeroId));
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::InitResourceToLevelUp() {
  HeroDetailPanel_Characteristics* tab = heroDetailPanel_Characteristics.get();
  const auto& heroes = Heroes();
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const auto& quality = heroes.GetDF_HeroQuality(heroes.GetDF_Hero(hero->HeroId()).Quality);
  // With a MaxLevel of 50, level 49 still shows costs and level 50 swaps them for the max panel.
  const bool atMax = hero->Level() >= quality.MaxLevel;
  tab->gojPanelLevelUpGoldNeed->SetActive(!atMax);
  tab->gojPanelLevelUpXPotionNeed->SetActive(!atMax);
  tab->gojPanelLevelMax->SetActive(atMax);
  if (atMax) return;
  for (const auto& cost : heroes.GetAmountForHeroLevelUp(unlockedHeroId)) {
    if (cost.ResourceId == Kind(Define::Resource::XPotion)) {
      tab->textLevelUpXPotionNeed->SetText(WholeText(cost.Amount));
    } else if (cost.ResourceId == Kind(Define::Resource::Gold)) {
      tab->textLevelUpGoldNeed->SetText(WholeText(cost.Amount));
    } else {
      // The tab has texts for two kinds of level-up cost only, so another kind fails loudly here;
      // the star-up block below passes over such a cost.
      throw engine::NotImplementedException();
    }
  }
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::InitResourceToStarUp() {
  HeroDetailPanel_Characteristics* tab = heroDetailPanel_Characteristics.get();
  const auto& heroes = Heroes();
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  const auto& quality = heroes.GetDF_HeroQuality(heroes.GetDF_Hero(hero->HeroId()).Quality);
  const bool belowMax = hero->Star() < quality.MaxStar;
  tab->gojPanelStarUpGoldNeed->SetActive(belowMax);
  tab->gojPanelStarUpHeroShardNeed->SetActive(belowMax);
  tab->gojPanelStarMax->SetActive(!belowMax);
  if (belowMax) {
    for (const auto& cost : heroes.GetAmountForHeroStarUp(unlockedHeroId)) {
      if (cost.ResourceId == Kind(Define::Resource::HeroShard)) {
        tab->textStarUpHeroShardNeed->SetText(WholeText(cost.Amount));
      } else if (cost.ResourceId == Kind(Define::Resource::Gold)) {
        tab->textStarUpGoldNeed->SetText(WholeText(cost.Amount));
      }
    }
  }
  // Outside the branch, so the icon is set at the highest star as well. The lookup takes the hero
  // table's id in HeroId, not unlockedHeroId.
  Palvex::Common::ReplaceImage(oloadHeroShard, tab->imageHeroShard.get(),
                               LocalDataManager::Instance()->ResourceMng.GetDF_HeroShardByHeroId(tab->HeroId).Image);
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::CheckNotice() {
  if (!heroDetailPanel_Characteristics) return;
  heroDetailPanel_Characteristics->noticeUpgradeLevel->CheckNotice();
  heroDetailPanel_Characteristics->noticeUpgradeStar->CheckNotice();
}

// The level passed in is ignored and everything is read from local data, so the data must be
// changed before the hub is told. Star costs are redrawn too, which lets OnHeroStarUp reuse this
// method.
void UnlockedHeroDetailPanel_CharacteristicUICtrl::OnHeroLevelUp(int32_t heroId, int32_t) {
  if (!heroDetailPanel_Characteristics) return;
  WritePower(heroId);
  InitResourceToLevelUp();
  InitResourceToStarUp();
  heroDetailPanel_Characteristics->UpdateHeroAttributes(Heroes().GetFinalHeroAttributes(unlockedHeroId));
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::OnHeroStarUp(int32_t heroId, int32_t star) {
  OnHeroLevelUp(heroId, star);
}

engine::Async UnlockedHeroDetailPanel_CharacteristicUICtrl::OnUpgradeLevelClick() {
  // Keeps the controller alive to the end of the coroutine; the pointer locked by the button's
  // listener is gone once the first await suspends.
  auto self = shared_from_this();
  engine::Ref<HeroDetailPanel_Characteristics> tab = heroDetailPanel_Characteristics;
  if (!tab) co_return;
  const auto notice = heroLevelUpNotice->CheckHaveNotice();
  if (!notice.Pass) {
    ShowWarningToast(notice.Message.value_or(""));
    co_return;
  }
  int32_t level = 0;
  GameData::Helper::LocalUpgradeHelper::UpgradeHeroLevel(unlockedHeroId, level, consumeResources);
  finalHeroLevel = level;
  observerManager->NotifyOwnedResourceChangeObservers();
  observerManager->NotifyHeroLevelUpObservers(unlockedHeroId, level);
  std::vector<int32_t> skillIds;
  // A level without new skills ends here with the server not yet told; the batch stays open for a
  // later call.
  if (!GameData::HeroManager::IsSkillUnlockedAtHeroLevel(tab->HeroId, finalHeroLevel, skillIds)) co_return;
  auto* popup = Kordan::Popup::PopupUIBuilder(kNewSkillAvailableAddress)
                    .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                    .Show();
  popup->ContentGO()->GetComponent<NewSkillAvailableUI>()->InitUI(skillIds);
  const auto reply = co_await CheckCallAPIUpgradeHeroLevel();
  if (!reply || !tab) co_return;
  for (const auto& skill : reply->upgraded_hero.unlocked_skills) {
    // The reply may also list other skills of the hero: with skillIds {7} and a reply of 3 and 7,
    // only 7 is announced.
    if (std::find(skillIds.begin(), skillIds.end(), skill.skill_id) == skillIds.end()) continue;
    observerManager->NotifySkillUnlockObservers(unlockedHeroId, skill.unlocked_skill_id, skill.skill_id);
  }
}

engine::Task<std::optional<RestClient::Response::UpgradeHero>>
UnlockedHeroDetailPanel_CharacteristicUICtrl::CheckCallAPIUpgradeHeroLevel() {
  auto self = shared_from_this();
  // Starting from a confirmed level 10, taps up to 13 leave first at 10 and final at 13, so one
  // call sends 13. With 13 and 13, or final still 0, there is nothing to send.
  if (firstHeroLevel >= finalHeroLevel) co_return std::nullopt;
  // Only the level reached is sent; the spending stays here to be compared with the reply.
  const int32_t levelReach = finalHeroLevel;
  // The batch is closed before the await, so a tap during the call starts a new one: first is 13,
  // the tap makes final 14, and the list holds only that tap's cost. Closing it afterwards would
  // mix the tap into a batch already sent.
  std::vector<GameData::Data::Resource> spent = std::exchange(consumeResources, {});
  firstHeroLevel = levelReach;
  auto reply =
      co_await Palvex::Common::APICallBg::Instance()->UpgradeHeroLevel(unlockedHeroId, levelReach, std::move(spent));
  co_return reply;
}

engine::Async UnlockedHeroDetailPanel_CharacteristicUICtrl::OnUpgradeStarClick() {
  auto self = shared_from_this();
  engine::Ref<HeroDetailPanel_Characteristics> tab = heroDetailPanel_Characteristics;
  if (!tab) co_return;
  const auto notice = heroStarUpNotice->CheckHaveNotice();
  if (!notice.Pass) {
    ShowWarningToast(notice.Message.value_or(""));
    co_return;
  }
  co_await tab->CheckCallAPIUpgradeHeroLevel();
  if (!tab) co_return;
  // Read after the wait, so the request builds on the star held at that moment: 3 asks for 4.
  const int32_t star = Heroes().GetUnlockedHero(unlockedHeroId)->Star();
  auto client = std::make_shared<RestClient::AssetRestClient>();
  const auto response = co_await client->UpgradeHeroStar(unlockedHeroId, star + 1);
  client->Dispose();
  // No star was raised locally before the reply, so a failed call has nothing to undo.
  if (response.HttpStatusCode != 200 || !tab) co_return;
  observerManager->NotifyOwnedResourceChangeObservers();
  observerManager->NotifyHeroStarUpObservers(response.Data.upgraded_hero.unlocked_hero_id,
                                             response.Data.upgraded_hero.star);
}

void UnlockedHeroDetailPanel_CharacteristicUICtrl::ReleaseAsset() { Palvex::Common::ReleaseLoad(oloadHeroShard); }

// --- NotUnlockHeroDetailPanel_CharacteristicUICtrl ---

NotUnlockHeroDetailPanel_CharacteristicUICtrl::NotUnlockHeroDetailPanel_CharacteristicUICtrl(
    HeroDetailPanel_Characteristics* tab)
    : heroDetailPanel_Characteristics(tab) {
  if (!tab) throw engine::ArgumentNullException("heroDetailPanel_Characteristics");
}

// Works from the hero table's id, with no owned hero to read. Power and attributes must be asked
// for with the same level and star, or the preview would not agree with itself.
void NotUnlockHeroDetailPanel_CharacteristicUICtrl::InitUI() {
  HeroDetailPanel_Characteristics* tab = heroDetailPanel_Characteristics.get();
  const auto& heroes = Heroes();
  tab->textPower->SetText(WholeText(heroes.CalculatePowerOfHero(tab->HeroId, 1, 1, {}, {})));
  tab->gojHistory->SetActive(true);
  tab->gojLevelUp->SetActive(false);
  tab->gojStarUp->SetActive(false);
  tab->textHistory->SetText(heroes.GetDF_Hero(tab->HeroId).Desc);
  // These rows stay when the hero is unlocked on this screen; UpdateHeroAttributes then fills them
  // by position.
  tab->StartInitHeroAttributes(heroes.GetOriginalHeroAttributes(tab->HeroId, 1, 1));
}

}  // namespace Palvex::GUI::Hero::HeroDetail
