#include "models/proposals/presentation_edit_proposal_payload_v1.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

// A position: absent or null gives none; a number is truncated toward zero; anything else is malformed.
bool deckEditReadPosition(const QJsonObject& json, const char* key, std::optional<qint64>& position)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    if (const auto whole = json::wholeNumber(value)) {
        position = *whole;
        return true;
    }
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18)
        return false;
    position = qint64(number);
    return true;
}

std::optional<SlideContentSummaryV1> deckEditReadSummary(const QJsonObject& json, const char* key, bool& malformed)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isObject())
        return std::nullopt;
    return SlideContentSummaryV1::fromJson(value.toObject(), &malformed);
}

QString deckEditTrimmedHeading(const std::optional<SlideContentSummaryV1>& summary)
{
    return summary && summary->heading ? summary->heading->trimmed() : QString();
}

QString deckEditQuoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString toWire(PresentationEditOperation operation)
{
    switch (operation) {
    case PresentationEditOperation::add: return QStringLiteral("add");
    case PresentationEditOperation::replace: return QStringLiteral("replace");
    case PresentationEditOperation::remove: return QStringLiteral("remove");
    case PresentationEditOperation::reorder: return QStringLiteral("reorder");
    }
    return QStringLiteral("add");
}

template <>
std::optional<PresentationEditOperation> fromWire<PresentationEditOperation>(const QString& wire)
{
    for (const PresentationEditOperation operation : {PresentationEditOperation::add, PresentationEditOperation::replace,
                                                      PresentationEditOperation::remove, PresentationEditOperation::reorder})
        if (toWire(operation) == wire)
            return operation;
    return std::nullopt;
}

std::optional<SlideContentSummaryV1> SlideContentSummaryV1::fromJson(const QJsonObject& json, bool* malformed)
{
    StrictJsonReader reader(json, QStringLiteral("summary"));
    SlideContentSummaryV1 summary {reader.optString(u"heading")};
    reader.optString(u"subheading");
    reader.optDouble(u"bulletCount");
    if (!reader.ok()) {
        if (malformed)
            *malformed = true;
        return std::nullopt;
    }
    return summary;
}

std::optional<PresentationEditProposalPayloadV1> PresentationEditProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json, QStringLiteral("presentationEdit"));
    PresentationEditProposalPayloadV1 payload;
    payload.artifactId = reader.string(u"artifactId");
    const QString operation = reader.string(u"operation");
    payload.proposalIndexId = reader.string(u"proposalIndexId");
    payload.summary = reader.optString(u"summary");
    payload.reasoning = reader.optString(u"reasoning");
    if (reader.ok() && !fromWire<PresentationEditOperation>(operation))
        reader.fail(QStringLiteral("presentationEdit.operation: unknown operation ") + operation);
    if (reader.ok() && !deckEditReadPosition(json, "slideIndex", payload.slideIndex))
        reader.fail(QStringLiteral("presentationEdit.slideIndex: expected number"));
    if (reader.ok() && !deckEditReadPosition(json, "toIndex", payload.toIndex))
        reader.fail(QStringLiteral("presentationEdit.toIndex: expected number"));
    bool malformed = false;
    payload.after = deckEditReadSummary(json, "after", malformed);
    payload.before = deckEditReadSummary(json, "before", malformed);
    if (reader.ok() && malformed)
        reader.fail(QStringLiteral("presentationEdit: a slide summary is malformed"));
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    payload.operation = *fromWire<PresentationEditOperation>(operation);
    return payload;
}

OrderedJsonObject PresentationEditProposalPayloadV1::toOrderedJson() const
{
    OrderedJsonObject json;
    json.insert(QStringLiteral("artifactId"), artifactId);
    json.insert(QStringLiteral("operation"), toWire(operation));
    json.insert(QStringLiteral("slideIndex"), slideIndex ? OrderedJsonValue(*slideIndex) : OrderedJsonValue(nullptr));
    json.insert(QStringLiteral("toIndex"), toIndex ? OrderedJsonValue(*toIndex) : OrderedJsonValue(nullptr));
    return json;
}

QJsonObject PresentationEditProposalPayloadV1::toJson() const
{
    return QJsonDocument::fromJson(toOrderedJson().toJson()).object();
}

namespace presentation_edit {

QString heroTitle(const PresentationEditProposalPayloadV1& payload)
{
    const QString after = deckEditTrimmedHeading(payload.after);
    const QString before = deckEditTrimmedHeading(payload.before);
    switch (payload.operation) {
    case PresentationEditOperation::add: return after.isEmpty() ? QStringLiteral("New slide") : after;
    case PresentationEditOperation::replace: return after.isEmpty() ? QStringLiteral("Updated slide") : after;
    case PresentationEditOperation::remove: return before.isEmpty() ? QStringLiteral("Remove slide") : before;
    case PresentationEditOperation::reorder: return before.isEmpty() ? QStringLiteral("Move slide") : before;
    }
    return QString();
}

QString changeDescription(const PresentationEditProposalPayloadV1& payload, std::optional<qint64> slideIndex, std::optional<qint64> toIndex)
{
    const QString after = deckEditTrimmedHeading(payload.after);
    const QString before = deckEditTrimmedHeading(payload.before);
    const QString slide = slideIndex ? QStringLiteral("slide %1").arg(*slideIndex + 1) : QStringLiteral("the slide");
    const QString beforePart = before.isEmpty() ? QString() : QStringLiteral(" (") + deckEditQuoted(before) + QLatin1Char(')');
    switch (payload.operation) {
    case PresentationEditOperation::add: {
        const QString place = slideIndex ? QStringLiteral("at position %1").arg(*slideIndex + 1) : QStringLiteral("at the end");
        if (!after.isEmpty())
            return QStringLiteral("Adding a slide: ") + deckEditQuoted(after) + QLatin1Char(' ') + place + QLatin1Char('.');
        return QStringLiteral("Adding a new slide ") + place + QLatin1Char('.');
    }
    case PresentationEditOperation::replace:
        return QStringLiteral("Replacing ") + slide + beforePart + QStringLiteral(" with ")
            + (after.isEmpty() ? QStringLiteral("new content") : deckEditQuoted(after)) + QLatin1Char('.');
    case PresentationEditOperation::remove: return QStringLiteral("Removing ") + slide + beforePart + QLatin1Char('.');
    case PresentationEditOperation::reorder:
        if (toIndex)
            return QStringLiteral("Moving ") + slide + beforePart + QStringLiteral(" to position %1.").arg(*toIndex + 1);
        return QStringLiteral("Moving ") + slide + beforePart + QLatin1Char('.');
    }
    return QString();
}

std::optional<qint64> parsePosition(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok || value < 1)
        return std::nullopt;
    return value - 1;
}

} // namespace presentation_edit
