#include "utils/json_read.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QTime>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Parses the whole of `text` as a decimal integer (optional leading '-', digits only).
std::optional<qint64> jsonReadParseDecimalInt(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.size() != text.size())
        return std::nullopt;
    qint64 out = 0;
    const char* first = latin.constData();
    const char* last = first + latin.size();
    if (*first == '+')
        return std::nullopt;
    const auto res = std::from_chars(first, last, out);
    if (res.ec != std::errc() || res.ptr != last)
        return std::nullopt;
    return out;
}

std::optional<double> jsonReadParseDecimalReal(QStringView text)
{
    const QByteArray latin = text.toLatin1();
    if (latin.isEmpty() || latin.size() != text.size())
        return std::nullopt;
    double out = 0;
    const char* first = latin.constData();
    const char* last = first + latin.size();
    const auto res = std::from_chars(first, last, out, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(out))
        return std::nullopt;
    return out;
}

std::optional<int> jsonReadToInt(std::optional<qint64> v)
{
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

const char* jsonReadTypeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "bool";
    case QJsonValue::Double: return "number";
    case QJsonValue::String: return "string";
    case QJsonValue::Array: return "array";
    case QJsonValue::Object: return "object";
    case QJsonValue::Undefined: break;
    }
    return "nothing";
}

// Reads `count` ASCII digits at s[pos]; -1 when any is missing or not a digit.
int jsonReadDigits(QStringView s, qsizetype pos, int count)
{
    if (pos + count > s.size())
        return -1;
    int out = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = s[pos + i];
        if (c < u'0' || c > u'9')
            return -1;
        out = out * 10 + (c.unicode() - u'0');
    }
    return out;
}

std::optional<QStringList> jsonReadStrings(const QJsonArray& array, bool skipOthers)
{
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue& v : array) {
        if (v.isString())
            out.append(v.toString());
        else if (!skipOthers)
            return std::nullopt;
    }
    return out;
}

} // namespace

namespace json {

bool isWholeNumber(const QJsonValue& value)
{
    return value.isDouble() && value.toVariant().metaType().id() == QMetaType::LongLong;
}

std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!isWholeNumber(value))
        return std::nullopt;
    return value.toInteger();
}

QJsonDocument parseJsonKeepingBigIntegers(const QByteArray& raw, QJsonParseError* error)
{
    QByteArray out;
    out.reserve(raw.size() + 16);
    const char* p = raw.constData();
    const qsizetype n = raw.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '"') {
            // Copy the string literal untouched, escapes included.
            const qsizetype start = i++;
            while (i < n && p[i] != '"')
                i += (p[i] == '\\') ? 2 : 1;
            i = std::min(i + 1, n);
            out.append(p + start, i - start);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const qsizetype start = i;
            bool integral = true;
            ++i;
            while (i < n && ((p[i] >= '0' && p[i] <= '9') || p[i] == '.' || p[i] == 'e' || p[i] == 'E'
                             || p[i] == '+' || p[i] == '-')) {
                if (p[i] < '0' || p[i] > '9')
                    integral = false;
                ++i;
            }
            qint64 ignored = 0;
            const auto res = std::from_chars(p + start, p + i, ignored);
            if (integral && res.ec == std::errc::result_out_of_range && res.ptr == p + i) {
                out.append('"');
                out.append(p + start, i - start);
                out.append('"');
            } else {
                out.append(p + start, i - start);
            }
        } else {
            out.append(c);
            ++i;
        }
    }
    return QJsonDocument::fromJson(out, error);
}

QString readString(const QJsonObject& obj, QStringView key, const QString& fallback)
{
    return optString(obj, key).value_or(fallback);
}

int readInt(const QJsonObject& obj, QStringView key, int fallback)
{
    return optInt(obj, key).value_or(fallback);
}

qint64 readInt64(const QJsonObject& obj, QStringView key, qint64 fallback)
{
    return optInt64(obj, key).value_or(fallback);
}

double readDouble(const QJsonObject& obj, QStringView key, double fallback)
{
    return optDouble(obj, key).value_or(fallback);
}

bool readBool(const QJsonObject& obj, QStringView key, bool fallback)
{
    return optBool(obj, key).value_or(fallback);
}

QJsonObject readObject(const QJsonObject& obj, QStringView key)
{
    return obj.value(key).toObject();
}

QJsonArray readArray(const QJsonObject& obj, QStringView key)
{
    return obj.value(key).toArray();
}

QStringList readStringList(const QJsonObject& obj, QStringView key)
{
    return *jsonReadStrings(obj.value(key).toArray(), true);
}

int readIntLoose(const QJsonObject& obj, QStringView key, int fallback)
{
    const QJsonValue v = obj.value(key);
    if (v.isString())
        return jsonReadToInt(jsonReadParseDecimalInt(v.toString())).value_or(fallback);
    return jsonReadToInt(wholeNumber(v)).value_or(fallback);
}

