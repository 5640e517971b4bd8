// OneUseClient<C>: a domain client made for one operation and released (Dispose) when the
// operation ends, on success, on a failed call and on an exception alike. It is held by a
// std::shared_ptr, so a call still in flight when its maker is gone (a fire-and-forget routine
// whose object was destroyed) keeps its client alive to its end.
//
//   engine::Task<void> Load() {
//     OneUseClient<ShopRestClient> client;
//     auto reply = co_await client->ListAllExchangeQuote();
//     ...
//   }  // released here, however the coroutine ends
#pragma once

#include <memory>

namespace Palvex::Common {

template <class Client>
class OneUseClient {
 public:
  OneUseClient() : client_(std::make_shared<Client>()) {}
  ~OneUseClient() { client_->Dispose(); }
  OneUseClient(const OneUseClient&) = delete;
  OneUseClient& operator=(const OneUseClient&) = delete;

  Client* operator->() const { return client_.get(); }
  const std::shared_ptr<Client>& shared() const { return client_; }

 private:
  std::shared_ptr<Client> client_;
};

}  // namespace Palvex::Common
