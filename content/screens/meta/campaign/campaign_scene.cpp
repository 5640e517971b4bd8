// The campaign scene: a screen canvas under the popups,
//
//   top         "BtnBack", "BtnHome", the campaign's title "TextTitle" (left), the resource bar
//               with gold, combat energy and memory spheres (right)
//   below       the act tabs "ActSelections", side by side, centred
//   the rest    the act page's holder "ActPage" (the page fills it)
#include "content/gamedata/kit.h"
#include "content/kit/kit.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "engine/content/locale.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "screens/meta/campaign/campaign.h"

namespace content {

namespace {

using namespace engine;
using Palvex::GUI::TDCampaign::ActSelection;

constexpr kit::Box kTabsBox{anchor::kTop, {0, -190}, {1500, 100}};
// The bar holds three counters; the title stands between the home button and the bar.
constexpr kit::Box kResourceBarBox{anchor::kTopRight, {-460, -70}, {900, 100}};
constexpr kit::Box kTitleBox{anchor::kTopLeft, {660, -70}, {640, 80}};
constexpr kit::Box kPageBox{{0, 0}, {1, 1}, {0, -130}, {0, -260}};
constexpr style::ButtonStyle kTab = style::kButtonSmall.Sized({260, 90});
constexpr Vector2 kTabLockSize{40, 40};

// The act tab: a face with its title and a lock in its corner.
GameObject* ActTab(Transform* parent) {
  GameObject* face = kit::ButtonFace("ActSelection", parent, "", kTab, {});
  auto* tab = face->AddComponent<ActSelection>();
  tab->textActTitle = kit::Label("TextActTitle", face->transform(), "", kTab.caption, kit::kFill);
  tab->imageLock =
      kit::Picture("ImageLock", face->transform(), {anchor::kTopRight, {-24, -24}, kTabLockSize}, style::kDim);
  tab->button = face->AddComponent<Palvex::GUI::Common::PalvexButton>();
  return face;
}

}  // namespace

void BuildCampaignScene() {
  Canvas* canvas = kit::Screen("Campaign");
  Transform* screen = canvas->transform();
  auto* campaign = canvas->gameObject()->AddComponent<Palvex::GUI::TDCampaign::Campaign>();

  campaign->actUIWrapper = kit::Object("ActPage", screen, kPageBox);
  GameObject* tabs = kit::Object("ActSelections", screen, kTabsBox);
  auto* row = tabs->AddComponent<HorizontalLayoutGroup>();
  row->SetSpacing(style::kTabSpacing);
  row->SetChildAlignment(TextAnchor::MiddleCenter);
  row->SetChildForceExpandWidth(false);
  row->SetChildForceExpandHeight(false);
  campaign->actSelectionWrapper = tabs;
  campaign->prfActSelection = Prefab("ActSelection", ActTab);

  campaign->textTitle = kit::Label("TextTitle", screen, "", style::kTitle, kTitleBox);
  campaign->btnBack = kit::BackButton(screen);
  campaign->btnBack->gameObject()->AddComponent<Palvex::GUI::Common::ButtonClickBackToHome>();
  campaign->btnHome = kit::HomeButton(screen);
  campaign->statsAllUI = kit::ResourceBar(screen);
  kit::Place(campaign->statsAllUI->gameObject(), kResourceBarBox);
}

}  // namespace content
