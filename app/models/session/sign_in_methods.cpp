#include "models/session/sign_in_methods.h"

#include "utils/json_read.h"

SignInMethods SignInMethods::fromJson(const QJsonObject& body)
{
    SignInMethods result;
    const QJsonObject methods = json::readObject(body, u"methods");
    for (auto it = methods.begin(); it != methods.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        result.methods.insert(it.key(), SignInMethod {json::readBool(entry, u"linked"), json::readBool(entry, u"canRemove")});
    }
    result.email = json::readString(body, u"email");
    result.passwordSet = json::readBool(body, u"passwordSet");
    result.canAddPassword = json::readBool(body, u"canAddPassword");
    return result;
}
