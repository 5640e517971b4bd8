// The scripts the local doubles of the phone platform start with, for the whole process: the
// client sets them from its command line (--signin, --adverts, --analytics) before the first
// frame; each double of a new engine state copies them when it is made, and a test scripts its
// own double directly. By default the sign-in declines, no advert is available and analytics is
// available.
#pragma once

#include <vector>

#include "engine/sdk/adverts.h"
#include "engine/sdk/analytics.h"
#include "engine/sdk/sign_in.h"

namespace engine::sdk {

struct LocalScripts {
  SignInScript signIn;
  std::vector<AdvertOutcome> adverts;
  bool analyticsAvailable = true;
};

void SetLocalScripts(LocalScripts scripts);
const LocalScripts& CurrentLocalScripts();

}  // namespace engine::sdk
