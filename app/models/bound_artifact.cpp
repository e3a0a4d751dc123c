#include "models/bound_artifact.h"

#include "models/model_json.h"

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
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid() && text.size() > 10 && text.at(10) == u' ') {
        QString withT = text;
        withT[10] = u'T';
        time = QDateTime::fromString(withT, Qt::ISODateWithMs);
    }
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString BoundArtifact::writeTime(const QDateTime& time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return time.toUTC().toString(Qt::ISODateWithMs);
}

QJsonObject BoundArtifact::toJson() const
{
    QJsonObject json {
        { QStringLiteral("artifactId"), artifactId },
        { QStringLiteral("kind"), kind },
        { QStringLiteral("fileName"), fileName },
        { QStringLiteral("role"), toWire(role) },
    };
    const auto put = [&json](const char* key, const std::optional<QString>& value) {
        if (value)
            json.insert(QLatin1StringView(key), *value);
    };
    put("summary", summary);
    put("downloadUrl", downloadUrl);
    put("refreshUrl", refreshUrl);
    if (boundAt)
        json.insert(QStringLiteral("boundAt"), writeTime(*boundAt));
    put("parentArtifactId", parentArtifactId);
    put("fingerprint", fingerprint);
    put("renderPath", renderPath);
    if (savedAt)
        json.insert(QStringLiteral("savedAt"), writeTime(*savedAt));
    if (isCurrent)
        json.insert(QStringLiteral("isCurrent"), *isCurrent);
    put("documentId", documentId);
    put("recipeFileId", recipeFileId);
    return json;
}

BoundArtifact BoundArtifact::fromJson(const QJsonObject& json)
{
    const auto str = [&json](const char* key) { return ModelJson::optString(json, QLatin1StringView(key)); };
    BoundArtifact a;
    if (auto id = str("artifactId"))
        a.artifactId = *id;
    else
        a.artifactId = str("id").value_or(QString());
    a.kind = str("kind").value_or(QString());
    a.fileName = str("fileName").value_or(QString());
    if (auto role = str("role"))
        a.role = fromWire<BoundArtifactRole>(*role).value_or(BoundArtifactRole::referenced);
    a.summary = str("summary");
    a.downloadUrl = str("downloadUrl");
    if (!a.downloadUrl)
        a.downloadUrl = str("url");
    a.refreshUrl = str("refreshUrl");
    if (auto boundAt = str("boundAt"))
        a.boundAt = parseTime(*boundAt);
    const QJsonValue savedAt = json.value(QStringLiteral("savedAt"));
    if (savedAt.isString())
        a.savedAt = parseTime(savedAt.toString());
    a.parentArtifactId = str("parentArtifactId");
    a.fingerprint = str("fingerprint");
    a.renderPath = str("renderPath");
    a.isCurrent = ModelJson::optBool(json, QLatin1StringView("isCurrent"));
    a.documentId = str("documentId");
    a.recipeFileId = str("recipeFileId");
    return a;
}

QList<BoundArtifact> BoundArtifact::listFromJson(const QJsonArray& list)
{
    QList<BoundArtifact> out;
    for (const QJsonValue& element : list) {
        if (element.isObject())
            out.append(fromJson(element.toObject()));
    }
    return out;
}
