// Reading fields of JSON objects: lenient readers (a missing or mistyped field gives the fallback),
// a strict reader (the first wrong type fails the whole read), number and timestamp helpers.
//
// Numbers: Qt keeps every integer that fits in qint64 exact (QJsonValue::toInteger(), toVariant()
// gives qlonglong). It also stores a real with an integral value as an integer, so `3.0` and `1e2`
// read as whole numbers: the parsed value cannot tell `3` from `3.0`. Integer literals outside the
// qint64 range become doubles and lose digits; parseJsonKeepingBigIntegers() keeps them as strings.
//
// Numbers sent as strings are accepted only where asked: `readIntLoose`, `readInt64Loose`, `readDoubleLoose` (exact
// decimal text, no spaces or `+`). `readIdText` reads an id sent as a string or a whole number, as text.
//
// Whole numbers: Qt keeps every integer literal within qint64 exact (ids above 2^53 are safe), so
// `json::isWholeNumber(v)` / `wholeNumber(v)` tell whole numbers from reals with a fraction. Limit: Qt stores a
// real with an integral value as an integer, so `3.0` and `1e2` read as whole; the parsed value cannot tell them
// from `3`. Integers outside qint64 (unsigned 64-bit ids) need `json::parseJsonKeepingBigIntegers(raw)`, which
// turns such literals into strings of their exact digits before parsing.
#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

class QByteArray;
class QJsonDocument;
struct QJsonParseError;

namespace json {

// True when the value is a number holding an exact qint64 (an integral literal, or a real with no
// fraction within the qint64 range); false for reals with a fraction, out-of-range numbers and non-numbers.
bool isWholeNumber(const QJsonValue& value);

// The value as qint64 when isWholeNumber(value), else nullopt.
std::optional<qint64> wholeNumber(const QJsonValue& value);

// Parses like QJsonDocument::fromJson, but every integer literal outside the qint64 range is turned
// into a JSON string of its exact digits first, so 64-bit unsigned ids keep every digit.
QJsonDocument parseJsonKeepingBigIntegers(const QByteArray& raw, QJsonParseError* error = nullptr);

// ---- lenient readers: missing, null or mistyped gives the fallback ---------------------------------

// The string at key, else fallback.
QString readString(const QJsonObject& obj, QStringView key, const QString& fallback = {});
// A whole number that fits in int, else fallback (a fraction or an out-of-range value gives fallback).
int readInt(const QJsonObject& obj, QStringView key, int fallback = 0);
// A whole number (exact qint64), else fallback.
qint64 readInt64(const QJsonObject& obj, QStringView key, qint64 fallback = 0);
// Any number, else fallback.
double readDouble(const QJsonObject& obj, QStringView key, double fallback = 0.0);
// A JSON boolean, else fallback (no truthy conversions).
bool readBool(const QJsonObject& obj, QStringView key, bool fallback = false);
// The object at key, else an empty object.
QJsonObject readObject(const QJsonObject& obj, QStringView key);
// The array at key, else an empty array.
QJsonArray readArray(const QJsonObject& obj, QStringView key);
// The strings of the array at key; elements that are not strings are skipped.
QStringList readStringList(const QJsonObject& obj, QStringView key);

// As readInt, but also accepts a string holding a decimal integer ("42", "-7"; no spaces or fraction).
int readIntLoose(const QJsonObject& obj, QStringView key, int fallback = 0);
// As readInt64, but also accepts a string holding a decimal integer (exact to the last digit).
qint64 readInt64Loose(const QJsonObject& obj, QStringView key, qint64 fallback = 0);
// As readDouble, but also accepts a string holding a finite decimal number ("1.5", "2e3").
double readDoubleLoose(const QJsonObject& obj, QStringView key, double fallback = 0.0);
// An id sent as a string or as a whole number, as text (numbers in exact decimal), else fallback.
QString readIdText(const QJsonObject& obj, QStringView key, const QString& fallback = {});

// ---- optional readers: nullopt when missing, null or mistyped --------------------------------------

std::optional<QString> optString(const QJsonObject& obj, QStringView key);
std::optional<int> optInt(const QJsonObject& obj, QStringView key);
std::optional<qint64> optInt64(const QJsonObject& obj, QStringView key);
std::optional<double> optDouble(const QJsonObject& obj, QStringView key);
std::optional<bool> optBool(const QJsonObject& obj, QStringView key);
std::optional<QJsonObject> optObject(const QJsonObject& obj, QStringView key);
std::optional<QJsonArray> optArray(const QJsonObject& obj, QStringView key);

// ---- timestamps -------------------------------------------------------------------------------------

// An ISO-8601 timestamp as sent, with its parsed instant. Keeps the raw text so that microseconds
// and the sender's zone are never lost.
struct IsoTimestamp {
    QString raw;             // the text as received
    QDateTime utc;           // the instant in UTC, millisecond precision; invalid when raw did not parse
    int microsecond = 0;     // fraction of the second in microseconds (0..999999), digits past 6 dropped
    bool hasZone = false;    // raw carried `Z` or an offset; without one the time is taken as UTC

