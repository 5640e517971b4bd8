// The managers of the one LocalDataManager (LocalDataManager::Instance()), for the records and
// managers whose rules lean on another manager: the hero records recompute their attributes
// through HeroManager, an owned gear its values through ResourceManager, the final attributes and
// the power of a hero read the gear and the configuration, the player's experience rule reads
// the configuration and the feature gates read the player's level; a chapter record finds its
// campaign through TDBattleManager, the quest records reach QuestManager, the achievement
// measures read the campaign and the arena state, the tutorials' start rules read the player,
// the campaign, the features, the daily reward, the goods and the squad battles, and the tutorial
// overlays read the step table.
//
// Declared here, at the bottom of the game state, and defined beside LocalDataManager, so that no
// file includes anything above its own folder; a caller includes the header of the manager it
// uses. Each call creates the root on first use, as LocalDataManager::Instance() does.
#pragma once

namespace Palvex::GameData {

class DailyRewardManager;
class HeroManager;
class PlayerManager;
class QuestManager;
class ResourceManager;
class SystemConfigManager;
class TDBattleManager;
class TutorialManager;
class VSBattleManager;

namespace Root {

HeroManager& HeroMng();
ResourceManager& ResourceMng();
SystemConfigManager& SystemConfigMng();
GameData::PlayerManager& PlayerMng();
GameData::TDBattleManager& TDBattleMng();
GameData::VSBattleManager& VSBattleMng();
GameData::QuestManager& QuestMng();
DailyRewardManager& DailyRewardMng();
GameData::TutorialManager& TutorialMng();

}  // namespace Root

}  // namespace Palvex::GameData