qint64 readInt64Loose(const QJsonObject& obj, QStringView key, qint64 fallback)
{
    const QJsonValue v = obj.value(key);
    if (v.isString())
        return jsonReadParseDecimalInt(v.toString()).value_or(fallback);
    return wholeNumber(v).value_or(fallback);
}

double readDoubleLoose(const QJsonObject& obj, QStringView key, double fallback)
{
    const QJsonValue v = obj.value(key);
    if (v.isString())
        return jsonReadParseDecimalReal(v.toString()).value_or(fallback);
    return v.isDouble() ? v.toDouble() : fallback;
}

QString readIdText(const QJsonObject& obj, QStringView key, const QString& fallback)
{
    const QJsonValue v = obj.value(key);
    if (v.isString())
        return v.toString();
    if (const auto whole = wholeNumber(v))
        return QString::number(*whole);
    return fallback;
}

std::optional<QString> optString(const QJsonObject& obj, QStringView key)
{
    const QJsonValue v = obj.value(key);
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

std::optional<int> optInt(const QJsonObject& obj, QStringView key)
{
    return jsonReadToInt(wholeNumber(obj.value(key)));
}

std::optional<qint64> optInt64(const QJsonObject& obj, QStringView key)
{
    return wholeNumber(obj.value(key));
}

std::optional<double> optDouble(const QJsonObject& obj, QStringView key)
{
    const QJsonValue v = obj.value(key);
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

std::optional<bool> optBool(const QJsonObject& obj, QStringView key)
{
    const QJsonValue v = obj.value(key);
    return v.isBool() ? std::optional<bool>(v.toBool()) : std::nullopt;
}

std::optional<QJsonObject> optObject(const QJsonObject& obj, QStringView key)
{
    const QJsonValue v = obj.value(key);
    return v.isObject() ? std::optional<QJsonObject>(v.toObject()) : std::nullopt;
}

std::optional<QJsonArray> optArray(const QJsonObject& obj, QStringView key)
{
    const QJsonValue v = obj.value(key);
    return v.isArray() ? std::optional<QJsonArray>(v.toArray()) : std::nullopt;
}

IsoTimestamp IsoTimestamp::parse(const QString& raw)
{
    IsoTimestamp out;
    out.raw = raw;
    const QStringView s(raw);
    const int year = jsonReadDigits(s, 0, 4);
    const int month = jsonReadDigits(s, 5, 2);
    const int day = jsonReadDigits(s, 8, 2);
    if (year < 0 || month < 0 || day < 0 || s[4] != u'-' || s[7] != u'-')
        return out;
    const QDate date(year, month, day);
    if (!date.isValid())
        return out;
    qsizetype pos = 10;
    int hour = 0, minute = 0, second = 0, micro = 0;
    if (pos < s.size()) {
        const QChar sep = s[pos];
        if (sep != u'T' && sep != u't' && sep != u' ')
            return out;
        hour = jsonReadDigits(s, pos + 1, 2);
        minute = jsonReadDigits(s, pos + 4, 2);
        if (hour < 0 || minute < 0 || s[pos + 3] != u':')
            return out;
        pos += 6;
        if (pos < s.size() && s[pos] == u':') {
            second = jsonReadDigits(s, pos + 1, 2);
            if (second < 0)
                return out;
            pos += 3;
            if (pos < s.size() && (s[pos] == u'.' || s[pos] == u',')) {
                ++pos;
                int digits = 0;
                while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9') {
                    if (digits < 6)
                        micro = micro * 10 + (s[pos].unicode() - u'0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0)
                    return out;
                for (int d = digits; d < 6; ++d)
                    micro *= 10;
            }
        }
    }
    int offsetSeconds = 0;
    bool hasZone = false;
    if (pos < s.size()) {
        const QChar z = s[pos];
        if (z == u'Z' || z == u'z') {
            hasZone = true;
            ++pos;
        } else if (z == u'+' || z == u'-') {
            const int oh = jsonReadDigits(s, pos + 1, 2);
            if (oh < 0 || oh > 23)
                return out;
            pos += 3;
            int om = 0;
            if (pos < s.size()) {
                if (s[pos] == u':')
                    ++pos;
                om = jsonReadDigits(s, pos, 2);
                if (om < 0 || om > 59)
                    return out;
                pos += 2;
            }
            offsetSeconds = (oh * 3600 + om * 60) * (z == u'-' ? -1 : 1);
            hasZone = true;
        }
    }
    if (pos != s.size())
        return out;
    const QTime time(hour, minute, second, micro / 1000);
    if (!time.isValid())
        return out;
    out.utc = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    out.microsecond = micro;
    out.hasZone = hasZone;
    return out;
}

IsoTimestamp readTimestamp(const QJsonObject& obj, QStringView key)
{
    return IsoTimestamp::parse(obj.value(key).toString());
}

} // namespace json

StrictJsonReader::StrictJsonReader(const QJsonObject& obj, const QString& path)
    : obj_(obj), path_(path)
{
}

void StrictJsonReader::fail(const QString& message)
{
    if (error_.isEmpty())
        error_ = message.isEmpty() ? QStringLiteral("invalid value") : message;
}

void StrictJsonReader::adopt(const StrictJsonReader& nested)
{
    if (!nested.ok())
        fail(nested.error());
}

QString StrictJsonReader::childPath(QStringView key) const
{
    return path_.isEmpty() ? key.toString() : path_ + u'.' + key.toString();
}

std::optional<QJsonValue> StrictJsonReader::lookup(QStringView key, bool required)
{
    const QJsonValue v = obj_.value(key);
    if (v.isUndefined() || v.isNull()) {
        if (required)
            fail(childPath(key) + (v.isNull() ? QStringLiteral(": expected a value, got null")
                                              : QStringLiteral(": missing")));
        return std::nullopt;
    }
    return v;
}

void StrictJsonReader::typeError(QStringView key, const char* expected, const QJsonValue& got)
{
    fail(childPath(key) + QStringLiteral(": expected ") + QLatin1String(expected) + QStringLiteral(", got ")
         + QLatin1String(jsonReadTypeName(got)));
}

std::optional<QString> StrictJsonReader::optString(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    if (!v->isString()) {
        typeError(key, "string", *v);
        return std::nullopt;
    }
    return v->toString();
}

std::optional<qint64> StrictJsonReader::optInt64(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    const auto whole = json::wholeNumber(*v);
    if (!whole)
        typeError(key, "whole number", *v);
    return whole;
}

std::optional<int> StrictJsonReader::optInt(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    const auto out = jsonReadToInt(json::wholeNumber(*v));
    if (!out)
        typeError(key, "whole number in 32-bit range", *v);
    return out;
}

std::optional<double> StrictJsonReader::optDouble(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    if (!v->isDouble()) {
        typeError(key, "number", *v);
        return std::nullopt;
    }
    return v->toDouble();
}

std::optional<bool> StrictJsonReader::optBool(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    if (!v->isBool()) {
        typeError(key, "bool", *v);
        return std::nullopt;
    }
    return v->toBool();
}

std::optional<QJsonObject> StrictJsonReader::optObject(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    if (!v->isObject()) {
        typeError(key, "object", *v);
        return std::nullopt;
    }
    return v->toObject();
}

std::optional<QJsonArray> StrictJsonReader::optArray(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    if (!v->isArray()) {
        typeError(key, "array", *v);
        return std::nullopt;
    }
    return v->toArray();
}

std::optional<QStringList> StrictJsonReader::optStringList(QStringView key)
{
    const auto v = lookup(key, false);
    if (!v)
        return std::nullopt;
    std::optional<QStringList> out;
    if (v->isArray())
        out = jsonReadStrings(v->toArray(), false);
    if (!out)
        typeError(key, "array of strings", *v);
    return out;
}

std::optional<json::IsoTimestamp> StrictJsonReader::optTimestamp(QStringView key)
{
    const auto raw = optString(key);
    if (!raw)
        return std::nullopt;
    json::IsoTimestamp ts = json::IsoTimestamp::parse(*raw);
    if (!ts.isValid()) {
        fail(childPath(key) + QStringLiteral(": not an ISO-8601 timestamp: ") + *raw);
        return std::nullopt;
    }
    return ts;
}

// A required read is the optional read plus "absent is an error"; lookup() records that first.
#define QUENBY_STRICT_REQUIRED(Type, name, optName, fallback)                                        \
    Type StrictJsonReader::name(QStringView key)                                                    \
    {                                                                                               \
        if (!lookup(key, true))                                                                     \
            return fallback;                                                                        \
        return optName(key).value_or(fallback);                                                    \
    }

QUENBY_STRICT_REQUIRED(QString, string, optString, QString())
QUENBY_STRICT_REQUIRED(int, integer, optInt, 0)
QUENBY_STRICT_REQUIRED(qint64, int64, optInt64, 0)
QUENBY_STRICT_REQUIRED(double, number, optDouble, 0.0)
QUENBY_STRICT_REQUIRED(bool, boolean, optBool, false)
QUENBY_STRICT_REQUIRED(QJsonObject, object, optObject, QJsonObject())
QUENBY_STRICT_REQUIRED(QJsonArray, array, optArray, QJsonArray())
QUENBY_STRICT_REQUIRED(QStringList, stringList, optStringList, QStringList())
QUENBY_STRICT_REQUIRED(json::IsoTimestamp, timestamp, optTimestamp, json::IsoTimestamp())

#undef QUENBY_STRICT_REQUIRED
