#include "utils/reply_wording.h"

#include "models/json_text_form.h"
#include "utils/json_read.h"
#include "utils/operator_zone.h"
#include "utils/outside_address.h"

#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <cmath>

QString replyTextOf(const QJsonValue& value)
{
    return jsonTextForm(value).value_or(QString());
}

QString replyTextOf(const QJsonObject& payload, QStringView key, QStringView fallbackKey)
{
    const QJsonValue first = payload.value(key);
    if ((first.isUndefined() || first.isNull()) && !fallbackKey.isEmpty())
        return replyTextOf(payload.value(fallbackKey));
    return replyTextOf(first);
}

std::optional<qint64> replyIntFrom(const QJsonValue& value)
{
    if (value.isDouble()) {
        if (const auto whole = json::wholeNumber(value))
            return whole;
        const double real = value.toDouble();
        if (!std::isfinite(real) || std::fabs(real) >= 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(real));
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

std::optional<double> replyConfidenceFrom(const QJsonValue& value)
{
    std::optional<double> read;
    if (value.isDouble()) {
        read = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok)
            read = parsed;
    }
    if (!read || !std::isfinite(*read))
        return std::nullopt;
    return std::clamp(*read, 0.0, 1.0);
}

QString humanizeReviewDate(const QString& text, const QDateTime& now, const QTimeZone& zone)
{
    const json::IsoTimestamp stamp = json::IsoTimestamp::parse(text);
    if (!stamp.isValid())
        return text;
    // A time with a zone is an instant shown in the operator zone; one without is already a wall time there.
    const QDateTime when = stamp.hasZone ? stamp.utc.toTimeZone(zone) : QDateTime(stamp.utc.date(), stamp.utc.time(), zone);
    const qint64 ageSeconds = when.secsTo(now);
    const qint64 days = ageSeconds / 86400;
    const qint64 hours = ageSeconds / 3600;
    const qint64 minutes = ageSeconds / 60;
    if (days >= 7)
        return when.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (days >= 1)
        return QString::number(days) + QStringLiteral("d ago");
    if (hours >= 1)
        return QString::number(hours) + QStringLiteral("h ago");
    if (minutes >= 1)
        return QString::number(minutes) + QStringLiteral("m ago");
    return QStringLiteral("just now");
}

QString humanizeReviewDate(const QString& text)
{
    OperatorZone& zone = OperatorZone::instance();
    const QDateTime now = zone.now();
    return humanizeReviewDate(text, now, now.timeZone());
}

QString humanizeReviewProvider(const QString& provider)
{
    if (provider == QLatin1String("google_business_profile"))
        return QStringLiteral("Google");
    if (provider == QLatin1String("app_store_connect"))
        return QStringLiteral("App Store");
    if (provider == QLatin1String("google_play_console"))
        return QStringLiteral("Play Store");
    if (provider == QLatin1String("amazon_seller_central"))
        return QStringLiteral("Amazon");
    if (provider.isEmpty())
        return QStringLiteral("Review");
    return provider;
}

QString reviewStarsLine(std::optional<qint64> rating)
{
    if (!rating)
        return QStringLiteral("—");
    // Ratings come from outside: a huge one must not build a huge line.
    const qint64 filled = std::clamp<qint64>(*rating, 0, 50);
    const qint64 empty = std::clamp<qint64>(5 - *rating, 0, 5);
    return QString(QChar(0x2605)).repeated(filled) + QString(QChar(0x2606)).repeated(empty);
}

QString reviewSurfaceWords(const QString& surface)
{
    const QString word = surface.toLower();
    if (word == QLatin1String("ios"))
        return QStringLiteral("iOS");
    if (word == QLatin1String("android"))
        return QStringLiteral("Android");
    return {};
}

QString humanizeEmailClassification(const QString& classification)
{
    const QString lower = classification.toLower();
    if (lower.isEmpty())
        return {};
    QString rest = lower.mid(1);
    rest.replace(u'_', u' ');
    return lower.left(1).toUpper() + rest;
}

QString composeEmailSenderLine(const QString& name, const QString& organisation)
{
    if (name.isEmpty())
        return organisation;
    if (organisation.isEmpty())
        return name;
    return name + QStringLiteral(" at ") + organisation;
}

QString emailServiceWords(const QString& upperPlatform)
{
    if (upperPlatform == QLatin1String("GMAIL"))
        return QStringLiteral("Gmail");
    if (upperPlatform == QLatin1String("OUTLOOK"))
        return QStringLiteral("Outlook");
    return upperPlatform;
}

QString earlierMessagesLine(std::optional<qint64> count)
{
    if (!count || *count < 1)
        return {};
    if (*count == 1)
        return QStringLiteral("1 earlier message in this thread");
    return QString::number(*count) + QStringLiteral(" earlier messages in this thread");
}

QString confidenceChipText(std::optional<double> confidence)
{
    if (!confidence)
        return {};
    return QStringLiteral("Confidence ") + QString::number(std::lround(*confidence * 100.0)) + QStringLiteral("%");
}

QString directMessageModeWords(const QString& mode)
{
    if (mode == QLatin1String("freeform"))
        return QStringLiteral("Freeform reply (within 24h window)");
    if (mode == QLatin1String("template-required"))
        return QStringLiteral("Template required (outside 24h window)");
    if (mode == QLatin1String("window-closed"))
        return QStringLiteral("Window closed");
    return mode;
}

bool directMessageNeedsTemplate(const QString& platform, const QString& mode)
{
    return platform.toLower() == QLatin1String("whatsapp") && mode == QLatin1String("template-required");
}

QString commentAuthorLine(const QString& name, const QString& handle)
{
    if (handle.isEmpty() || handle == name)
        return name;
    bool digitsOnly = true;
    for (const QChar c : handle) {
        if (!c.isDigit()) {
            digitsOnly = false;
            break;
        }
    }
    if (digitsOnly)
        return name;
    if (name.isEmpty())
        return QStringLiteral("@") + handle;
    return name + QStringLiteral(" · @") + handle;
}

bool replyLinkMayOpen(const QString& text, const std::function<bool(const QString& scheme)>& appSchemeAllowed)
{
    return isSafeOutsideAddress(QUrl(text.trimmed(), QUrl::StrictMode), appSchemeAllowed);
}
