// PalvexBaseRestClient: the base of every game server client. It fixes the server's base URL (a
// build setting), the 10 s time-out and the bearer header, and gives every call one road:
//
//   1. a cancellation source for the call;
//   2. the input blocker goes up once, unless the relative URL is in the client's
//      GetURLIgnoreToPreventClickUntilResponseConn() list (exact comparison, query included);
//   3. the waiting-overlay timer starts: after TimeoutShowPopupWaitingConn seconds (4) of wall
//      time it raises the waiting overlay once, unless the call has ended by then;
//   4. up to three attempts while the answer is 0 (no connection) or 408 (time-out), each followed
//      by a 500 ms pause, the third included; every other status ends the attempts at once. A
//      POST is sent again with the same body;
//   5. the completion stage (AfterWebRequest): the blocker comes down if this call raised it, the
//      source is cancelled, the waiting overlay comes down one step if it is up (whichever call
//      raised it); the answer is parsed into Response<T> (ParseRes), the call is traced in the log
//      (method, relative URL, status and error code: never a header or a body; a 200 whose body
//      cannot be read is traced too, before its error leaves), then the response policy runs
//      (response_policy.cpp) and the response is returned.
//
// Parsing: on 200 the body is read as T (no envelope; an empty body leaves Data at T's empty
// value; a body the JSON reader rejects fails the call with the reader's exception after the
// overlays are down). On every other status, 201 and 204 included, Error is the body read as an
// ErrorResponse with httpStatusCode set to the status, or {status, code 0, "", ""} when the body
// is not one.
//
// An exception of the transport (an unusable URL or header value) ends the call with that
// exception, after the road has lowered what it raised and cancelled its source, so no overlay
// stays up after a call has ended.
//
// Clients hold no state and are made for one use. The road keeps a client that is held by a
// std::shared_ptr alive until its call ends, so a call that its maker does not await (a bug
// report) may outlive the maker's handle:
//
//   auto client = std::make_shared<UpdateRestClient>();
//   engine::Forget(client->ReportClientBug("Error", text, trace));
//   client->Dispose();
//
// A client that is not held by a std::shared_ptr must outlive its calls (await them).
// Several calls may be in flight at once; they share only the two counted overlays. Nothing of the
// road logs a body, a header or a token. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/platform/json.h"
#include "gamedata/messages/define.h"
#include "net/client/reference_records.h"
#include "net/rest/core_rest_client.h"
#include "net/rest/response.h"

