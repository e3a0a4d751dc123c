#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

void jsonWriterAppendHex4(QByteArray& out, unsigned code)
{
    static const char kHexDigits[] = "0123456789abcdef";
    out.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(kHexDigits[(code >> shift) & 0xF]);
}

void jsonWriterAppendString(QByteArray& out, QStringView text)
{
    out.reserve(out.size() + text.size() + 2);
    out.append('"');
    qsizetype runStart = 0;  // start of a run of characters written as plain UTF-8
    auto flush = [&](qsizetype end) {
        if (end > runStart)
            out.append(text.mid(runStart, end - runStart).toUtf8());
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char* shortForm = nullptr;
        switch (c) {
        case u'"': shortForm = "\\\""; break;
        case u'\\': shortForm = "\\\\"; break;
        case u'\b': shortForm = "\\b"; break;
        case u'\f': shortForm = "\\f"; break;
        case u'\n': shortForm = "\\n"; break;
        case u'\r': shortForm = "\\r"; break;
        case u'\t': shortForm = "\\t"; break;
        default: break;
        }
        if (shortForm) {
            flush(i);
            out.append(shortForm);
            runStart = i + 1;
        } else if (c < 0x20) {
            flush(i);
            jsonWriterAppendHex4(out, c);
            runStart = i + 1;
        } else if (QChar::isSurrogate(c)) {
            const bool pairedHigh = QChar::isHighSurrogate(c) && i + 1 < text.size()
                                    && QChar::isLowSurrogate(text[i + 1].unicode());
            if (pairedHigh) {
                ++i;  // a valid pair stays in the UTF-8 run
                continue;
            }
            flush(i);
            jsonWriterAppendHex4(out, c);
            runStart = i + 1;
        }
    }
    flush(text.size());
    out.append('"');
}

void jsonWriterAppendNumber(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    if (value == 0) {  // also -0
        out.append('0');
        return;
    }
    // Shortest round-trip digits in scientific form: "-d.ddde+XX".
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const char* end = res.ptr;
    if (*p == '-') {
        out.append('-');
        ++p;
    }
    char digits[32];
    int k = 0;
    while (p < end && *p != 'e') {
        if (*p != '.')
            digits[k++] = *p;
        ++p;
    }
    int exponent = 0;  // after 'e': an optional '+' or '-', then digits
    const char* expStart = (p + 1 < end && p[1] == '+') ? p + 2 : p + 1;
    std::from_chars(expStart, end, exponent);
    const int n = exponent + 1;  // position of the decimal point relative to the digits
    if (k <= n && n <= 21) {
        out.append(digits, k);
        out.append(QByteArray(n - k, '0'));
    } else if (0 < n && n <= 21) {
        out.append(digits, n);
        out.append('.');
        out.append(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        out.append("0.");
        out.append(QByteArray(-n, '0'));
        out.append(digits, k);
    } else {
        out.append(digits[0]);
        if (k > 1) {
            out.append('.');
            out.append(digits + 1, k - 1);
        }
        out.append('e');
        out.append(n - 1 >= 0 ? '+' : '-');
        out.append(QByteArray::number(std::abs(n - 1)));
    }
}

void jsonWriterAppendValue(QByteArray& out, const QJsonValue& value);

void jsonWriterAppendObject(QByteArray& out, const QJsonObject& object)
{
    out.append('{');
    bool first = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!first)
            out.append(',');
        first = false;
        jsonWriterAppendString(out, it.key());
        out.append(':');
        jsonWriterAppendValue(out, it.value());
    }
    out.append('}');
}

void jsonWriterAppendArray(QByteArray& out, const QJsonArray& array)
{
    out.append('[');
    bool first = true;
    for (const QJsonValue& v : array) {
        if (!first)
            out.append(',');
        first = false;
        jsonWriterAppendValue(out, v);
    }
    out.append(']');
}

void jsonWriterAppendValue(QByteArray& out, const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        // Qt keeps integral values as qint64: write those exactly.
        if (value.toVariant().metaType().id() == QMetaType::LongLong)
            out.append(QByteArray::number(value.toInteger()));
        else
            jsonWriterAppendNumber(out, value.toDouble());
        return;
    case QJsonValue::String:
        jsonWriterAppendString(out, value.toString());
        return;
    case QJsonValue::Array:
        jsonWriterAppendArray(out, value.toArray());
        return;
    case QJsonValue::Object:
        jsonWriterAppendObject(out, value.toObject());
        return;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    out.append("null");
}

} // namespace

