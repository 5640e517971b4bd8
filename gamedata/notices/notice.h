// Notices: small rule objects that answer one question about the player's state, asked again at
// every check (nothing is cached): can this action be done now, or does this screen entry hold
// something to do. The answer says pass or not and, for a single action that cannot be done, why
// (a localised text, "{0}" already filled). Composite notices, which ask other notices, fail
// without a message. A notice holds only its ids and reads the state through the one
// LocalDataManager, so it stays valid across reloads of the data; a missing hero, skill, gear or
// table row raises the lookup error of its manager.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/core/define.h"
#include "gamedata/managers/holdings.h"

namespace Palvex::GUI::Common::Notice {

class NoticeResult {
 public:
  // A result without a message.
  explicit NoticeResult(bool pass) : Pass(pass) {}
  // A result with a message; none raises ArgumentNullException naming "message".
  NoticeResult(bool pass, std::optional<std::string> message);

  bool Pass = false;
  // None when passing and for every failure of a composite notice.
  std::optional<std::string> Message;

  bool operator==(const NoticeResult&) const = default;
};

class INotice {
 public:
  virtual ~INotice() = default;
  virtual NoticeResult CheckHaveNotice() const = 0;
};

// The failure of a cost test: the localised "You don't have enough {0}" naming the kind.
NoticeResult NotEnoughResource(int32_t resourceId);

// The cost test that ends several notices: the costs are walked in order (Costs::FirstCostNotHeld:
// Gold read with sub-kind 0, `comparedKind` with the cost's own, other kinds skipped or raising
// NotImplementedException); the first one not held fails the test, otherwise it passes.
template <class Cost>
NoticeResult TestCosts(const std::vector<Cost>& costs, Define::Resource comparedKind,
                       GameData::Costs::OtherKinds otherKinds) {
  if (const Cost* cost = GameData::Costs::FirstCostNotHeld(costs, comparedKind, otherKinds)) {
    return NotEnoughResource(cost->ResourceId);
  }
  return NoticeResult(true);
}

// The localised text of a key with its placeholders filled.
std::string LocalisedText(const char* key, std::initializer_list<std::string_view> args = {});

}  // namespace Palvex::GUI::Common::Notice
