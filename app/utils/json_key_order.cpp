#include "utils/json_key_order.h"

#include <QSet>

namespace {

constexpr int kJsonKeyOrderMaxDepth = 256;

class JsonKeyOrderScanner {
public:
    explicit JsonKeyOrderScanner(const QByteArray& text)
        : text_(text)
    {
    }

    JsonKeyOrders run()
    {
        skipSpace();
        value(QString(), 0);
        return std::move(orders_);
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_.at(pos_); }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = text_.at(pos_);
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++pos_;
        }
    }

    // Reads a string starting at its opening quote; false on malformed text.
    bool string(QString* out)
    {
        if (peek() != '"')
            return false;
        ++pos_;
        QByteArray raw;
        while (!atEnd()) {
            const char c = text_.at(pos_++);
            if (c == '"') {
                if (out)
                    *out = decode(raw);
                return true;
            }
            raw.append(c);
            if (c == '\\') {
                if (atEnd())
                    return false;
                raw.append(text_.at(pos_++));
            }
        }
        return false;
    }

    // The JSON escapes of a string's raw bytes resolved.
    static QString decode(const QByteArray& raw)
    {
        if (!raw.contains('\\'))
            return QString::fromUtf8(raw);
        QString out;
        QByteArray run;
        auto flush = [&] {
            out += QString::fromUtf8(run);
            run.clear();
        };
        for (qsizetype i = 0; i < raw.size(); ++i) {
            const char c = raw.at(i);
            if (c != '\\' || i + 1 >= raw.size()) {
                run.append(c);
                continue;
            }
            flush();
            const char e = raw.at(++i);
            switch (e) {
            case 'n': out += QLatin1Char('\n'); break;
            case 't': out += QLatin1Char('\t'); break;
            case 'r': out += QLatin1Char('\r'); break;
            case 'b': out += QLatin1Char('\b'); break;
            case 'f': out += QLatin1Char('\f'); break;
            case 'u':
                if (i + 4 < raw.size()) {
                    bool ok = false;
                    const ushort unit = raw.mid(i + 1, 4).toUShort(&ok, 16);
                    if (ok)
                        out += QChar(unit);
                    i += 4;
                }
                break;
            default: out += QLatin1Char(e); break;
            }
        }
        flush();
        return out;
    }

    static QString escapeToken(QString key)
    {
        key.replace(QLatin1Char('~'), QStringLiteral("~0"));
        key.replace(QLatin1Char('/'), QStringLiteral("~1"));
        return key;
    }

    bool value(const QString& pointer, int depth)
    {
        skipSpace();
        const char c = peek();
        if (c == '{')
            return object(pointer, depth);
        if (c == '[')
            return array(pointer, depth);
        if (c == '"')
            return string(nullptr);
        // A number or a literal: everything up to the next delimiter.
        const qsizetype start = pos_;
        while (!atEnd()) {
            const char d = text_.at(pos_);
            if (d == ',' || d == '}' || d == ']' || d == ' ' || d == '\n' || d == '\r' || d == '\t')
                break;
            ++pos_;
        }
        return pos_ > start;
    }

    bool object(const QString& pointer, int depth)
    {
        ++pos_; // '{'
        if (depth >= kJsonKeyOrderMaxDepth)
            return false;
        QStringList keys;
        QSet<QString> seen;
        skipSpace();
        if (peek() == '}') {
            ++pos_;
            orders_.insert(pointer, keys);
            return true;
        }
        while (!atEnd()) {
            skipSpace();
            QString key;
            if (!string(&key))
                break;
            if (!seen.contains(key)) {
                seen.insert(key);
                keys.append(key);
            }
            skipSpace();
            if (peek() != ':')
                break;
            ++pos_;
            if (!value(pointer + QLatin1Char('/') + escapeToken(key), depth + 1))
                break;
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                orders_.insert(pointer, keys);
                return true;
            }
            break;
        }
        orders_.insert(pointer, keys);
        return false;
    }

    bool array(const QString& pointer, int depth)
    {
        ++pos_; // '['
        if (depth >= kJsonKeyOrderMaxDepth)
            return false;
        skipSpace();
        if (peek() == ']') {
            ++pos_;
            return true;
        }
        for (int index = 0; !atEnd(); ++index) {
            if (!value(pointer + QLatin1Char('/') + QString::number(index), depth + 1))
                return false;
            skipSpace();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return true;
            }
            return false;
        }
        return false;
    }

    const QByteArray& text_;
    qsizetype pos_ = 0;
    JsonKeyOrders orders_;
};

} // namespace

JsonKeyOrders jsonKeyOrders(const QByteArray& json) { return JsonKeyOrderScanner(json).run(); }

QStringList orderedJsonKeys(const QStringList& keys, const JsonKeyOrders* orders, const QString& pointer)
{
    if (!orders)
        return keys;
    const auto found = orders->constFind(pointer);
    if (found == orders->constEnd())
        return keys;
    const QSet<QString> present(keys.cbegin(), keys.cend());
    QStringList ordered;
    QSet<QString> placed;
    for (const QString& key : *found) {
        if (present.contains(key) && !placed.contains(key)) {
            ordered.append(key);
            placed.insert(key);
        }
    }
    for (const QString& key : keys)
        if (!placed.contains(key))
            ordered.append(key);
    return ordered;
}
