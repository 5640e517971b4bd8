/*
 * Calls the registration functions of the content modules one after another, in one fixed
 * sequence. StartClient runs it once the asset root is set, and before it fills the scene table
 * and loads the start scene, so the content is registered by the time a scene is built.
 */
#include "app/content.h"

#include "content/api/api_content.h"
#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "content/net/net_content.h"
#include "content/screens/hero/chest/chest_content.h"
#include "content/screens/hero/gear/gear_content.h"
#include "content/screens/hero/gear/mechanic_content.h"
#include "content/screens/hero/hero_screens_content.h"
#include "content/screens/meta/arena/arena_content.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "content/screens/meta/home/home_content.h"
#include "content/screens/meta/mail_content.h"
#include "content/screens/meta/quest_content.h"
#include "content/screens/meta/shop/shop_content.h"
#include "content/startup/startup_content.h"

namespace app {

// Nothing here discovers modules by itself: a new one needs its own call. A scene's builder is
// listed separately, in the scene table, and neither list fills the other.
void RegisterContent() {
  content::RegisterFoundationContent();
  content::RegisterSprites();
  content::RegisterGamedataContent();
  content::RegisterNetContent();
  content::RegisterApiContent();
  content::RegisterStartupContent();
  content::RegisterBattleContent();
  content::RegisterBattleVSContent();
  content::RegisterGearContent();
  content::RegisterHeroScreensContent();
  content::RegisterHomeContent();
  content::RegisterQuestContent();
  content::RegisterMailContent();
  content::RegisterMechanicContent();
  content::RegisterChestContent();
  content::RegisterCampaignContent();
  content::RegisterArenaContent();
  content::RegisterShopContent();
}

}  // namespace app
