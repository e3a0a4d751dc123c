#include "services/log_redaction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringConverter>
#include <QUrl>

#include <cstring>

namespace {

constexpr int kRedactionMaxDepth = 8;

const QStringList& redactionExactKeys()
{
    static const QStringList keys {QStringLiteral("code"), QStringLiteral("otp")};
    return keys;
}

const QStringList& redactionKeyFragments()
{
    static const QStringList fragments {
        QStringLiteral("password"),    QStringLiteral("passphrase"),  QStringLiteral("token"),
        QStringLiteral("secret"),      QStringLiteral("credential"),  QStringLiteral("apikey"),
        QStringLiteral("api_key"),     QStringLiteral("privatekey"),  QStringLiteral("private_key"),
        QStringLiteral("signingkey"),  QStringLiteral("signing_key"), QStringLiteral("jsonkey"),
        QStringLiteral("json_key"),    QStringLiteral("authorization"),
        // Proof keys of browser sign-in (code_verifier) are as secret as the code they guard.
        QStringLiteral("verifier"),
        // The key that, with the e-mailed code, creates an account.
        QStringLiteral("verificationkey"), QStringLiteral("verification_key"),
    };
    return fragments;
}

struct RedactionPatterns {
    QRegularExpression quoted;
    QRegularExpression unquoted;
};

const RedactionPatterns& redactionPatterns()
{
    static const RedactionPatterns patterns = [] {
        const QString fragment = QStringLiteral("[A-Za-z0-9_]*(?:") + redactionKeyFragments().join(QLatin1Char('|'))
            + QStringLiteral(")[A-Za-z0-9_]*");
        const QString exact = QStringLiteral("(?:") + redactionExactKeys().join(QLatin1Char('|')) + QLatin1Char(')');
        const QString keys = QStringLiteral("(?:") + fragment + QLatin1Char('|') + exact + QLatin1Char(')');
        const QString head = QStringLiteral("(?<![A-Za-z0-9_])(['\"]?") + keys;
        const auto options = QRegularExpression::CaseInsensitiveOption;
        RedactionPatterns built {
            QRegularExpression(head + QStringLiteral("['\"]?\\s*[:=]\\s*)(['\"])(?:\\\\.|(?!\\2).)*\\2"), options),
            // A value already masked ("***" and a space or an end) is taken as it stands, so that masking
            // twice (the file log, then its upload) gives the same text.
            QRegularExpression(head + QStringLiteral("['\"]?\\s*[:=]\\s*)(\\*\\*\\*(?=[\\s,}\\]]|$)|[^,}\\]\\n]+)"), options),
        };
        return built;
    }();
    return patterns;
}

QString redactionReplaceAll(const QString& text, const QRegularExpression& pattern, const QString& mask)
{
    QString result;
    qsizetype last = 0;
    auto matches = pattern.globalMatch(text);
    bool any = false;
    while (matches.hasNext()) {
        const auto match = matches.next();
        any = true;
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += match.captured(1);
        result += mask;
        last = match.capturedEnd();
    }
    if (!any)
        return text;
    result += QStringView(text).mid(last);
    return result;
}

QString redactionValueText(const QVariant& value, int depth);

QString redactionMapText(const QVariantMap& map, int depth)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString rendered = isSensitiveLogKey(it.key()) ? QStringLiteral("***")
                                                              : redactionValueText(it.value(), depth + 1);
        parts << it.key() + QStringLiteral(": ") + rendered;
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString redactionValueText(const QVariant& value, int depth)
{
    if (depth > kRedactionMaxDepth)
        return QStringLiteral("...");
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::QByteArray:
        return QLatin1Char('<') + QString::number(value.toByteArray().size()) + QStringLiteral(" bytes>");
    case QMetaType::QVariantMap:
        return redactionMapText(value.toMap(), depth);
    case QMetaType::QVariantHash: {
        const auto hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return redactionMapText(map, depth);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const auto& item : value.toList())
            parts << redactionValueText(item, depth + 1);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QString:
        return redactSensitive(value.toString());
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument:
        return redactionValueText(value.toJsonValue().toVariant(), depth);
    default:
        return value.toString();
    }
}

