/*
 * Builds the results and localised texts that the notices share.
 */
#include "gamedata/notices/notice.h"

#include "engine/base/exceptions.h"
#include "engine/content/locale.h"
#include "gamedata/core/text_format.h"

namespace Palvex::GUI::Common::Notice {

NoticeResult::NoticeResult(bool pass, std::optional<std::string> message) : Pass(pass), Message(std::move(message)) {
  // Tests the member because the argument has been moved from. An empty string is accepted; only
  // an optional without a value raises.
  if (!Message) throw engine::ArgumentNullException("message");
}

NoticeResult NotEnoughResource(int32_t resourceId) {
  return NoticeResult(false, GameData::Root::ResourceMng().GetMsgDontHaveEnoughResource(resourceId));
}

std::string LocalisedText(const char* key, std::initializer_list<std::string_view> args) {
  return GameData::FormatText(engine::Localization::Get(key), args);
}

}  // namespace Palvex::GUI::Common::Notice
