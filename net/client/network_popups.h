// The content scripts of the two popups of the response policy. Each has one button, OKBtn, which
// it binds on its first frame; neither popup closes itself otherwise (the reload of the loading
// scene removes it with the rest of the old scene).
//  - PleaseCheckInternet ("PleaseCheckInternet.prefab"): no connection or a time-out; OK loads
//    scene 0 at once.
//  - Unauthorized ("Unauthorized.prefab"): the server refused the token; OK loads scene 0
//    asynchronously.
// Their look is authored content (content/net/).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "net/client/addresses.h"

namespace Palvex::RestClient {

inline constexpr const char* kPleaseCheckInternetAddress = content::kPleaseCheckInternetAddress;
inline constexpr const char* kUnauthorizedAddress = content::kUnauthorizedAddress;

// The two reactions that lead back to the loading scene, for the start-up to show where it stops
// (the response policy shows them too):
//  - the connection popup (screen overlay; clicks outside blocked), at most one open at a time;
//  - the alert "Oops!" / "Something went wrong. App will be reloaded." (localised), without Cancel,
//    whose OK loads scene 0 at once.
void ShowPleaseCheckInternet();
void ShowReloadAlert();

class PleaseCheckInternet : public engine::Component {
 public:
  engine::Ref<engine::Button> OKBtn;
  void Start() override;
};

class Unauthorized : public engine::Component {
 public:
  engine::Ref<engine::Button> OKBtn;
  void Start() override;
};

}  // namespace Palvex::RestClient
