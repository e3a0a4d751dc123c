// Sends the contact form as a lead: POST /lead/submit on the API host with
// {"kind": "CONTACT", "payload": {email, name?, phone?, message?}}.
//
//     co_await LeadService::instance().submitContact(email, message, name, phone);  // throws on failure
#pragma once

#include "utils/json_writer.h"

#include <QString>

#include <QCoroTask>

class LeadService {
public:
    static constexpr const char* kContactKind = "CONTACT";

    static LeadService& instance();

    // Trims the inputs; a blank name is replaced by the signed-in user's stored name (when that is not
    // blank); blank phone and message are left out. Failures are logged and passed on (HttpFailure for
    // a failed request).
    QCoro::Task<> submitContact(QString email, QString message, QString name, QString phone);

    // The payload submitContact sends.
    static OrderedJsonObject contactPayload(const QString& email, const QString& message, const QString& name,
                                            const QString& phone);

private:
    LeadService() = default;
    QCoro::Task<> post(QString kind, OrderedJsonObject payload);
};
