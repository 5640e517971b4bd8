/*
 * Holds the steps of a call that do not depend on its result type; the templates Road and
 * AfterWebRequest run them in order. BeforeWebRequest raises the blocker and starts the timer,
 * SendAttempts makes the exchange, and LowerOverlays undoes the first step before the answer is
 * parsed and traced. The cancellation source ties the timer to the call's end, and the flag
 * returned by BeforeWebRequest must reach LowerOverlays so that each Show gets one Hide.
 */
#include "net/client/palvex_base_rest_client.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/platform/settings.h"
#include "foundation/popup/overlays.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"

namespace Palvex::RestClient {

namespace {

using Palvex::Common::Popup::PopupPreventClickManager;
using Palvex::Common::Popup::PopupWaitingConnManager;

}  // namespace

std::string PalvexBaseRestClient::BaseUrl() const { return engine::Settings::Current().server_base_url; }

Kordan::RestClient::RequestHeaders PalvexBaseRestClient::GetRequestHeaders() const {
  const std::string& token = GameData::LocalDataManager::Instance()->AuthMng.Auth.Token;
  if (token.empty()) return std::nullopt;
  std::vector<RequestHeader> headers(1);
  headers[0].Key = "Authorization";
  // 7 is the length of "Bearer " with its space, so both appends fit in one allocation.
  headers[0].Value.reserve(7 + token.size());
  headers[0].Value.append("Bearer ").append(token);
  return headers;
}

const std::vector<int32_t>& PalvexBaseRestClient::GetErrorCodeIgnoreToAlertOnUI() const {
  // Static because the caller gets a reference, which must outlive this call; the same holds for
  // the two lists below.
  static const std::vector<int32_t> none;
  return none;
}

const std::vector<std::string>& PalvexBaseRestClient::GetURLIgnoreToPreventClickUntilResponseConn() const {
  static const std::vector<std::string> none;
  return none;
}

const std::vector<int32_t>& PalvexBaseRestClient::GetErrorCodeIgnoreToReportServerBug() const {
  static const std::vector<int32_t> none;
  return none;
}

ErrorResponse PalvexBaseRestClient::ParseError(const RawResponse& rawRes) {
  ErrorResponse error;
  if (rawRes.RawData && !rawRes.RawData->empty()) {
    try {
      error = engine::json::FromJson<ErrorResponse>(*rawRes.RawData);
    } catch (const std::exception&) {
      // Not an error record (an HTML page, a bare array, a wrong kind): the fallback below.
      error = ErrorResponse{};
    }
  }
  // Set after the parse, so the transport's status replaces any httpStatusCode found in the body
  // and also fills the fallback record.
  error.httpStatusCode = rawRes.HttpStatusCode;
  return error;
}

bool PalvexBaseRestClient::BeforeWebRequest(const std::string& url, const engine::CancellationTokenSource& tokenSource) {
  const auto& exempt = GetURLIgnoreToPreventClickUntilResponseConn();
  const bool raise = std::find(exempt.begin(), exempt.end(), url) == exempt.end();
  if (raise) PopupPreventClickManager::Instance()->Show();
  SetTimer(tokenSource.Token());
  return raise;
}

void PalvexBaseRestClient::SetTimer(engine::CancellationToken cancellationToken) {
  // One timer of the main thread's queue, not cut short by cancellation: it looks at the token
  // when it is due. A wait of 0 looks at once; a negative one never comes.
  auto showUnlessEnded = [token = std::move(cancellationToken)] {
    if (!token.IsCancellationRequested()) PopupWaitingConnManager::Instance()->Show();
  };
  const double seconds = TimeoutShowPopupWaitingConn;
  if (seconds == 0) {
    // Runs inside BeforeWebRequest, so with a wait of 0 the overlay is up before the first attempt
    // is sent.
    showUnlessEnded();
  } else if (seconds > 0) {
    engine::MainThread::PostAt(engine::Clock::WallSeconds() + seconds, std::move(showUnlessEnded));
  }
}

engine::Task<RawResponse> PalvexBaseRestClient::SendAttempts(const std::string& relativeUrl,
                                                             const std::optional<std::string>& body, bool post) {
  RawResponse rawResponse;
  for (int32_t i = 0; i < kAttempts; ++i) {
    if (post) {
      rawResponse = co_await engine::TakeResult(BaseRestClient::HttpPost(relativeUrl, body));
    } else {
      rawResponse = co_await engine::TakeResult(BaseRestClient::HttpGet(relativeUrl));
    }
    // Answers of 408, 0 and 200 give two pauses, 1000 ms in all, and return the 200; three answers
    // of 408 give 1500 ms and return the last 408.
    if (rawResponse.HttpStatusCode != 0 && rawResponse.HttpStatusCode != 408) break;
    co_await engine::Delay(kPauseAfterFailedAttemptMilliseconds);
  }
  co_return rawResponse;
}

void PalvexBaseRestClient::TraceCall(bool post, const std::string& relativeUrl, int32_t status,
                                     const std::optional<ErrorResponse>& error, bool unreadable) {
  std::string line;
  line.reserve(64 + relativeUrl.size());
  line.append("Server: ").append(post ? "POST " : "GET ").append(relativeUrl).append(" -> ");
  line.append(status == 0 ? std::string("no answer") : std::to_string(status));
  // Code 0 is what an unparsed error body leaves, so it is not printed.
  if (error && error->code != 0) line.append(" (code ").append(std::to_string(error->code)).append(")");
  if (unreadable) line.append(" (a body that cannot be read)");
  engine::Log::Info(line);
}

void PalvexBaseRestClient::LowerOverlays(bool raisedBlocker, engine::CancellationTokenSource& tokenSource) {
  if (raisedBlocker) PopupPreventClickManager::Instance()->Hide();
  // Cancelled before the waiting overlay is checked, so a timer that comes due later finds the
  // call ended and does not raise the overlay again.
  tokenSource.Cancel();
  tokenSource.Dispose();
  PopupWaitingConnManager* waiting = PopupWaitingConnManager::Instance();
  if (waiting->IsShow()) waiting->Hide();
}

}  // namespace Palvex::RestClient
