// Thrown by an editor's save when the back end refused the edit; `what()` is the sentence shown to the
// user under "Could not save".
#pragma once

#include <QString>

#include <stdexcept>

class StudioSaveRejected : public std::runtime_error {
public:
    explicit StudioSaveRejected(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message)
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};
