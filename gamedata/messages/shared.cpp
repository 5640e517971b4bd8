/*
 * Builds a preview holding a single resource, and a key/value pair that refuses missing parts.
 */
#include "gamedata/messages/shared.h"

#include <utility>

#include "engine/base/exceptions.h"

namespace Palvex::RestClient {

Response::ReviewedGood Response::ReviewedGood::CreateReviewGood(int32_t resourceId, int32_t resourceSubtpeId,
                                                                 int32_t amount) {
  ReviewedGood good;
  good.reviewed_resources.push_back(Resource{resourceId, resourceSubtpeId, amount});
  return good;
}

Request::MetaData::MetaData(std::optional<std::string> key, std::optional<std::string> value) {
  // Both tests come before the dereferences, since reading an empty optional is undefined. An
  // empty string counts as present and passes.
  if (!key) throw engine::ArgumentNullException("key");
  if (!value) throw engine::ArgumentNullException("value");
  this->key = std::move(*key);
  this->value = std::move(*value);
}

}  // namespace Palvex::RestClient
