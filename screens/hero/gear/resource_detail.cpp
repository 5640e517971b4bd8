/*
 * Fills the detail block for one resource: picks a name and a description by kind, then hands the
 * ids and the amount to the frame. The shop popup below it does no buying itself and passes the
 * button's click on as its own event.
 */
#include "screens/hero/gear/resource_detail.h"

#include <string>

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "gamedata/core/define.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Bag {

void ResourceDetail::ReleaseAsset() {
  if (resourceFrame) resourceFrame->ReleaseAsset();
}

void ResourceDetail::InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) {
  using Define::Resource;
  using engine::Localization;
  // Runs before the switch, so a kind that throws leaves the frame released while both texts keep
  // what they showed before.
  ReleaseAsset();
  const auto& data = *GameData::LocalDataManager::Instance();
  std::string name;
  std::string desc;
  switch (static_cast<Resource>(resourceId)) {
    case Resource::None:
    case Resource::Gear:
      throw engine::ArgumentException("A resource detail shows no empty kind and no gear", "resourceId");
    case Resource::Chest:
      throw engine::NotImplementedException();
    case Resource::HeroShard: {
      // Two lookups: the subtype id finds the shard row, and that row's HeroId finds the hero. The
      // hero's Name is itself a locale key, so it is translated before it goes into the
      // placeholders.
      const int32_t heroId = data.ResourceMng.GetDF_HeroShard(resourceSubtypeId).HeroId;
      const std::string hero = Localization::Get(data.HeroMng.GetDF_Hero(heroId).Name);
      name = GameData::FormatText(Localization::Get("Hero Shard of {0}"), {hero});
      desc = GameData::FormatText(Localization::Get("Hero Shard of {0} is needed to unlock and upgrade star of {1}."),
                                  {hero, hero});
      break;
    }
    case Resource::Book: {
      const auto& book = data.ResourceMng.GetDF_Book(resourceSubtypeId);
      name = Localization::Get(book.Name);
      desc = Localization::Get(book.Desc);
      break;
    }
    case Resource::Gem: {
      const auto& gem = data.ResourceMng.GetDF_Gem(resourceSubtypeId);
      name = Localization::Get(gem.Name);
      desc = Localization::Get(gem.Desc);
      break;
    }
    // Takes the kinds not named above. The row is found by resourceId alone.
    default: {
      const auto& row = data.ResourceMng.GetDF_Resource(resourceId);
      name = Localization::Get(row.Name);
      desc = Localization::Get(row.Desc);
      break;
    }
  }
  textName->SetText(name);
  textDesc->SetText(desc);
  resourceFrame->InitUI(resourceId, resourceSubtypeId, amount);
}

void ResourceDetailPopupForShop::Start() {
  btnBuy->onClick.AddListener(
      [self = engine::Ref<ResourceDetailPopupForShop>(this)] {
        // The Ref is tested at click time, so a click after the popup is gone raises no event.
        if (self) self->OnBtnBuyClickEvent.Invoke();
      },
      this);
}

}  // namespace Palvex::GUI::Bag
