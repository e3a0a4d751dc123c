// Field rules shared by the lenient models: a missing or null field gives nothing (the caller picks the
// default); a present field of the wrong kind raises ModelFieldError inside the reader, which
// modelFieldsRead turns into a failed read (nullopt and the message). Nothing leaves a public fromJson.
//
// Lenient models (notification rows and prefs, subject, connection account, decision row, ...) read through
// `models/model_field_rules.h`: fixed defaults for missing keys, `std::optional<T> fromJson(obj, &error)` failing
// only on a present value of a plainly wrong type; `jsonTextForm` gives the text form of any value.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <limits>
#include <optional>
#include <utility>
#include <stdexcept>

class ModelFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ModelFieldRules {
    static bool isAbsent(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

    [[noreturn]] static void fail(QLatin1StringView key, const char* expected)
    {
        throw ModelFieldError(QStringLiteral("\"%1\" is not %2").arg(key, QLatin1StringView(expected)).toStdString());
    }

    static std::optional<QString> optString(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = o.value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isString())
            fail(key, "a string");
        return v.toString();
    }

    static QString string(const QJsonObject& o, QLatin1StringView key, const QString& fallback = {})
    {
        return optString(o, key).value_or(fallback);
    }

    static std::optional<bool> optBool(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = o.value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isBool())
            fail(key, "a boolean");
        return v.toBool();
    }

    // The object elements of the list under `key` (other elements are skipped); missing or null gives none.
    static QList<QJsonObject> objectList(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = o.value(key);
        QList<QJsonObject> objects;
        if (isAbsent(v))
            return objects;
        if (!v.isArray())
            fail(key, "a list");
        for (const QJsonValue& element : v.toArray()) {
            if (element.isObject())
                objects.append(element.toObject());
        }
        return objects;
    }

    // A whole number as written (12, not 12.0 or 12.5).
    static std::optional<qint64> optInteger(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = o.value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isDouble() || v.toVariant().typeId() != QMetaType::LongLong)
            fail(key, "an integer");
        return v.toInteger();
    }

    // Any number, truncated toward zero (3.9 gives 3, -3.9 gives -3).
    static std::optional<qint64> optTruncated(const QJsonObject& o, QLatin1StringView key)
    {
        const QJsonValue v = o.value(key);
        if (isAbsent(v))
            return std::nullopt;
        if (!v.isDouble())
            fail(key, "a number");
        if (v.toVariant().typeId() == QMetaType::LongLong)
            return v.toInteger();
        const double d = v.toDouble();
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
};

// Runs a reader that may raise ModelFieldError; a failure gives nullopt and its message in `error`.
template <typename Read>
auto modelFieldsRead(Read&& read, QString* error) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const ModelFieldError& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// The value of a nested read, or raises its failure again inside the outer reader.
template <typename T>
T modelFieldsNested(std::optional<T> value, const QString& error)
{
    if (!value)
        throw ModelFieldError(error.toStdString());
    return std::move(*value);
}