    bool isValid() const { return utc.isValid(); }

    // Parses `YYYY-MM-DD[(T| )hh:mm[:ss[.fraction]]][Z|±hh[:mm]|±hhmm]` or a bare date (midnight UTC).
    static IsoTimestamp parse(const QString& raw);
};

// The string at key parsed as an ISO timestamp; invalid (with raw kept) when the text does not parse.
IsoTimestamp readTimestamp(const QJsonObject& obj, QStringView key);

} // namespace json

// Reads an object strictly: the first missing required field or wrong type is recorded and every later
// read returns a default, so a model reads all its fields and then checks ok() once.
//     StrictJsonReader r(obj, u"task");
//     Task t{r.string(u"id"), r.optInt64(u"size")};
//     if (!r.ok()) return std::nullopt;   // r.error(): "task.id: expected string, got number"
class StrictJsonReader {
public:
    // `path` prefixes field names in error messages (e.g. "task" or "items[3]").
    explicit StrictJsonReader(const QJsonObject& obj, const QString& path = {});

    const QJsonObject& source() const { return obj_; }
    // True while no read has failed.
    bool ok() const { return error_.isEmpty(); }
    // The first failure ("path.key: expected string, got number"), empty while ok().
    const QString& error() const { return error_; }
    // Records a failure of the caller's own (e.g. an unknown enum value); the first one wins.
    void fail(const QString& message);
    // Takes over the first failure of a nested reader (so its message names the full path).
    void adopt(const StrictJsonReader& nested);
    // `value` while ok(); else none, with the first failure written to `*error` when it is given.
    template <typename T>
    std::optional<T> finish(T value, QString* error) const
    {
        if (!ok()) {
            if (error)
                *error = error_;
            return std::nullopt;
        }
        return value;
    }

    // Required fields: missing, null or a wrong type fails the read.
    QString string(QStringView key);
    int integer(QStringView key);          // whole number in int range
    qint64 int64(QStringView key);         // whole number (exact qint64)
    double number(QStringView key);        // any number
    bool boolean(QStringView key);
    QJsonObject object(QStringView key);
    QJsonArray array(QStringView key);
    QStringList stringList(QStringView key);  // every element must be a string

    // Optional fields: missing or null gives nullopt; a present value of a wrong type fails the read.
    std::optional<QString> optString(QStringView key);
    std::optional<int> optInt(QStringView key);
    std::optional<qint64> optInt64(QStringView key);
    std::optional<double> optDouble(QStringView key);
    std::optional<bool> optBool(QStringView key);
    std::optional<QJsonObject> optObject(QStringView key);
    std::optional<QJsonArray> optArray(QStringView key);
    std::optional<QStringList> optStringList(QStringView key);
    // A required ISO timestamp string; text that does not parse fails the read.
    json::IsoTimestamp timestamp(QStringView key);
    std::optional<json::IsoTimestamp> optTimestamp(QStringView key);

    // The path a nested reader for `key` should use ("task.owner").
    QString childPath(QStringView key) const;

private:
    // Looks the key up; missing or null yields nullopt (and records an error when required).
    std::optional<QJsonValue> lookup(QStringView key, bool required);
    void typeError(QStringView key, const char* expected, const QJsonValue& got);

    QJsonObject obj_;
    QString path_;
    QString error_;
};
