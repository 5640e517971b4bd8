#include "net/rest/web_request.h"

#include <utility>

namespace Kordan {

std::shared_ptr<WebRequestAsyncOperation> WebRequestAsyncOperation::Send(engine::HttpRequest request) {
  auto op = std::make_shared<WebRequestAsyncOperation>();
  // The callback holds the operation, so it stays alive while its completion runs.
  engine::Http::Send(std::move(request), [op](engine::HttpResponse response) { op->Finish(std::move(response)); });
  return op;
}

void WebRequestAsyncOperation::Finish(engine::HttpResponse response) {
  response_ = std::move(response);
  done_ = true;
  completed.Invoke();
}

WebRequestAwaiter::WebRequestAwaiter(std::shared_ptr<WebRequestAsyncOperation> op)
    : asyncOp(std::move(op)), continuation(std::make_shared<std::function<void()>>()) {
  registration = asyncOp->completed.Add([slot = continuation] {
    if (!*slot) return;
    std::function<void()> next = std::move(*slot);
    *slot = nullptr;
    next();
  });
}

WebRequestAwaiter::~WebRequestAwaiter() {
  // Once done, the operation's event is never raised again (and a handler removed during its
  // raise would still finish it): the registration goes with the operation.
  if (!asyncOp->isDone()) asyncOp->completed.Remove(registration);
}

void WebRequestAwaiter::OnCompleted(std::function<void()> next) { *continuation = std::move(next); }

}  // namespace Kordan
