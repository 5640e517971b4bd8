// The attribute rows: one named value each.
//  - AttributeUI: a name and a value; an empty value hides the value label;
//  - AttributeUI2: adds an icon (hero attributes), loaded by address and released with the row;
//  - AttributeUI3: adds the text of the quality that unlocks the attribute (gear attributes); a
//    locked attribute shows that text and its value in grey;
//  - AttributeUI4: an AttributeUI2 with a bonus text ("+5"; nothing for 0 or less);
//  - AttributesUI: the content under which a panel's rows are placed.
// The row builders HeroAttributeInstantiate and GearAttributeInstantiate clone a row template
// under a parent and fill it from a HeroAttribute or a GearAttributeValue and the tables; the
// screens keep the rows and overwrite their values later. Values are written with "." as the
// decimal point (widget_text.h).
// Main thread only.
#pragma once

#include <string>

#include "engine/content/assets.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "foundation/common/helper.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/gui/common/release_asset.h"

namespace Palvex::GUI::Common {

class AttributeUI : public engine::Component {
 public:
  engine::Ref<engine::Text> TextName;
  engine::Ref<engine::Text> TextValue;

  const std::string& AttrName() const { return attrName; }
  // Stores the text and writes it into TextName.
  void SetAttrName(std::string value);
  const std::string& AttrValue() const { return attrValue; }
  // Stores the text; an empty text hides TextValue's object, any other is written into it.
  void SetAttrValue(std::string value);

  // The check of the authored content: logs "TextName is not bind", "TextValue is not bind".
  virtual void OnValidate() const;

 private:
  std::string attrName;
  std::string attrValue;
};

class AttributeUI2 : public AttributeUI, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::Image> imageIcon;

  // Loads the sprite at `image` into the icon (a load held before is released first).
  void SetIcon(const std::string& image);
  void ReleaseAsset() override;
  // Adds "imageIcon is not bind".
  void OnValidate() const override;

  void OnDestroy() override { ReleaseAsset(); }

 private:
  Palvex::Common::Helper::SpriteHandle loadImage;
};

class AttributeUI3 : public AttributeUI {
 public:
  engine::Ref<engine::Text> textUnlockAt;

  bool IsUnlock() const { return isUnlock; }
  // True hides textUnlockAt; false shows it and tints TextValue Color.Gray.
  void SetIsUnlock(bool value);
  const std::string& UnlockAt() const { return unlockAt; }
  void SetUnlockAt(std::string value);

 private:
  bool isUnlock = false;
  std::string unlockAt;
};

class AttributeUI4 : public AttributeUI2 {
 public:
  engine::Ref<engine::Text> textAdditionValue;

  float AdditionValue() const { return additionValue; }
  // Above 0 writes "+" and the value; 0 or less an empty text.
  void SetAdditionValue(float value);
  // Adds "textAdditionValue is not bind".
  void OnValidate() const override;

 private:
  float additionValue = 0;
};

class AttributesUI : public engine::Component {
 public:
  engine::Ref<engine::GameObject> gojScrollViewContent;
  // Logs "gojScrollViewContent is not bind".
  void OnValidate() const;
};

namespace Attribute::Instantiate {

template <class T>
class IAttributeInstantiate {
 public:
  virtual ~IAttributeInstantiate() = default;
  // Clones the row template under `parent`, fills it from `data` and returns it.
  virtual AttributeUI* Instantiate(const engine::Prefab& prfAttributeUI, const T& data, engine::Transform* parent) = 0;
};

// A hero attribute: the localised name of its row, the value, the row's icon when the row is
// visible (otherwise the new row is hidden). The template's row is an AttributeUI2.
class HeroAttributeInstantiate : public IAttributeInstantiate<GameData::Data::HeroAttribute> {
 public:
  AttributeUI* Instantiate(const engine::Prefab& prfAttributeUI, const GameData::Data::HeroAttribute& data,
                           engine::Transform* parent) override;
};

// A gear attribute: the localised title of its row, "+ " and the value ("%" after a percent), and
// for a locked attribute the localised "Unlock at {0}" with the unlocking quality's localised
// name. The template's row is an AttributeUI3.
class GearAttributeInstantiate : public IAttributeInstantiate<GameData::Data::GearAttributeValue> {
 public:
  AttributeUI* Instantiate(const engine::Prefab& prfAttributeUI, const GameData::Data::GearAttributeValue& data,
                           engine::Transform* parent) override;
};

}  // namespace Attribute::Instantiate

}  // namespace Palvex::GUI::Common
