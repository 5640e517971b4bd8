// IReleaseAsset: a widget gives back every asset load it holds and every object it made. Owners
// call it for the widgets they rebuild or drop; the widgets run it themselves when destroyed.
//
// The widgets keep one sprite load per picture. Drawing a picture again releases the load it
// replaces before loading the new one (ReplaceImage), so a widget never holds more than one load
// per picture and a widget drawn twice leaves nothing behind once released.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "foundation/common/helper.h"

namespace Palvex::Common {

class IReleaseAsset {
 public:
  virtual ~IReleaseAsset() = default;
  virtual void ReleaseAsset() = 0;
};

// Releases the load the handle holds, if any, and empties the handle.
inline void ReleaseLoad(Helper::SpriteHandle& handle) {
  if (handle.IsValid()) handle.Release();
  handle = Helper::SpriteHandle();
}

// Releases the load the handle holds, then loads the sprite at `address` into `image`
// (Helper::LoadImage: invisible until it arrives) and keeps the new load in the handle.
inline void ReplaceImage(Helper::SpriteHandle& handle, engine::Image* image, const std::string& address) {
  ReleaseLoad(handle);
  handle = Helper::LoadImage(image, address);
}

}  // namespace Palvex::Common
