// Masks secrets in what is written to the file log or sent with it.
//
// Keys count as secret when they equal "code" or "otp", or contain one of: password, passphrase,
// token, secret, credential, apikey, api_key, privatekey, private_key, signingkey, signing_key,
// jsonkey, json_key, authorization, verifier, verificationkey, verification_key (any case).
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

class QUrl;

// The text form of `value` with the values of secret keys masked as "***": maps as "{key: value, ...}"
// (keys in their order), lists as "[a, b]", texts without quotes (themselves passed through
// redactSensitive), byte data as "<n bytes>", nothing as "null"; below 8 levels of nesting "...".
QString redactData(const QVariant& value);

// Masks the values of secret keys written as `key: value`, `key=value` or `"key": "value"` in free text.
// An unquoted value runs to the next ",", "}", "]" or line end, except a value that is already "***".
// Masking masked text again changes nothing.
QString redactSensitive(const QString& text);

// An address fit for the log: the values of secret query parameters and any password are masked.
QString redactUrl(const QUrl& url);

// A request or answer body fit for the log: JSON is rendered as redactData renders it, with each object's
// keys in the order the body has them; other text goes through
// redactSensitive, and data that is not text is shown as "<n bytes>".
QString redactBody(const QByteArray& body);

// Whether `key` names a secret.
bool isSensitiveLogKey(const QString& key);
