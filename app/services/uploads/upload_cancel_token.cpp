#include "services/uploads/upload_cancel_token.h"

#include "services/http/http_client.h"

void UploadCancelToken::cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    if (current_)
        current_->abort();
    emit cancelled();
}

std::shared_ptr<HttpAbortHandle> UploadCancelToken::abortHandle()
{
    current_ = std::make_shared<HttpAbortHandle>();
    if (cancelled_)
        current_->abort();
    return current_;
}
