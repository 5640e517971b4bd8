/*
 * Plays rewarded adverts from a scripted queue instead of a real mediation. A text script is
 * parsed into outcomes, the constructor copies the process-wide queue, and availability questions
 * and shows then work on its front entry. Queue changes happen inside the call, while events are
 * raised from work posted with Later. Initialize has to run before an advert can play, and
 * availability is announced only when it differs from the last value announced.
 */
#include "engine/sdk/adverts.h"

#include <cstdlib>

#include "engine/sdk/local_scripts.h"

namespace engine::sdk {

const char* AdvertOutcomeName(AdvertOutcome::Kind kind) {
  switch (kind) {
    case AdvertOutcome::Kind::Unavailable: return "unavailable";
    case AdvertOutcome::Kind::Failed: return "failed";
    case AdvertOutcome::Kind::Closed: return "closed";
    case AdvertOutcome::Kind::Rewarded: return "rewarded";
  }
  return "?";
}

std::optional<std::vector<AdvertOutcome>> ParseAdvertScript(std::string_view text, std::string& error) {
  std::vector<AdvertOutcome> outcomes;
  if (text.empty()) return outcomes;
  auto fail = [&](std::string_view entry) {
    error = "an advert outcome is unavailable, failed, closed or rewarded, optionally with @SECONDS, not '" +
            std::string(entry) + "'";
    return std::nullopt;
  };
  for (;;) {
    const size_t comma = text.find(',');
    const std::string_view entry = text.substr(0, comma);
    const size_t at = entry.find('@');
    const std::string_view name = entry.substr(0, at);
    AdvertOutcome outcome;
    bool known = false;
    for (auto kind : {AdvertOutcome::Kind::Unavailable, AdvertOutcome::Kind::Failed, AdvertOutcome::Kind::Closed,
                      AdvertOutcome::Kind::Rewarded}) {
      if (name == AdvertOutcomeName(kind)) {
        outcome.kind = kind;
        known = true;
      }
    }
    if (!known) return fail(entry);
    if (at != std::string_view::npos) {
      // strtod needs a terminated string, which a view into the script is not, hence the copy.
      const std::string seconds(entry.substr(at + 1));
      char* end = nullptr;
      outcome.delaySeconds = std::strtod(seconds.c_str(), &end);
      // The end pointer must reach the terminator, so "2.5s" is refused, and the negated
      // comparison rejects NaN as well as negative delays.
      if (seconds.empty() || !end || *end != '\0' || !(outcome.delaySeconds >= 0)) return fail(entry);
    }
    outcomes.push_back(outcome);
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  return outcomes;
}

LocalAdverts::LocalAdverts() : LocalDouble("Local adverts"), outcomes_(CurrentLocalScripts().adverts) {}

LocalAdverts& LocalAdverts::Get() { return Engine::Get().Service<LocalAdverts>(); }

IRewardedAdverts& Adverts() { return LocalAdverts::Get(); }

bool LocalAdverts::HasPlayable() const {
  // Only the front entry counts: with unavailable, rewarded queued, nothing is playable until the
  // first entry has been used up.
  return initialized_ && !outcomes_.empty() && outcomes_.front().kind != AdvertOutcome::Kind::Unavailable;
}

void LocalAdverts::ReportAvailability() {
  const bool available = HasPlayable();
  // The optional starts empty and so equals neither value, which makes the first call announce
  // even false.
  if (reportedAvailability_ == available) return;
  reportedAvailability_ = available;
  // The value is captured now, so listeners get the availability that was compared, even if the
  // queue changes before the event runs.
  Later([this, available] { AvailabilityChanged.Invoke(available); });
}

void LocalAdverts::SetUserId(const std::string& userId) {
  userId_ = userId;
  Record("SetUserId " + userId);
}

void LocalAdverts::Initialize(const std::string& appKey, const std::vector<std::string>& adUnits) {
  appKey_ = appKey;
  std::string units;
  for (const std::string& unit : adUnits) units += " " + unit;
  Record("Initialize key(" + std::to_string(appKey.size()) + " characters)" + units);
  if (!initialized_) Note("initialised with " + std::to_string(outcomes_.size()) + " scripted outcomes");
  // Has to be set before ReportAvailability, which reads it through HasPlayable. A repeated
  // Initialize is recorded again but announces nothing unless availability has changed.
  initialized_ = true;
  ReportAvailability();
}

bool LocalAdverts::IsRewardedVideoAvailable() {
  bool available = HasPlayable();
  // Before Initialize the answer is no and the entry stays queued. Afterwards, unavailable, closed
  // answers no once, dropping the first entry, then yes for as long as closed is at the front.
  if (initialized_ && !outcomes_.empty() && outcomes_.front().kind == AdvertOutcome::Kind::Unavailable) {
    outcomes_.erase(outcomes_.begin());
    available = false;
  }
  Record(std::string("IsRewardedVideoAvailable ") + (available ? "yes" : "no"));
  return available;
}

void LocalAdverts::ClearRewardedVideoServerParameters() {
  serverParameters_.clear();
  Record("ClearRewardedVideoServerParameters");
}

void LocalAdverts::SetRewardedVideoServerParameters(const AdServerParameters& parameters) {
  serverParameters_ = parameters;
  std::string line = "SetRewardedVideoServerParameters";
  for (const auto& [name, value] : parameters) line += " " + name + "=" + value;
  Record(std::move(line));
}

void LocalAdverts::ShowRewardedVideo(const std::string& placementName) {
  Record("ShowRewardedVideo " + placementName);
  if (!HasPlayable()) {
    // A failed show also uses up an unavailable entry at the front, and here this happens even
    // before Initialize.
    if (!outcomes_.empty() && outcomes_.front().kind == AdvertOutcome::Kind::Unavailable) {
      outcomes_.erase(outcomes_.begin());
    }
    Note("nothing to show for '" + placementName + "'; the show fails");
    Later([this] {
      ShowFailed.Invoke(AdShowError{kNothingToShowCode, "No advert to show"});
      ReportAvailability();
    });
    return;
  }
  // Copied out because erasing the front would invalidate a reference. Taking the entry at once
  // also means a second show in the same frame gets the next outcome.
  const AdvertOutcome outcome = outcomes_.front();
  outcomes_.erase(outcomes_.begin());
  Note(std::string("showing an advert for '") + placementName + "', scripted " + AdvertOutcomeName(outcome.kind));
  if (outcome.kind == AdvertOutcome::Kind::Failed) {
    Later(
        [this] {
          ShowFailed.Invoke(AdShowError{kNothingToShowCode, "The advert could not be played"});
          ReportAvailability();
        },
        outcome.delaySeconds);
    return;
  }
  Later([this] {
    Opened.Invoke();
    Started.Invoke();
  });
  // The opening events were posted first and without delay. The placement is held by value, since
  // the caller's string may be gone when this runs.
  Later(
      [this, outcome, placement = AdPlacement{placementName}] {
        Ended.Invoke();
        if (outcome.kind == AdvertOutcome::Kind::Rewarded) {
          Note("advert for '" + placement.placementName + "' watched to the end; the game server grants the view");
          Rewarded.Invoke(placement);
        }
        Closed.Invoke();
        // Comes after Closed, so a change of availability is announced once the show is over.
        ReportAvailability();
      },
      outcome.delaySeconds);
}

void LocalAdverts::SetApplicationPaused(bool paused) {
  paused_ = paused;
  Record(std::string("SetApplicationPaused ") + (paused ? "yes" : "no"));
}

}  // namespace engine::sdk
