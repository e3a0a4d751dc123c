// Stops one upload from outside: the queue's stop button, a dismissal, a team switch. `cancel()` aborts the
// request in flight (each request takes a fresh abort handle from `abortHandle()`) and ends a wait that asked
// to be woken by it (`cancelled()`). Once cancelled it stays cancelled. UI thread only.
#pragma once

#include <QObject>

#include <memory>

class HttpAbortHandle;

class UploadCancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const { return cancelled_; }
    // A handle for one request; already aborted when the token is cancelled.
    std::shared_ptr<HttpAbortHandle> abortHandle();

signals:
    void cancelled();

private:
    bool cancelled_ = false;
    std::shared_ptr<HttpAbortHandle> current_;
};
