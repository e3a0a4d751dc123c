#include "utils/pending_action_platform.h"

#include "utils/outside_address.h"

#include <QJsonValue>
#include <QUrl>

namespace {

QJsonObject platformConfigOf(const QJsonObject& row)
{
    return row.value(QLatin1String("platformConfig")).toObject();
}

std::optional<QString> platformConfigText(const QJsonObject& row, QLatin1String key)
{
    const QJsonValue value = platformConfigOf(row).value(key);
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

QString platformName(const QJsonObject& row)
{
    const QJsonValue configured = platformConfigOf(row).value(QLatin1String("platformName"));
    if (configured.isString())
        return configured.toString();
    const QString platform = row.value(QLatin1String("platform")).toString();
    if (!platform.isEmpty())
        return platform.toUpper();
    return QStringLiteral("Platform");
}

std::optional<QString> platformWebUrl(const QJsonObject& row)
{
    const std::optional<QString> text = platformConfigText(row, QLatin1String("platformWebUrl"));
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!isSafeOutsideAddress(url))
        return std::nullopt;
    return *text;
}

std::optional<QString> platformAppScheme(const QJsonObject& row)
{
    const std::optional<QString> text = platformConfigText(row, QLatin1String("platformAppScheme"));
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || !isAllowedPlatformAppScheme(url.scheme()))
        return std::nullopt;
    return *text;
}

bool supportsApiPosting(const QJsonObject& row)
{
    const QJsonValue value = platformConfigOf(row).value(QLatin1String("supportsApiPosting"));
    return value.isBool() && value.toBool();
}

QColor platformColor(const QString& platformKey)
{
    const QString key = platformKey.trimmed().toLower();
    if (key == QLatin1String("twitter"))
        return QColor::fromRgba(0xFF1DA1F2);
    if (key == QLatin1String("instagram"))
        return QColor::fromRgba(0xFFE4405F);
    if (key == QLatin1String("facebook"))
        return QColor::fromRgba(0xFF1877F2);
    if (key == QLatin1String("linkedin"))
        return QColor::fromRgba(0xFF0A66C2);
    if (key == QLatin1String("youtube"))
        return QColor::fromRgba(0xFFFF0000);
    return QColor::fromRgba(0xFF5C5850);
}

QString platformGlyph(const QString& platformKey)
{
    return platformKey.trimmed().toLower();
}

bool isAllowedPlatformAppScheme(const QString& scheme)
{
    static const QStringList allowed {
        QStringLiteral("twitter"), QStringLiteral("x"), QStringLiteral("instagram"), QStringLiteral("fb"),
        QStringLiteral("linkedin"), QStringLiteral("youtube"), QStringLiteral("tiktok"), QStringLiteral("whatsapp"),
        QStringLiteral("threads"), QStringLiteral("pinterest"), QStringLiteral("snapchat"), QStringLiteral("tg"),
        QStringLiteral("reddit"), QStringLiteral("vnd.youtube"),
    };
    return allowed.contains(scheme.toLower());
}
