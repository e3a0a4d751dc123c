#include "models/bound_artifact.h"

#include "utils/json_read.h"

QString toWire(BoundArtifactRole role)
{
    switch (role) {
    case BoundArtifactRole::created:
        return QStringLiteral("CREATED");
    case BoundArtifactRole::derived:
        return QStringLiteral("DERIVED");
    case BoundArtifactRole::referenced:
        return QStringLiteral("REFERENCED");
    }
    return {};
}

template <>
std::optional<BoundArtifactRole> fromWire<BoundArtifactRole>(const QString& wire)
{
    const QString upper = wire.toUpper();
    if (upper == u"CREATED")
        return BoundArtifactRole::created;
    if (upper == u"DERIVED")
        return BoundArtifactRole::derived;
    if (upper == u"REFERENCED")
        return BoundArtifactRole::referenced;
    return std::nullopt;
}

std::optional<QDateTime> BoundArtifact::parseTime(const QString& text)
{
    const json::IsoTimestamp parsed = json::IsoTimestamp::parse(text);
    if (!parsed.isValid())
        return std::nullopt;
    if (parsed.hasZone)
        return parsed.utc;
    // Without a zone the text is a wall-clock time of this machine.
    return QDateTime(parsed.utc.date(), parsed.utc.time(), Qt::LocalTime);
}

QString BoundArtifact::writeTime(const QDateTime& time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return time.toUTC().toString(Qt::ISODateWithMs);
}

OrderedJsonObject BoundArtifact::toJson() const
{
    OrderedJsonObject json {
        { QStringLiteral("artifactId"), artifactId },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("fileName"), fileName },
        { QStringLiteral("role"), toWire(role) },
    };
    json.insertIf(QStringLiteral("summary"), summary);
    json.insertIf(QStringLiteral("downloadUrl"), downloadUrl);
    json.insertIf(QStringLiteral("refreshUrl"), refreshUrl);
    if (boundAt)
        json.insert(QStringLiteral("boundAt"), writeTime(*boundAt));
    json.insertIf(QStringLiteral("parentArtifactId"), parentArtifactId);
    json.insertIf(QStringLiteral("fingerprint"), fingerprint);
    json.insertIf(QStringLiteral("renderPath"), renderPath);
    if (savedAt)
        json.insert(QStringLiteral("savedAt"), writeTime(*savedAt));
    json.insertIf(QStringLiteral("isCurrent"), isCurrent);
    json.insertIf(QStringLiteral("documentId"), documentId);
    json.insertIf(QStringLiteral("recipeFileId"), recipeFileId);
    return json;
}

std::optional<BoundArtifact> BoundArtifact::fromJson(const QJsonObject& json, QString* error)
{
    StrictJsonReader r(json, QStringLiteral("artifact"));
    BoundArtifact a;
    if (auto id = r.optString(u"artifactId"))
        a.artifactId = *id;
    else
        a.artifactId = r.optString(u"id").value_or(QString());
    a.kind = r.optString(u"kind").value_or(QString());
    a.fileName = r.optString(u"fileName").value_or(QString());
    if (auto role = r.optString(u"role"))
        a.role = fromWire<BoundArtifactRole>(*role).value_or(BoundArtifactRole::referenced);
    a.summary = r.optString(u"summary");
    a.downloadUrl = r.optString(u"downloadUrl");
    if (!a.downloadUrl)
        a.downloadUrl = r.optString(u"url");
    a.refreshUrl = r.optString(u"refreshUrl");
    if (auto boundAt = r.optString(u"boundAt"))
        a.boundAt = parseTime(*boundAt);
    const QJsonValue savedAt = json.value(QStringLiteral("savedAt"));
    if (savedAt.isString())
        a.savedAt = parseTime(savedAt.toString());
    a.parentArtifactId = r.optString(u"parentArtifactId");
    a.fingerprint = r.optString(u"fingerprint");
    a.renderPath = r.optString(u"renderPath");
    a.isCurrent = r.optBool(u"isCurrent");
    a.documentId = r.optString(u"documentId");
    a.recipeFileId = r.optString(u"recipeFileId");
    if (!r.ok()) {
        if (error)
            *error = r.error();
        return std::nullopt;
    }
    return a;
}

std::optional<QList<BoundArtifact>> BoundArtifact::listFromJson(const QJsonArray& list, QString* error)
{
    QList<BoundArtifact> out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            continue;
        QString elementError;
        auto artifact = fromJson(list.at(i).toObject(), &elementError);
        if (!artifact) {
            if (error)
                *error = QStringLiteral("[%1] ").arg(i) + elementError;
            return std::nullopt;
        }
        out.append(*artifact);
    }
    return out;
}