namespace Palvex::RestClient {

using Kordan::RestClient::ErrorResponse;
using Kordan::RestClient::RawResponse;
using Kordan::RestClient::RequestHeader;

class PalvexBaseRestClient : public Kordan::RestClient::BaseRestClient,
                             public std::enable_shared_from_this<PalvexBaseRestClient> {
 public:
  static constexpr int32_t kAttempts = 3;
  static constexpr double kPauseAfterFailedAttemptMilliseconds = 500;

  // A 400 with one of these codes never shows the server's message, from any client.
  static constexpr std::array<Define::ErrorCode, 16> ErrorCodesIgnoreToAlertOnUI = {
      Define::ErrorCode::AccountException_InvalidRequestParams,
      Define::ErrorCode::MailException_InvalidRequestParams,
      Define::ErrorCode::UpdateException_InvalidRequestParams,
      Define::ErrorCode::AssetException_InvalidRequestParams,
      Define::ErrorCode::RewardException_InvalidRequestParams,
      Define::ErrorCode::ShopException_InvalidRequestParams,
      Define::ErrorCode::BattleException_InvalidRequestParams,
      Define::ErrorCode::ArenaException_InvalidRequestParams,
      Define::ErrorCode::DeactivatedUser,
      Define::ErrorCode::NotExistedUser,
      Define::ErrorCode::InvalidExternalToken,
      Define::ErrorCode::InvalidGuestToken,
      Define::ErrorCode::NotSupportedProvider,
      Define::ErrorCode::InvalidDeviceInfo,
      Define::ErrorCode::NotBoundAccount,
      Define::ErrorCode::NotValidRankSnapshot,
  };

  PalvexBaseRestClient() = default;
  ~PalvexBaseRestClient() override = default;
  PalvexBaseRestClient(const PalvexBaseRestClient&) = delete;
  PalvexBaseRestClient& operator=(const PalvexBaseRestClient&) = delete;

  // Seconds a call may run before the waiting overlay shows.
  float TimeoutShowPopupWaitingConn = 4.0f;

  int32_t Timeout() const override { return 10; }
  // The build setting "server_base_url" (its path ends in "/api/v1.0/").
  std::string BaseUrl() const override;
  // None while the stored token is empty; otherwise the one header "Authorization" with
  // "Bearer " and the token. No other header is ever sent.
  Kordan::RestClient::RequestHeaders GetRequestHeaders() const override;

  // Clients hold nothing to release; callers still release every client after use.
  virtual void Dispose() {}
  // 400 codes for which this client shows no error toast.
  virtual const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const;
  // Relative URLs whose calls raise no input blocker.
  virtual const std::vector<std::string>& GetURLIgnoreToPreventClickUntilResponseConn() const;
  // 400 codes that this client does not report as server bugs.
  virtual const std::vector<int32_t>& GetErrorCodeIgnoreToReportServerBug() const;
  // Whether the response policy shows the player a reaction (a popup, a toast or a reload of
  // scene 0) to an answer of this client with that status and error code, for a call made outside
  // the loading scene to anything but the server status. Callers that add their own feedback to a
  // failed call ask it, so that the player is told exactly once.
  bool ShowsReaction(int32_t status, int32_t errorCode) const;

 protected:
  // The road for a GET of `relativeUrl` (path below the base, with its query if any).
  template <class T>
  engine::Task<Kordan::RestClient::Response<T>> HttpGet(std::string relativeUrl) {
    return Road<T>(std::move(relativeUrl), std::nullopt, false);
  }
  // The road for a POST of `requestBody` (the JSON of the request record) to `relativeUrl`. An
  // empty or absent body sends no payload.
  template <class T>
  engine::Task<Kordan::RestClient::Response<T>> HttpPost(std::string relativeUrl,
                                                         std::optional<std::string> requestBody) {
    return Road<T>(std::move(relativeUrl), std::move(requestBody), true);
  }

  // The parse of a raw answer into the call's result (see above).
  template <class T>
  static Kordan::RestClient::Response<T> ParseRes(const RawResponse& rawRes) {
    Kordan::RestClient::Response<T> response;
    response.HttpStatusCode = rawRes.HttpStatusCode;
    if (response.HttpStatusCode == 200) {
      if (rawRes.RawData && !rawRes.RawData->empty()) response.Data = engine::json::FromJson<T>(*rawRes.RawData);
      return response;
    }
    response.Error = ParseError(rawRes);
    return response;
  }
  static ErrorResponse ParseError(const RawResponse& rawRes);

  // The owner of this client when a std::shared_ptr holds it; empty otherwise.
  std::shared_ptr<PalvexBaseRestClient> KeepAlive() { return weak_from_this().lock(); }

 private:
  template <class T>
  engine::Task<Kordan::RestClient::Response<T>> Road(std::string relativeUrl, std::optional<std::string> body,
                                                     bool post) {
    std::shared_ptr<PalvexBaseRestClient> keep = KeepAlive();
    engine::CancellationTokenSource tokenSource;
    const bool raisedBlocker = BeforeWebRequest(relativeUrl, tokenSource);
    RawResponse rawResponse;
    try {
      rawResponse = co_await engine::TakeResult(SendAttempts(relativeUrl, body, post));
    } catch (...) {
      LowerOverlays(raisedBlocker, tokenSource);
      throw;
    }
    co_return AfterWebRequest<T>(post, relativeUrl, body, rawResponse, tokenSource, raisedBlocker);
  }

  template <class T>
  Kordan::RestClient::Response<T> AfterWebRequest(bool post, const std::string& relativeUrl,
                                                  const std::optional<std::string>& requestBody,
                                                  const RawResponse& rawResponse,
                                                  engine::CancellationTokenSource& tokenSource, bool raisedBlocker) {
    LowerOverlays(raisedBlocker, tokenSource);
    Kordan::RestClient::Response<T> response;
    try {
      response = ParseRes<T>(rawResponse);
    } catch (...) {
      TraceCall(post, relativeUrl, rawResponse.HttpStatusCode, std::nullopt, true);
      throw;
    }
    TraceCall(post, relativeUrl, response.HttpStatusCode, response.Error);
    ApplyPolicy(relativeUrl, requestBody, rawResponse, response.HttpStatusCode, response.Error);
    return response;
  }

  // Raises the input blocker unless `url` is exempt (true when it did) and starts the timer.
  bool BeforeWebRequest(const std::string& url, const engine::CancellationTokenSource& tokenSource);
  // Starts the waiting-overlay timer of a call; it ends on its own, after the wait.
  void SetTimer(engine::CancellationToken cancellationToken);
  // The attempts of one call. The road that awaits them holds `relativeUrl` and `body` until they end.
  engine::Task<RawResponse> SendAttempts(const std::string& relativeUrl, const std::optional<std::string>& body,
                                         bool post);
  // The first steps of the completion stage, also taken when an exchange raised.
  void LowerOverlays(bool raisedBlocker, engine::CancellationTokenSource& tokenSource);
  // One line of the log per completed call: "Server: GET asset/get_owned_chests -> 200", with
  // " (a body that cannot be read)" for a 200 whose body the parse refused.
  static void TraceCall(bool post, const std::string& relativeUrl, int32_t status,
                        const std::optional<ErrorResponse>& error, bool unreadable = false);
  // The server-bug report and the reaction by status (response_policy.cpp).
  void ApplyPolicy(const std::string& relativeUrl, const std::optional<std::string>& requestBody,
                   const RawResponse& rawResponse, int32_t status, const std::optional<ErrorResponse>& error);
};

}  // namespace Palvex::RestClient
