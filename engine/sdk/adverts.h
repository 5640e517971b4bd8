// The advertising mediation for rewarded video, as the game uses it: a user id, initialisation
// with the application key and the ad units, whether a rewarded video can be shown, the per-show
// server parameters (cleared, then set, as an ordered list of text pairs), a show by placement
// name, the application pause, and eight events: opened, closed, availability changed, started,
// ended, rewarded (with the placement), show failed (with an error) and clicked.
//
// This build has no mediation: Adverts() is the local double LocalAdverts, scripted by a queue of
// outcomes, each with a delay:
//   unavailable  the next availability question is answered false (the entry is used up by it)
//   failed       the show fails: show failed
//   closed       opened, started, then after the delay ended and closed, with no reward
//   rewarded     opened, started, then after the delay ended, rewarded and closed
// An empty queue has no advert available. Before Initialize nothing is available either, and a
// show that finds nothing to play fails. Every event comes on a later frame through the main
// thread; "rewarded" reports the placement shown and grants nothing (the game server grants the
// view through its own callback). The key is never logged or listed; the call list reads
// "Initialize key(N characters) rewardedvideo".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/sdk/local_double.h"

namespace engine::sdk {

struct AdPlacement {
  std::string placementName;
};

struct AdShowError {
  int32_t code = 0;
  std::string description;
};

using AdServerParameters = std::vector<std::pair<std::string, std::string>>;

class IRewardedAdverts {
 public:
  static constexpr const char* kRewardedVideoUnit = "rewardedvideo";

  virtual ~IRewardedAdverts() = default;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ClearRewardedVideoServerParameters() = 0;
  virtual void SetRewardedVideoServerParameters(const AdServerParameters& parameters) = 0;
  // Returns at once; the outcome arrives through the events.
  virtual void ShowRewardedVideo(const std::string& placementName) = 0;
  virtual void SetApplicationPaused(bool paused) = 0;

  Event<> Opened;
  Event<> Closed;
  Event<bool> AvailabilityChanged;
  Event<> Started;
  Event<> Ended;
  Event<const AdPlacement&> Rewarded;
  Event<const AdShowError&> ShowFailed;
  Event<const AdPlacement&> Clicked;
};

struct AdvertOutcome {
  enum class Kind { Unavailable, Failed, Closed, Rewarded };
  Kind kind = Kind::Unavailable;
  // Seconds of wall time from the show to its ending events (0: the next frame).
  double delaySeconds = 0;
};
const char* AdvertOutcomeName(AdvertOutcome::Kind kind);

// Outcomes separated by ",", each "unavailable", "failed", "closed" or "rewarded", optionally
// followed by "@SECONDS" ("rewarded@2.5,closed,unavailable"); an empty text is an empty queue.
std::optional<std::vector<AdvertOutcome>> ParseAdvertScript(std::string_view text, std::string& error);

class LocalAdverts : public LocalDouble, public IRewardedAdverts {
 public:
  static constexpr int32_t kNothingToShowCode = 509;

  // Starts with the process-wide queue (SetLocalScripts).
  LocalAdverts();
  static LocalAdverts& Get();

  void SetOutcomes(std::vector<AdvertOutcome> outcomes) { outcomes_ = std::move(outcomes); }
  void AddOutcome(AdvertOutcome outcome) { outcomes_.push_back(outcome); }
  const std::vector<AdvertOutcome>& Outcomes() const { return outcomes_; }
  // What the game handed over, for tests.
  const std::string& UserId() const { return userId_; }
  const std::string& AppKey() const { return appKey_; }
  bool Initialized() const { return initialized_; }
  const AdServerParameters& ServerParameters() const { return serverParameters_; }
  bool Paused() const { return paused_; }

  void SetUserId(const std::string& userId) override;
  void Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) override;
  bool IsRewardedVideoAvailable() override;
  void ClearRewardedVideoServerParameters() override;
  void SetRewardedVideoServerParameters(const AdServerParameters& parameters) override;
  void ShowRewardedVideo(const std::string& placementName) override;
  void SetApplicationPaused(bool paused) override;

 private:
  // Whether a show would find an advert to play (the unavailable entries at the front aside).
  bool HasPlayable() const;
  void ReportAvailability();

  std::vector<AdvertOutcome> outcomes_;
  std::string userId_;
  std::string appKey_;
  bool initialized_ = false;
  AdServerParameters serverParameters_;
  bool paused_ = false;
  std::optional<bool> reportedAvailability_;
};

// The rewarded adverts of the current engine state.
IRewardedAdverts& Adverts();

}  // namespace engine::sdk
