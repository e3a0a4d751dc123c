#include "models/pending_action/recipient_send.h"

#include "models/json_text_form.h"
#include "utils/json_writer.h"

#include <QJsonArray>

#include <cmath>

namespace {

QJsonValue recipientEither(const QJsonObject& object, QLatin1StringView key, QLatin1StringView fallback)
{
    const QJsonValue first = object.value(key);
    return first.isUndefined() || first.isNull() ? object.value(fallback) : first;
}

QString recipientText(const QJsonValue& value)
{
    return jsonTextForm(value).value_or(QString());
}

} // namespace

RecipientEntry RecipientEntry::fromJson(const QJsonObject& entry)
{
    RecipientEntry recipient;
    recipient.key = recipientText(recipientEither(entry, QLatin1StringView("subjectId"), QLatin1StringView("id")));
    recipient.label = recipientText(recipientEither(entry, QLatin1StringView("name"), QLatin1StringView("subjectName")));
    if (recipient.label.isEmpty()) {
        const QString subjectId = recipientText(entry.value(QLatin1StringView("subjectId")));
        recipient.label = subjectId.isEmpty() ? QStringLiteral("Recipient") : subjectId;
    }
    recipient.channel = recipientText(entry.value(QLatin1StringView("channel")));
    recipient.message = recipientText(recipientEither(entry, QLatin1StringView("message"), QLatin1StringView("draftText")));
    recipient.approved = entry.value(QLatin1StringView("approved")).toBool(false);
    return recipient;
}

namespace recipient_send {

QList<QJsonObject> recipientMaps(const QJsonObject& row)
{
    QList<QJsonObject> maps;
    const QJsonValue list = row.value(QLatin1StringView("payload")).toObject().value(QLatin1StringView("recipients"));
    for (const QJsonValue& entry : list.toArray()) {
        if (entry.isObject())
            maps.append(entry.toObject());
    }
    return maps;
}

bool showsRecipients(const QJsonObject& row) { return !recipientMaps(row).isEmpty(); }

QString countLine(int recipients, int approved)
{
    return QStringLiteral("%1 recipient%2 · %3 already approved")
        .arg(recipients)
        .arg(recipients == 1 ? QString() : QStringLiteral("s"))
        .arg(approved);
}

QString approveSelectedLabel(int selected)
{
    if (selected <= 0)
        return QStringLiteral("Approve selected");
    return QStringLiteral("Approve selected (%1)").arg(selected);
}

QString formatChannelMix(const QJsonObject& mix)
{
    QStringList parts;
    for (auto it = mix.begin(); it != mix.end(); ++it) {
        if (!it.value().isDouble())
            continue;
        const double count = it.value().toDouble();
        if (!(count > 0))
            continue;
        parts.append(QString::number(static_cast<qint64>(std::trunc(count))) + QLatin1Char(' ') + it.key().toUpper());
    }
    return parts.join(QStringLiteral(" · "));
}

QString confirmBody(int total)
{
    return QStringLiteral("I'm about to send to %1 recipient%2. Once approved, it goes out.")
        .arg(total)
        .arg(total == 1 ? QString() : QStringLiteral("s"));
}

OrderedJsonObject approveSelectedBody(const QStringList& keys)
{
    OrderedJsonArray ids;
    for (const QString& key : keys)
        ids.append(key);
    return OrderedJsonObject { { QStringLiteral("recipientIds"), ids } };
}

OrderedJsonObject approveAllBody(const std::optional<QString>& hash)
{
    OrderedJsonObject body;
    if (hash && !hash->isEmpty())
        body.insert(QStringLiteral("recipientsHash"), *hash);
    return body;
}

} // namespace recipient_send

std::optional<RecipientsSummary> RecipientsSummary::fromBody(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject envelope = body.toObject();
    const bool success = envelope.value(QLatin1StringView("status")).toString() == QLatin1StringView("success")
        || envelope.value(QLatin1StringView("success")).toBool(false);
    const QJsonValue data = envelope.value(QLatin1StringView("data"));
    if (!success || !data.isObject())
        return std::nullopt;
    const QJsonObject fields = data.toObject();
    RecipientsSummary summary;
    summary.recipientsHash = jsonTextForm(fields.value(QLatin1StringView("recipientsHash")));
    summary.channelMix = fields.value(QLatin1StringView("channelMix")).toObject();
    const QJsonValue total = fields.value(QLatin1StringView("totalCount"));
    if (total.isDouble() && std::isfinite(total.toDouble()) && std::abs(total.toDouble()) < 1e9)
        summary.totalCount = static_cast<int>(std::trunc(total.toDouble()));
    return summary;
}

ApproveAllPlan ApproveAllPlan::of(const RecipientsSummary& summary, int shownCount)
{
    ApproveAllPlan plan;
    plan.total = summary.totalCount.value_or(shownCount);
    plan.ask = plan.total > recipient_send::kConfirmAbove;
    plan.mixLine = recipient_send::formatChannelMix(summary.channelMix);
    plan.recipientsHash = summary.recipientsHash;
    return plan;
}

bool RecipientSelection::toggle(const QString& key)
{
    if (key.isEmpty())
        return false;
    if (!keys_.removeOne(key))
        keys_.append(key);
    return true;
}
