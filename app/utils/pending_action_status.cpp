#include "utils/pending_action_status.h"

#include "models/json_text_form.h"

#include <QJsonArray>
#include <QUrl>

namespace {

std::optional<QString> pendingTrimmed(const QJsonObject& object, QLatin1StringView key)
{
    return jsonTrimmedTextForm(object.value(key));
}

QString pendingUpperStatus(const QJsonObject& row)
{
    return row.value(QLatin1StringView("status")).toString().toUpper();
}

// Like encodeURIComponent: everything but letters, digits and - _ . ! ~ * ' ( ) is percent-encoded.
QString pendingUriComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()"));
}

bool pendingHasScheme(const QString& text, std::initializer_list<QLatin1StringView> schemes)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    for (const QLatin1StringView scheme : schemes) {
        if (url.scheme() == scheme)
            return true;
    }
    return false;
}

std::optional<PendingActionOutcome> pendingDataOutcome(const QJsonObject& body)
{
    const QJsonValue data = body.value(QLatin1StringView("data"));
    if (!data.isObject())
        return std::nullopt;
    return PendingActionOutcome::tryParse(data.toObject().value(QLatin1StringView("outcome")));
}

} // namespace

bool isSettled(const QString& status, bool retry)
{
    const QString word = status.toUpper();
    if (word == QLatin1String("FAILED") && retry)
        return false;
    static const QStringList settled { QStringLiteral("APPROVED"), QStringLiteral("EXECUTED"), QStringLiteral("FAILED"),
        QStringLiteral("REJECTED"), QStringLiteral("EXPIRED"), QStringLiteral("SUPERSEDED"), QStringLiteral("EXECUTING"),
        QStringLiteral("RESOLVED"), QStringLiteral("SCHEDULED"), QStringLiteral("GONE") };
    return settled.contains(word);
}

bool canRetryOf(const QJsonObject& row)
{
    const QJsonValue top = row.value(QLatin1StringView("canRetry"));
    if (top.isBool())
        return top.toBool();
    const QJsonValue outcome = pendingPayloadOf(row).value(QLatin1StringView("outcome"));
    if (outcome.isObject()) {
        const QJsonValue nested = outcome.toObject().value(QLatin1StringView("canRetry"));
        if (nested.isBool())
            return nested.toBool();
    }
    return false;
}

QList<OutcomeMedia> OutcomeMedia::listFrom(const QJsonValue& value)
{
    QList<OutcomeMedia> media;
    if (!value.isArray())
        return media;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        const QString url = pendingTrimmed(object, QLatin1StringView("url")).value_or(QString());
        if (!pendingHasScheme(url, { QLatin1StringView("https") }))
            continue;
        OutcomeMedia entry;
        entry.url = url;
        if (jsonTextForm(object.value(QLatin1StringView("kind"))) == QStringLiteral("video"))
            entry.kind = QStringLiteral("video");
        entry.alt = pendingTrimmed(object, QLatin1StringView("alt"));
        entry.artifactId = pendingTrimmed(object, QLatin1StringView("artifactId"));
        media.append(entry);
    }
    return media;
}

std::optional<PendingActionOutcome> PendingActionOutcome::tryParse(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    PendingActionOutcome outcome;
    outcome.result = jsonTextForm(object.value(QLatin1StringView("result"))).value_or(QString()).trimmed();
    outcome.line = pendingTrimmed(object, QLatin1StringView("line"));
    const QJsonValue open = object.value(QLatin1StringView("open"));
    if (open.isObject()) {
        outcome.openKind = pendingTrimmed(open.toObject(), QLatin1StringView("kind"));
        outcome.openId = pendingTrimmed(open.toObject(), QLatin1StringView("id"));
    }
    outcome.media = OutcomeMedia::listFrom(object.value(QLatin1StringView("media")));
    const QJsonValue waiting = object.value(QLatin1StringView("waiting"));
    outcome.waiting = waiting.isBool() && waiting.toBool();
    return outcome;
}

std::optional<PendingActionOutcome> PendingActionOutcome::fromRow(const QJsonObject& row)
{
    if (auto outcome = tryParse(row.value(QLatin1StringView("outcome"))))
        return outcome;
    const QJsonValue payload = row.value(QLatin1StringView("payload"));
    if (payload.isObject())
        return tryParse(payload.toObject().value(QLatin1StringView("outcome")));
    return std::nullopt;
}

