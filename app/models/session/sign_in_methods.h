// The account's sign-in methods as the sign-in options page shows them (GET /oauth/signin-methods).
#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

struct SignInMethod {
    bool linked = false;
    bool canRemove = false;
    bool operator==(const SignInMethod&) const = default;
};

struct SignInMethods {
    // By method key ("google", "password", ...).
    QMap<QString, SignInMethod> methods;
    QString email;
    bool passwordSet = false;
    bool canAddPassword = false;

    // Reads the whole answer body; entries of `methods` that are not objects are skipped. Never fails.
    static SignInMethods fromJson(const QJsonObject& body);
    bool operator==(const SignInMethods&) const = default;
};
