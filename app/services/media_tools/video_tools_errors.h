// The failures and the cancel token of the video tools download, shared by the tools manager
// (`VideoToolsManager`) and the one-time set-up dialog.
#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <stdexcept>

// A failure of the tools set-up whose message is meant for the user.
class VideoToolsException : public std::runtime_error {
public:
    explicit VideoToolsException(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The download was cancelled through its token ("Cancelled.").
class VideoToolsCancelledException : public std::runtime_error {
public:
    VideoToolsCancelledException()
        : std::runtime_error("Cancelled.")
    {
    }
    QString message() const { return QStringLiteral("Cancelled."); }
};

// Cancels a tools download. The running download sets `onCancel` to abort its request at once; a token
// cancelled before the download starts ends it before anything is fetched. Used on the interface thread.
struct VideoToolsCancelToken {
    std::atomic<bool> cancelled = false;
    std::function<void()> onCancel;
    void cancel()
    {
        cancelled = true;
        if (onCancel)
            onCancel();
    }
};