namespace json {

QByteArray formatNumber(double value)
{
    QByteArray out;
    jsonWriterAppendNumber(out, value);
    return out;
}

QByteArray quote(QStringView text)
{
    QByteArray out;
    jsonWriterAppendString(out, text);
    return out;
}

QByteArray serialize(const QJsonValue& value)
{
    QByteArray out;
    jsonWriterAppendValue(out, value);
    return out;
}

QByteArray serialize(const QJsonObject& object)
{
    QByteArray out;
    jsonWriterAppendObject(out, object);
    return out;
}

QByteArray serialize(const QJsonArray& array)
{
    QByteArray out;
    jsonWriterAppendArray(out, array);
    return out;
}

} // namespace json

OrderedJsonValue::OrderedJsonValue() : bytes_("null") {}
OrderedJsonValue::OrderedJsonValue(std::nullptr_t) : bytes_("null") {}
OrderedJsonValue::OrderedJsonValue(bool value) : bytes_(value ? "true" : "false") {}
OrderedJsonValue::OrderedJsonValue(double value) : bytes_(json::formatNumber(value)) {}
OrderedJsonValue::OrderedJsonValue(const char* utf8)
    : bytes_(utf8 ? json::quote(QString::fromUtf8(utf8)) : QByteArray("null"))
{
}
OrderedJsonValue::OrderedJsonValue(const QString& text) : bytes_(json::quote(text)) {}
OrderedJsonValue::OrderedJsonValue(QStringView text) : bytes_(json::quote(text)) {}
OrderedJsonValue::OrderedJsonValue(QLatin1String text) : bytes_(json::quote(QString(text))) {}
OrderedJsonValue::OrderedJsonValue(const QJsonValue& value) : bytes_(json::serialize(value)) {}
OrderedJsonValue::OrderedJsonValue(const QJsonObject& value) : bytes_(json::serialize(value)) {}
OrderedJsonValue::OrderedJsonValue(const QJsonArray& value) : bytes_(json::serialize(value)) {}
OrderedJsonValue::OrderedJsonValue(const OrderedJsonObject& value) : bytes_(value.toJson()) {}
OrderedJsonValue::OrderedJsonValue(const OrderedJsonArray& value) : bytes_(value.toJson()) {}

OrderedJsonValue::OrderedJsonValue(const QStringList& strings)
{
    bytes_.append('[');
    for (qsizetype i = 0; i < strings.size(); ++i) {
        if (i > 0)
            bytes_.append(',');
        jsonWriterAppendString(bytes_, strings[i]);
    }
    bytes_.append(']');
}

OrderedJsonValue OrderedJsonValue::fromSerialized(QByteArray json)
{
    OrderedJsonValue out;
    out.bytes_ = std::move(json);
    return out;
}

void OrderedJsonValue::setInteger(qint64 value)
{
    bytes_ = QByteArray::number(value);
}

void OrderedJsonValue::setUnsigned(quint64 value)
{
    bytes_ = QByteArray::number(value);
}

OrderedJsonObject::OrderedJsonObject(std::initializer_list<std::pair<QString, OrderedJsonValue>> entries)
{
    for (const auto& [key, value] : entries)
        insert(key, value);
}

OrderedJsonObject& OrderedJsonObject::insert(const QString& key, const OrderedJsonValue& value)
{
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = value;
            return *this;
        }
    }
    entries_.append({key, value});
    return *this;
}

bool OrderedJsonObject::remove(const QString& key)
{
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) {
            entries_.removeAt(i);
            return true;
        }
    }
    return false;
}

bool OrderedJsonObject::contains(const QString& key) const
{
    for (const auto& entry : entries_) {
        if (entry.first == key)
            return true;
    }
    return false;
}

QStringList OrderedJsonObject::keys() const
{
    QStringList out;
    out.reserve(entries_.size());
    for (const auto& entry : entries_)
        out.append(entry.first);
    return out;
}

QByteArray OrderedJsonObject::toJson() const
{
    QByteArray out;
    out.append('{');
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (i > 0)
            out.append(',');
        jsonWriterAppendString(out, entries_[i].first);
        out.append(':');
        out.append(entries_[i].second.bytes());
    }
    out.append('}');
    return out;
}

OrderedJsonArray::OrderedJsonArray(std::initializer_list<OrderedJsonValue> values) : values_(values) {}

OrderedJsonArray& OrderedJsonArray::append(const OrderedJsonValue& value)
{
    values_.append(value);
    return *this;
}

QByteArray OrderedJsonArray::toJson() const
{
    QByteArray out;
    out.append('[');
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(values_[i].bytes());
    }
    out.append(']');
    return out;
}
