// The act pages: one per act, each the whole page holder of the campaign scene with ten chapter
// buttons along a road across the map (the same road on every page, chapter 1 at the bottom
// left), registered at the address of its act row ("Assets/Prefabs/Campaign/Act_01.prefab").
//
//   a chapter button   "Chapter<N>" (N its position, 1 to 10): a round face, the chapter's number
//                      "TextChapterId", its three stars "Stars" under it, and the lock "ImageLock"
//                      over it
#include <cstdio>
#include <string>

#include "content/kit/kit.h"
#include "content/screens/meta/campaign/campaign_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "gamedata/gui/common/stars_ui.h"
#include "screens/meta/campaign/act_ui.h"
#include "screens/meta/campaign/addresses.h"

namespace content {

namespace {

using namespace engine;
using Palvex::GUI::TDCampaign::ActChapter;

// The road, from the page's bottom left (chapter 1) to its top right (chapter 10).
constexpr Vector2 kRoad[] = {{-700, -250}, {-520, -60}, {-330, -250}, {-150, -60}, {30, -250},
                             {210, -60},   {390, -250}, {560, -60},   {720, -250}, {760, 150}};
constexpr style::ButtonStyle kChapterFace = style::kIconButton.Sized({150, 150});
constexpr style::TextStyle kChapterNumber = style::kTitle;
constexpr int kStarsPerChapter = 3;
constexpr float kStarSize = 40;
constexpr engine::Color kStarOff = style::kDim;
constexpr engine::Color kStarLit = style::kHighlight;

Palvex::GUI::Common::StarsUI* ChapterStars(Transform* parent) {
  const float width = kStarSize * kStarsPerChapter;
  GameObject* row = kit::Object("Stars", parent, {anchor::kBottom, {0, -kStarSize / 2}, {width, kStarSize}});
  row->AddComponent<CanvasGroup>();
  auto* stars = row->AddComponent<Palvex::GUI::Common::StarsUI>();
  for (int i = 0; i < kStarsPerChapter; ++i) {
    const kit::Box slot{anchor::kLeft, {kStarSize * (static_cast<float>(i) + 0.5f), 0}, {kStarSize, kStarSize}};
    Image* back = kit::Picture("Star" + std::to_string(i + 1), row->transform(), slot, kStarOff);
    auto* star = back->gameObject()->AddComponent<Palvex::GUI::Common::StarUI>();
    star->imageActive = kit::Picture("Active", back->transform(), kit::kFill, kStarLit);
    stars->gojStars.emplace_back(star);
  }
  return stars;
}

void ChapterButton(int position, Transform* page) {
  GameObject* face = kit::ButtonFace("Chapter" + std::to_string(position), page, "", kChapterFace,
                                     {anchor::kCentre, kRoad[position - 1]});
  auto* chapter = face->AddComponent<ActChapter>();
  chapter->button = face->AddComponent<Palvex::GUI::Common::PalvexButton>();
  chapter->textChapterId = kit::Label("TextChapterId", face->transform(), "", kChapterNumber, kit::kFill);
  chapter->starsUI = ChapterStars(face->transform());
  chapter->imageLock = kit::Picture("ImageLock", face->transform(), kit::kFill, style::kShade);
}

GameObject* ActPage(int actId, Transform* parent) {
  char name[16];
  std::snprintf(name, sizeof name, "Act_%02d", actId);
  GameObject* page = kit::Object(name, parent, kit::kFill);
  page->AddComponent<CanvasGroup>();
  for (int position = 1; position <= static_cast<int>(std::size(kRoad)); ++position) {
    ChapterButton(position, page->transform());
  }
  page->AddComponent<Palvex::GUI::TDCampaign::ActUI>();
  return page;
}

}  // namespace

std::string ActPageAddress(int actId) {
  char id[8];
  std::snprintf(id, sizeof id, "%02d", actId);
  return std::string(Palvex::GUI::TDCampaign::kActPagePrefix) + id + Palvex::GUI::TDCampaign::kActPageExtension;
}

void RegisterActPages() {
  for (int actId = 1; actId <= kActPages; ++actId) {
    AssetCatalog::RegisterPrefab(ActPageAddress(actId),
                                 Prefab("ActPage", [actId](Transform* parent) { return ActPage(actId, parent); }));
  }
}

}  // namespace content
