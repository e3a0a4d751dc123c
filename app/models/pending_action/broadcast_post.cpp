#include "models/pending_action/broadcast_post.h"

#include "models/json_text_form.h"
#include "utils/json_writer.h"

#include <QDateTime>
#include <QJsonArray>
#include <QStringList>

namespace {

// The value at `key`, else at `fallback`: the fallback only when the first is absent or null.
QJsonValue broadcastEither(const QJsonObject& object, QLatin1StringView key, QLatin1StringView fallback)
{
    const QJsonValue first = object.value(key);
    return first.isUndefined() || first.isNull() ? object.value(fallback) : first;
}

QList<QJsonObject> broadcastObjectsOf(const QJsonValue& value)
{
    QList<QJsonObject> items;
    if (!value.isArray())
        return items;
    for (const QJsonValue& entry : value.toArray()) {
        if (entry.isObject())
            items.append(entry.toObject());
    }
    return items;
}

QJsonObject broadcastContent(const QJsonObject& row)
{
    return row.value(QLatin1StringView("content")).toObject();
}

QList<QJsonObject> broadcastMediaOfType(const QJsonObject& row, QLatin1StringView type)
{
    QList<QJsonObject> items;
    for (const QJsonObject& item : broadcast_post::mediaItems(row)) {
        const QJsonValue kind = item.value(QLatin1StringView("type"));
        if (kind.isString() && kind.toString() == type)
            items.append(item);
    }
    return items;
}

QString broadcastText(const QJsonValue& value)
{
    return jsonTextForm(value).value_or(QString());
}

} // namespace

namespace broadcast_post {

QString contentText(const QJsonObject& row)
{
    const QJsonValue content = row.value(QLatin1StringView("content"));
    if (!content.isObject())
        return broadcastText(content);
    return broadcastText(broadcastEither(content.toObject(), QLatin1StringView("text"), QLatin1StringView("caption")));
}

QList<QJsonObject> mediaItems(const QJsonObject& row)
{
    return broadcastObjectsOf(broadcastContent(row).value(QLatin1StringView("media")));
}

QList<QJsonObject> imageItems(const QJsonObject& row) { return broadcastMediaOfType(row, QLatin1StringView("IMAGE")); }
QList<QJsonObject> videoItems(const QJsonObject& row) { return broadcastMediaOfType(row, QLatin1StringView("VIDEO")); }

QList<QJsonObject> documentItems(const QJsonObject& row)
{
    return broadcastObjectsOf(broadcastContent(row).value(QLatin1StringView("documents")));
}

QString imageTileAddress(const QJsonObject& item)
{
    return broadcastText(broadcastEither(item, QLatin1StringView("thumbnailUrl"), QLatin1StringView("url")));
}

QString videoTileAddress(const QJsonObject& item)
{
    return broadcastText(item.value(QLatin1StringView("thumbnailUrl")));
}

QString documentLabel(const QJsonObject& item, int number)
{
    const std::optional<QString> name = jsonTextForm(item.value(QLatin1StringView("filename")));
    return name ? *name : QStringLiteral("Document %1").arg(number);
}

QString requesterHeading(const QJsonObject& row)
{
    const QString who = broadcastText(broadcastEither(row, QLatin1StringView("leaderName"), QLatin1StringView("invokingUserId")));
    if (who.isEmpty())
        return QStringLiteral("Approval requested");
    return who + QStringLiteral(" is requesting your approval");
}

QString metaLine(const QJsonObject& row)
{
    QStringList parts;
    for (const QString& part : { broadcastText(row.value(QLatin1StringView("action"))).toUpper(),
                                 broadcastText(row.value(QLatin1StringView("campaignName"))),
                                 broadcastText(row.value(QLatin1StringView("status"))) }) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(" • "));
}

bool needsReconnect(const QJsonObject& row)
{
    return row.value(QLatin1StringView("reason")).toString() == QLatin1StringView("no_oauth_credentials");
}

QString expiresText(const QJsonObject& row)
{
    return broadcastText(row.value(QLatin1StringView("expiresAt")));
}

QString manualPostHint(const QString& platformName)
{
    if (platformName.isEmpty())
        return QStringLiteral("Once you have posted this on the platform, mark it done here so I can track it.");
    return QStringLiteral("Once you have posted this on ") + platformName + QStringLiteral(", mark it done here so I can track it.");
}

QString downloadButtonLabel(const QString& pluralWord, int count)
{
    QString word = pluralWord;
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return QStringLiteral("Download %1 (%2)").arg(word).arg(count);
}

QString downloadToastText(int downloaded, int failed, const QString& pluralWord)
{
    QString text = QStringLiteral("Downloaded %1 %2").arg(downloaded).arg(pluralWord);
    if (failed > 0)
        text += QStringLiteral(" (%1 failed)").arg(failed);
    return text;
}

OrderedJsonObject manualPostBody(const QDateTime& now)
{
    const QString postedAt = now.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
    return OrderedJsonObject { { QStringLiteral("manuallyPosted"), true }, { QStringLiteral("postedAt"), postedAt } };
}

} // namespace broadcast_post
