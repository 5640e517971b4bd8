// Entrance animations of the standard screen parts: when a screen opens it creates one of these
// per part, passing the part, and calls Show.
//
// Every fade and move runs on scaled game time with the tween module's default easing (one for
// all entrance animations) and is bound to the part's object, so destroying the part kills its
// tweens. A move is given as a start offset: the part is placed at once at its local position plus
// the offset (also while a delay is pending) and tweens back to where it stood. A fade first makes
// its target invisible at once (a canvas group's alpha 0, or a graphic's colour WhiteTransparent),
// then tweens alpha to 1. A part without the component its animation needs makes Show raise
// MissingReferenceException; the parts animated before it keep animating. A constructor given a
// missing part raises ArgumentNullException naming the parameter.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace Palvex::GUI::Common::AnimShowUI {

class IAnimShowUI {
 public:
  virtual ~IAnimShowUI() = default;
  virtual void Show() = 0;
};

// The back button: its image fades in over 0.75 s; it moves in from 100 to the left.
class AnimButtonBackShowUI : public IAnimShowUI {
 public:
  explicit AnimButtonBackShowUI(engine::Button* btnBack);
  void Show() override;

 private:
  engine::Ref<engine::Button> btnBack;
};

// The home button: the first active image among its children (not its own) fades in over 0.75 s;
// it moves in from 100 above.
class AnimButtonHomeShowUI : public IAnimShowUI {
 public:
  explicit AnimButtonHomeShowUI(engine::Button* btnHome);
  void Show() override;

 private:
  engine::Ref<engine::Button> btnHome;
};

// A filter bar: its canvas group fades in over 0.75 s; it moves in from 100 above.
class AnimFilterShowUI : public IAnimShowUI {
 public:
  explicit AnimFilterShowUI(engine::GameObject* filter);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> filter;
};

// The hero-detail header: six parts, each with its own delay.
class AnimHeroDetailShowUI : public IAnimShowUI {
 public:
  AnimHeroDetailShowUI(engine::GameObject* heroName, engine::GameObject* level, engine::GameObject* star,
                       engine::GameObject* detail, engine::GameObject* unlock, engine::GameObject* allGearAction);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> heroName;
  engine::Ref<engine::GameObject> level;
  engine::Ref<engine::GameObject> star;
  engine::Ref<engine::GameObject> detail;
  engine::Ref<engine::GameObject> unlock;
  engine::Ref<engine::GameObject> allGearAction;
};

// A grid item: its canvas group restarts from alpha 0 (earlier tweens of the group killed) and
// fades in over 0.5 s.
class AnimItemsGrid2ShowUI : public IAnimShowUI {
 public:
  explicit AnimItemsGrid2ShowUI(engine::GameObject* item);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> item;
};

// A grid item: as AnimItemsGrid2ShowUI, joined by a move from 60 below its local y to local y 0
// over 0.45 s.
class AnimItemsGridShowUI : public IAnimShowUI {
 public:
  explicit AnimItemsGridShowUI(engine::GameObject* item);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> item;
};

// The gear-combination panel: its canvas group fades in over 1 s.
class AnimMechanicShowUI : public IAnimShowUI {
 public:
  explicit AnimMechanicShowUI(engine::GameObject* panel);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> panel;
};

// The resource bar: its canvas group fades in over 0.75 s; it moves in from 100 above.
class AnimStatsAllShowUI : public IAnimShowUI {
 public:
  explicit AnimStatsAllShowUI(engine::GameObject* statsAllUI);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> statsAllUI;
};

// The title panel: its canvas group fades in over 0.75 s; it moves in from 130 to the left.
class AnimTitlePanelShowUI : public IAnimShowUI {
 public:
  explicit AnimTitlePanelShowUI(engine::GameObject* goj);
  void Show() override;

 private:
  engine::Ref<engine::GameObject> goj;
};

}  // namespace Palvex::GUI::Common::AnimShowUI
