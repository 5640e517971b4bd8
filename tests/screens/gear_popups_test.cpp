// The popups the shop opens by address, "GearDetailPopup2 (For Shop)" and "ResourceDetailPopup (For
// Shop)", filled as the shop fills them, over the bag scene; their buy buttons pressed through the
// real ray cast.
//
// Golden values, by hand from the tables: the Golden Sword (gear 3) at level 10 and Legendary
// quality (factor 2.5) has ATK (12.8 + 3.2 x 10) x 2.5 = 112, CRIT Rate (2 + 0.1 x 10) x 2.5 = 7.5,
// cut to 7, and ATK % (3 + 0.2 x 10) x 2.5 = 12.5, cut to 12.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/test/ui_input.h"
#include "foundation/popup/popup_ui.h"
#include "screens/hero/gear/addresses.h"
#include "screens/hero/gear/gear_popups.h"
#include "screens/hero/gear/resource_detail.h"
#include "testbed/screen_test.h"

namespace {

using testbed::SceneEnum;
using testbed::ScreenTestBed;
namespace gear = Palvex::GUI::Gear;
namespace bag = Palvex::GUI::Bag;

class ShopPopupsTest : public testbed::ScreenTest {
 protected:
  template <class T>
  T* OpenPopup(const char* address) {
    auto* popup = Kordan::Popup::PopupUIBuilder(address).SetCloseOnClickOutside().Show();
    return popup->ContentGO()->GetComponentInChildren<T>(true);
  }
  engine::test::UiInput input{bed.harness};
};

TEST_F(ShopPopupsTest, TheShopsGearPopupShowsAGearNobodyOwnsAndReportsTheBuyButton) {
  bed.Enter(SceneEnum::Bag);
  auto* popup = OpenPopup<gear::GearDetailPopup2>(gear::kGearDetailPopup2ForShopAddress);
  int bought = 0;
  popup->GetComponent<gear::GearDetailPopup2ForShop>()->OnBtnBuyClickEvent.Add([&bought] { ++bought; });
  popup->InitUI(3, 10, 5, 0);
  bed.Settle();

  const gear::GearDetail& detail = *popup->gearDetail;
  EXPECT_EQ(detail.OwnedGearId(), 0);
  EXPECT_EQ(detail.textGearName->text(), "Golden Sword");
  EXPECT_EQ(detail.textGearQuality->text(), "Legendary");
  std::vector<std::string> values;
  for (const auto& row : detail.attributeUI3s) {
    values.push_back(row->AttrValue());
    EXPECT_TRUE(row->IsUnlock());
  }
  EXPECT_EQ(values, (std::vector<std::string>{"+ 112", "+ 7", "+ 12%"}));

  input.Click(popup->GetComponent<gear::GearDetailPopup2ForShop>()->btnBuy.get());
  bed.Settle();
  EXPECT_EQ(bought, 1);
}

TEST_F(ShopPopupsTest, TheShopsResourcePopupShowsTheResourceAndReportsTheBuyButton) {
  bed.Enter(SceneEnum::Bag);
  auto* popup = OpenPopup<bag::ResourceDetailPopup>(bag::kResourceDetailPopupForShopAddress);
  int bought = 0;
  popup->GetComponent<bag::ResourceDetailPopupForShop>()->OnBtnBuyClickEvent.Add([&bought] { ++bought; });
  popup->InitUI(9, 1, 25);
  bed.Settle();
  EXPECT_EQ(popup->resourceDetail->textName->text(), "Hero Shard of Ember Knight");
  EXPECT_EQ(popup->resourceDetail->textDesc->text(),
            "Hero Shard of Ember Knight is needed to unlock and upgrade star of Ember Knight.");
  EXPECT_EQ(popup->resourceDetail->Amount(), 25);
  input.Click(popup->GetComponent<bag::ResourceDetailPopupForShop>()->btnBuy.get());
  bed.Settle();
  EXPECT_EQ(bought, 1);
}

TEST_F(ShopPopupsTest, KindsWithoutADetailAreRefusedAndFillNothing) {
  bed.Enter(SceneEnum::Bag);
  auto* detail = OpenPopup<bag::ResourceDetail>(bag::kResourceDetailPopupForShopAddress);
  struct Case {
    int32_t kind;
    const char* error;
  };
  const Case cases[] = {{0, "ArgumentException"}, {12, "ArgumentException"}, {8, "NotImplementedException"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    try {
      detail->InitUI(c.kind, 1, 1);
      ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
      EXPECT_STREQ(e.TypeName(), c.error);
    }
    EXPECT_EQ(detail->textName->text(), "");
    EXPECT_EQ(detail->resourceFrame->ResourceId, 0);
  }
}

}  // namespace