// Renders JSON text that is known to be valid as redactionValueText renders the parsed value, but with
// every object's keys in the order they were written. Scalars are read by Qt's parser so that numbers and
// escapes come out exactly as from the parsed document.
class RedactionJsonWalker {
public:
    explicit RedactionJsonWalker(const QByteArray& json) : at_(json.constData()), end_(json.constData() + json.size()) { }

    // The text of the value at the cursor; with `render` false the value is only stepped over.
    QString value(int depth, bool render)
    {
        skipSpace();
        if (at_ >= end_)
            return {};
        const bool cut = depth > kRedactionMaxDepth;
        const char open = *at_;
        if (open == '{' || open == '[') {
            const bool object = open == '{';
            ++at_;
            QStringList parts;
            // Members up to the closing bracket; commas between them are stepped over.
            for (skipSpace(); at_ < end_ && *at_ != (object ? '}' : ']'); skipSpace()) {
                if (*at_ == ',') {
                    ++at_;
                    continue;
                }
                QString key;
                bool secret = false;
                if (object) {
                    key = scalar().toString();
                    skipSpace();
                    if (at_ < end_ && *at_ == ':')
                        ++at_;
                    secret = isSensitiveLogKey(key);
                }
                const QString rendered = value(depth + 1, render && !cut && !secret);
                if (render && !cut)
                    parts << (object ? key + QStringLiteral(": ") + (secret ? QStringLiteral("***") : rendered) : rendered);
            }
            if (at_ < end_)
                ++at_; // the closing bracket
            if (!render)
                return {};
            if (cut)
                return QStringLiteral("...");
            return QLatin1Char(open) + parts.join(QStringLiteral(", ")) + QLatin1Char(object ? '}' : ']');
        }
        const QVariant parsed = scalar();
        return render ? redactionValueText(parsed, depth) : QString();
    }

private:
    void skipSpace()
    {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r'))
            ++at_;
    }

    // The string, number, true, false or null at the cursor.
    QVariant scalar()
    {
        const char* start = at_;
        if (at_ < end_ && *at_ == '"') {
            ++at_;
            while (at_ < end_ && *at_ != '"')
                at_ += *at_ == '\\' ? 2 : 1;
            at_ = at_ < end_ ? at_ + 1 : end_;
        } else {
            while (at_ < end_ && !strchr(",}] \t\n\r", *at_))
                ++at_;
        }
        const QByteArray wrapped = '[' + QByteArray(start, at_ - start) + ']';
        return QJsonDocument::fromJson(wrapped).array().at(0).toVariant();
    }

    const char* at_;
    const char* end_;
};

} // namespace

bool isSensitiveLogKey(const QString& key)
{
    const QString lower = key.toLower();
    if (redactionExactKeys().contains(lower))
        return true;
    for (const auto& fragment : redactionKeyFragments()) {
        if (lower.contains(fragment))
            return true;
    }
    return false;
}

QString redactData(const QVariant& value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return {};
    return redactionValueText(value, 0);
}

QString redactSensitive(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto& patterns = redactionPatterns();
    const QString quotedMasked = redactionReplaceAll(text, patterns.quoted, QStringLiteral("\"***\""));
    return redactionReplaceAll(quotedMasked, patterns.unquoted, QStringLiteral("***"));
}

QString redactUrl(const QUrl& url)
{
    QUrl masked = url;
    if (!masked.password().isEmpty())
        masked.setPassword(QStringLiteral("***"));
    if (masked.hasQuery()) {
        QStringList parts = masked.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
        for (auto& part : parts) {
            const auto equals = part.indexOf(QLatin1Char('='));
            const QString key = equals < 0 ? part : part.left(equals);
            const QString decodedKey = QUrl::fromPercentEncoding(QString(key).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
            if (isSensitiveLogKey(decodedKey) && equals >= 0)
                part = key + QStringLiteral("=***");
        }
        masked.setQuery(parts.join(QLatin1Char('&')), QUrl::TolerantMode);
    }
    if (masked.hasFragment())
        masked.setFragment(redactSensitive(masked.fragment()));
    return masked.toString(QUrl::FullyEncoded);
}

QString redactBody(const QByteArray& body)
{
    if (body.isEmpty())
        return {};
    QJsonParseError error {};
    const auto document = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError)
        return RedactionJsonWalker(body).value(0, true);
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    if (decoder.hasError() || text.contains(QChar(0)))
        return QLatin1Char('<') + QString::number(body.size()) + QStringLiteral(" bytes>");
    return redactSensitive(text);
}
