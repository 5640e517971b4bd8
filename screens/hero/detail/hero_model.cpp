/*
 * Brings a hero's model on screen in two steps: the caller awaits the handle from
 * InstantiateHeroModel, then passes the finished object to PlaceHeroModel.
 */
#include "screens/hero/detail/hero_model.h"

#include "engine/media/camera.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GUI::Hero {

engine::AssetHandle<engine::GameObject*> InstantiateHeroModel(int32_t heroId) {
  return engine::Assets::InstantiateAsync(GameData::LocalDataManager::Instance()->HeroMng.GetDF_Hero(heroId).Prefab);
}

void PlaceHeroModel(engine::GameObject* model, const engine::GameObject* location, float scale, float depth,
                    bool activate) {
  model->SetActive(false);
  engine::Transform* t = model->transform();
  // Multiplies the prefab's own scale, so 2 with a factor of 3.5 becomes 7; a second call would
  // scale it again.
  t->SetLocalScale(t->localScale() * scale);
  if (activate) model->SetActive(true);
  // The move comes before LookAt because the facing depends on where the model stands.
  t->SetPosition(location->transform()->position() + engine::Vector3(0, 0, depth));
  if (engine::Camera* camera = engine::Camera::main()) t->LookAt(camera->transform());
}

}  // namespace Palvex::GUI::Hero
