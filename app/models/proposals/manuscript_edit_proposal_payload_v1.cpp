#include "models/proposals/manuscript_edit_proposal_payload_v1.h"

#include "utils/json_read.h"
#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct ManuscriptOperationWire {
    ManuscriptChangeOperation operation;
    const char* wire;
};

constexpr ManuscriptOperationWire kManuscriptOperationWires[] = {
    { ManuscriptChangeOperation::add, "add" },         { ManuscriptChangeOperation::replace, "replace" },
    { ManuscriptChangeOperation::retitle, "retitle" }, { ManuscriptChangeOperation::remove, "remove" },
    { ManuscriptChangeOperation::reorder, "reorder" },
};

// A present "toIndex": any number cut toward zero (kept within int); another type fails the read.
std::optional<int> manuscriptToIndex(StrictJsonReader& reader)
{
    const std::optional<double> number = reader.optDouble(u"toIndex");
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    const double cut = std::trunc(*number);
    return int(std::clamp(cut, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

QString toWire(ManuscriptChangeOperation operation)
{
    for (const auto& entry : kManuscriptOperationWires) {
        if (entry.operation == operation)
            return QString::fromLatin1(entry.wire);
    }
    return {};
}

template <>
std::optional<ManuscriptChangeOperation> fromWire<ManuscriptChangeOperation>(const QString& wire)
{
    for (const auto& entry : kManuscriptOperationWires) {
        if (wire == QLatin1String(entry.wire))
            return entry.operation;
    }
    return std::nullopt;
}

std::optional<ManuscriptChangeV1> ManuscriptChangeV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json);
    const std::optional<QString> operation = reader.optString(u"operation");
    const std::optional<QString> summary = reader.optString(u"summary");
    ManuscriptChangeV1 change;
    change.slug = reader.optString(u"slug");
    change.chapterTitle = reader.optString(u"chapterTitle");
    change.newTitle = reader.optString(u"newTitle");
    change.toIndex = manuscriptToIndex(reader);
    change.body = reader.optString(u"body");
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    const auto known = operation ? fromWire<ManuscriptChangeOperation>(*operation) : std::nullopt;
    if (!known || !summary)
        return std::nullopt;
    change.operation = *known;
    change.summary = *summary;
    return change;
}

OrderedJsonObject ManuscriptChangeV1::toJson() const
{
    OrderedJsonObject out;
    out.insert(QStringLiteral("operation"), toWire(operation));
    out.insert(QStringLiteral("summary"), summary);
    out.insertIf(QStringLiteral("slug"), slug);
    out.insertIf(QStringLiteral("chapterTitle"), chapterTitle);
    out.insertIf(QStringLiteral("newTitle"), newTitle);
    out.insertIf(QStringLiteral("toIndex"), toIndex);
    out.insertIf(QStringLiteral("body"), body);
    return out;
}

bool ManuscriptChangeV1::hasPreview() const
{
    return body && !body->trimmed().isEmpty();
}

std::optional<ManuscriptEditProposalPayloadV1> ManuscriptEditProposalPayloadV1::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader reader(json);
    ManuscriptEditProposalPayloadV1 payload;
    payload.proposalId = reader.string(u"proposalId");
    payload.artifactId = reader.string(u"artifactId");
    payload.documentTitle = reader.string(u"documentTitle");
    payload.summary = reader.optString(u"summary");
    const QJsonArray changes = json.value(u"changes").toArray();
    for (qsizetype i = 0; reader.ok() && i < changes.size(); ++i) {
        if (!changes.at(i).isObject())
            continue;
        QString changeError;
        if (auto change = ManuscriptChangeV1::fromJson(changes.at(i).toObject(), &changeError))
            payload.changes.append(std::move(*change));
        else if (!changeError.isEmpty())
            reader.fail(QStringLiteral("changes[%1].").arg(i) + changeError);
    }
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return payload;
}

OrderedJsonObject ManuscriptEditProposalPayloadV1::toJson() const
{
    OrderedJsonArray changeList;
    for (const ManuscriptChangeV1& change : changes)
        changeList.append(change.toJson());
    OrderedJsonObject out;
    out.insert(QStringLiteral("proposalId"), proposalId);
    out.insert(QStringLiteral("artifactId"), artifactId);
    out.insert(QStringLiteral("documentTitle"), documentTitle);
    out.insert(QStringLiteral("changes"), changeList);
    out.insertIf(QStringLiteral("summary"), summary);
    return out;
}