std::optional<OutcomeOpenTarget> outcomeOpenTarget(const std::optional<PendingActionOutcome>& outcome, const QString& actionType)
{
    if (!outcome || !outcome->openKind || !outcome->openId)
        return std::nullopt;
    const QString type = actionType.toUpper();
    const QString& kind = *outcome->openKind;
    const QString& id = *outcome->openId;
    const bool pathLike = id.startsWith(QLatin1Char('/')) && !id.startsWith(QLatin1String("//"));
    auto route = [](const QString& label, const QString& path) { return OutcomeOpenTarget { label, path, std::nullopt }; };

    if (kind == QLatin1String("email-thread"))
        return route(QStringLiteral("Open the email"), pathLike ? id : QStringLiteral("/emails/") + pendingUriComponent(id));
    if (kind == QLatin1String("conversation")) {
        if (pathLike)
            return route(id == QLatin1String("/messaging") ? QStringLiteral("Open Messages") : QStringLiteral("Open the conversation"), id);
        if (type == QLatin1String("DM_REPLY"))
            return route(QStringLiteral("Open Messages"), QStringLiteral("/messaging"));
        return route(QStringLiteral("Open the conversation"), QStringLiteral("/conversation/") + pendingUriComponent(id));
    }
    if (kind == QLatin1String("chat"))
        return route(QStringLiteral("Open the chat"), QStringLiteral("/conversation/") + pendingUriComponent(id));
    if (kind == QLatin1String("task"))
        return route(QStringLiteral("Open the task"), QStringLiteral("/tasks/") + pendingUriComponent(id));
    if (kind == QLatin1String("note"))
        return route(QStringLiteral("Open the note"), QStringLiteral("/notes/") + pendingUriComponent(id));
    if (kind == QLatin1String("url")) {
        if (!pendingHasScheme(id, { QLatin1StringView("https"), QLatin1StringView("http") }))
            return std::nullopt;
        const QString label = type == QLatin1String("REVIEW_REPLY") ? QStringLiteral("Open the review") : QStringLiteral("Open the post");
        return OutcomeOpenTarget { label, std::nullopt, id };
    }
    return std::nullopt;
}

QJsonObject pendingPayloadOf(const QJsonObject& row)
{
    const QJsonValue payload = row.value(QLatin1StringView("payload"));
    return payload.isObject() ? payload.toObject() : QJsonObject {};
}

bool rendersAtSend(const QJsonObject& row)
{
    const QJsonValue approved = pendingPayloadOf(row).value(QLatin1StringView("approved"));
    if (!approved.isObject())
        return false;
    const QJsonValue flag = approved.toObject().value(QLatin1StringView("renderAtSend"));
    return flag.isBool() && flag.toBool();
}

bool awaitsManualPost(const QJsonObject& row)
{
    if (pendingUpperStatus(row) != QLatin1String("EXECUTED"))
        return false;
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::fromRow(row);
    if (!outcome || outcome->result != QLatin1String("handed_off"))
        return false;
    const QJsonValue manual = pendingPayloadOf(row).value(QLatin1StringView("manualSendRequired"));
    return manual.isBool() && manual.toBool();
}

QString handedOffWords(const QJsonObject& row)
{
    const QJsonObject payload = pendingPayloadOf(row);
    QList<QJsonValue> candidates;
    const QJsonValue approved = payload.value(QLatin1StringView("approved"));
    if (approved.isObject()) {
        const QJsonValue args = approved.toObject().value(QLatin1StringView("args"));
        if (args.isObject())
            candidates << args.toObject().value(QLatin1StringView("replyText"));
    }
    candidates << payload.value(QLatin1StringView("replyText")) << payload.value(QLatin1StringView("draftReplyText"));
    for (const QJsonValue& candidate : candidates) {
        if (candidate.isString() && !candidate.toString().trimmed().isEmpty())
            return candidate.toString().trimmed();
    }
    return {};
}

std::optional<QString> prepareFailureLine(const QJsonObject& row)
{
    const QJsonValue failure = pendingPayloadOf(row).value(QLatin1StringView("prepareFailure"));
    const QJsonObject object = failure.toObject();
    const QJsonValue partWay = object.value(QLatin1StringView("partWay"));
    const bool anyStatus = failure.isObject() && partWay.isBool() && partWay.toBool();
    if (!anyStatus && pendingUpperStatus(row) != QLatin1String("PENDING"))
        return std::nullopt;
    if (!failure.isObject())
        return std::nullopt;
    return pendingTrimmed(object, QLatin1StringView("line"));
}

std::optional<QString> editRefusalLine(const QJsonObject& row)
{
    if (pendingUpperStatus(row) != QLatin1String("PENDING"))
        return std::nullopt;
    const QJsonValue refusal = pendingPayloadOf(row).value(QLatin1StringView("editRefusal"));
    if (!refusal.isObject())
        return std::nullopt;
    return pendingTrimmed(refusal.toObject(), QLatin1StringView("line"));
}

std::optional<QString> approveOutcomeLine(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    const std::optional<PendingActionOutcome> outcome = PendingActionOutcome::tryParse(object.value(QLatin1StringView("outcome")));
    if (outcome && outcome->line)
        return outcome->line;
    if (const std::optional<PendingActionOutcome> nested = pendingDataOutcome(object))
        return nested->line;
    return std::nullopt;
}

bool isMayHaveGoneOut(const QJsonValue& body)
{
    return body.isObject() && body.toObject().value(QLatin1StringView("outcome")) == QJsonValue(QStringLiteral("send_outcome_unknown"));
}

std::optional<QString> workingConversationOf(const QJsonValue& body)
{
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    std::optional<PendingActionOutcome> outcome = pendingDataOutcome(object);
    if (!outcome)
        outcome = PendingActionOutcome::tryParse(object.value(QLatin1StringView("outcome")));
    if (!outcome || !outcome->working() || outcome->openKind != QStringLiteral("conversation") || !outcome->openId
        || outcome->openId->startsWith(QLatin1Char('/')))
        return std::nullopt;
    return outcome->openId;
}

std::optional<QString> workingConversationRoute(const QJsonValue& body, const std::optional<QString>& already)
{
    const std::optional<QString> id = workingConversationOf(body);
    if (!id || id == already)
        return std::nullopt;
    return QStringLiteral("/conversation/") + pendingUriComponent(*id);
}
