// Sends the user's own words, unchanged, to a person on a direct-message channel: the sender for the
// binding's kind posts the text through SocialMessagingService (Messenger, Instagram) or
// WhatsAppMessagingService, then the binding's onSent runs with the text. Nothing is kept between sends;
// the composer host keeps one send per target in flight.
//
// Refusals, each before any request and without running onSent (LiteralSendError):
// - a kind without a sender (page_owned targets send through their page): unsupported, "No literal-send
//   route for kind=<kind>. ...";
// - a required identifier that is absent: missingValue;
// - attachments: these channels carry words only, so a send with files is refused rather than posting the
//   words and dropping the files (the composer hides its attach button on these targets);
// - a text that is blank: nothing is posted, never an empty message.
// A failure of the request passes through unchanged (the services log it).
// Tests: tests/messaging/literal_dispatcher_test.cpp (against the stand-in service).
#pragma once

#include "models/attachment.h"
#include "models/literal_send_binding.h"

#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

class LiteralSendError : public std::runtime_error {
public:
    enum class Kind { unsupported, missingValue, attachments, emptyText };
    LiteralSendError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , kind_(kind)
    {
    }
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class LiteralDispatcher {
public:
    // Whether a sender exists for the kind ("whatsapp_dm", "fb_dm", "ig_dm").
    static bool hasSender(const QString& kind);
    static QCoro::Task<> send(LiteralSendBinding binding, QString text, std::optional<QList<Attachment>> attachments = std::nullopt);
};
