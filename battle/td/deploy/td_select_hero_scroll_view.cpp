/*
 * Shows one frame for each unlocked hero and turns a drag that leaves the list into events for its
 * owner. OnBeginDrag picks the frame, OnDrag hides the list and reports once the pointer has risen
 * far enough, and OnEndDrag brings the list back. Selection is kept in the frames themselves and
 * set by the owner through MarkSelect; a selected hero cannot be dragged.
 */
#include "battle/td/deploy/td_select_hero_scroll_view.h"

#include "engine/base/exceptions.h"
#include "engine/tween/shortcuts.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"

namespace Palvex::TDBattle {

using GUI::Common::HeroFrameSmall;
using GUI::Common::HeroFrameSmallForTDSelect;

void TDSelectHeroScrollView::Awake() { scrollRect = GetComponent<engine::ScrollRect>(); }

void TDSelectHeroScrollView::InitUI(const std::vector<int32_t>& unlockedHeroIds) {
  auto& heroes = GameData::LocalDataManager::Instance()->HeroMng;
  engine::Transform* parent = gojScrollViewContent ? gojScrollViewContent->transform() : transform();
  for (int32_t id : unlockedHeroIds) {
    auto hero = heroes.GetUnlockedHero(id);
    auto* frame = engine::Instantiate<HeroFrameSmall>(prfHeroFrame, parent);
    frame->Init(hero->HeroId(), hero->Level(), hero->Star(), hero->UnlockedHeroId());
    if (auto* select = frame->GetComponent<HeroFrameSmallForTDSelect>()) select->SetIsSelect(false);
    // The frame reports the hero id first; the list's own event passes the unlocked hero id first.
    frame->OnClickEvent.Add([this](int32_t heroId, int32_t unlockedHeroId) { OnClickHeroFrameEvent.Invoke(unlockedHeroId, heroId); },
                            this);
    gojHeroFrames.emplace_back(frame);
  }
}

HeroFrameSmall* TDSelectHeroScrollView::GetHeroFrameByIndex(int32_t index) const {
  if (index < 0 || index >= CountHeroFrames()) return nullptr;
  return gojHeroFrames[static_cast<size_t>(index)].get();
}

// A frame without the select component counts as unselected, and MarkSelect has no effect on it.
bool TDSelectHeroScrollView::IsSelected(const HeroFrameSmall* frame) {
  const auto* select = frame ? frame->GetComponent<HeroFrameSmallForTDSelect>() : nullptr;
  return select && select->IsSelect();
}

bool TDSelectHeroScrollView::IsSelected(int32_t unlockedHeroId) const {
  for (const auto& f : gojHeroFrames) {
    if (f && f->UnlockedHeroId == unlockedHeroId) return IsSelected(f.get());
  }
  return false;
}

void TDSelectHeroScrollView::MarkSelect(int32_t unlockedHeroId, bool isSelect) {
  for (const auto& f : gojHeroFrames) {
    if (!f || f->UnlockedHeroId != unlockedHeroId) continue;
    if (auto* select = f->GetComponent<HeroFrameSmallForTDSelect>()) select->SetIsSelect(isSelect);
    return;
  }
}

// An empty list counts as fully picked.
bool TDSelectHeroScrollView::IsPickedAllHero() const {
  for (const auto& f : gojHeroFrames) {
    if (f && !IsSelected(f.get())) return false;
  }
  return true;
}

void TDSelectHeroScrollView::Hide() {
  if (isHide) return;
  isHide = true;
  // Slides from where the shown list stands, also when a slide back is still running.
  if (!shownY) shownY = transform()->position().y;
  engine::tween::Kill(transform());
  engine::tween::MoveY(transform(), *shownY - kSlideDistance, kSlideSeconds).SetLink(this);
}

void TDSelectHeroScrollView::Show() {
  if (!isHide) return;
  isHide = false;
  // Stops a hide still in progress, so two slides do not pull on the same position.
  engine::tween::Kill(transform());
  engine::tween::MoveY(transform(), shownY.value_or(transform()->position().y + kSlideDistance), kSlideSeconds).SetLink(this);
}

// Step 5 is the only one supported; it yields null when the list has no frame.
engine::Button* TDSelectHeroScrollView::GetButtonForTutorial(int32_t, int32_t stepId) {
  if (stepId == 5) {
    HeroFrameSmall* first = GetHeroFrameByIndex(0);
    return first ? first->Button() : nullptr;
  }
  throw engine::ArgumentException(GameData::FormatText("not support stepid {0}", {std::to_string(stepId)}));
}

void TDSelectHeroScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
  beforeDrag = eventData.position;
  heroFrameSmallDrag = nullptr;
  std::vector<engine::RaycastResult> hits;
  if (auto* events = engine::EventSystem::current()) events->RaycastAll(eventData, hits);
  for (const auto& hit : hits) {
    if (!hit.gameObject) continue;
    auto* frame = hit.gameObject->GetComponentInParent<HeroFrameSmall>();
    if (!frame) continue;
    // The first frame hit decides. A selected one leaves nothing to drag, and the search still
    // stops, so a frame beneath it is not taken instead.
    if (!IsSelected(frame)) heroFrameSmallDrag = frame;
    break;
  }
}

void TDSelectHeroScrollView::OnDrag(engine::PointerEventData& eventData) {
  if (!heroFrameSmallDrag) return;
  // The threshold counts upward movement and must be exceeded, not just reached. Once the list is
  // hidden it no longer applies, so the avatar also follows the pointer back down.
  if (!isHide && eventData.position.y - beforeDrag.y <= kDragOutThreshold) return;
  Hide();
  // Scrolling is off until OnEndDrag, so the list does not scroll along with the avatar.
  if (scrollRect) scrollRect->SetEnabled(false);
  OnDragHeroEvent.Invoke(eventData, heroFrameSmallDrag->UnlockedHeroId);
}

void TDSelectHeroScrollView::OnEndDrag(engine::PointerEventData&) {
  if (!heroFrameSmallDrag) return;
  Show();
  if (scrollRect) scrollRect->SetEnabled(true);
  heroFrameSmallDrag = nullptr;
  // Raised even if the pointer never passed the threshold, so listeners must accept an end without
  // a preceding drag event.
  OnEndDragHeroEvent.Invoke();
}

}  // namespace Palvex::TDBattle
