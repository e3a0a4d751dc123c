#include "models/pagination.h"

#include "models/json_text_form.h"
#include "models/model_field_rules.h"
#include "utils/json_read.h"

#include <limits>

namespace {

std::optional<int> paginationInt(const QJsonObject& o, QLatin1StringView key)
{
    const std::optional<qint64> v = ModelFieldRules::optInteger(o, key);
    if (!v)
        return std::nullopt;
    if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        ModelFieldRules::fail(key, "an integer in range");
    return int(*v);
}

// A present, non-null value.
std::optional<QJsonValue> paginationPresent(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (ModelFieldRules::isAbsent(v))
        return std::nullopt;
    return v;
}

QString paginationFlag(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QMap<QString, QString> PaginationParams::toQueryParams() const
{
    return { { QStringLiteral("page"), QString::number(page) }, { QStringLiteral("limit"), QString::number(limit) } };
}

QString PaginationParams::toString() const
{
    return QStringLiteral("PaginationParams(page: %1, limit: %2)").arg(page).arg(limit);
}

namespace {

PaginationMeta paginationMetaReadFields(const QJsonObject& json)
{
    PaginationMeta meta;
    const QJsonValue limit = json.value(QLatin1StringView("limit"));
    if (json::isWholeNumber(limit)) {
        const qint64 v = limit.toInteger();
        meta.limit = (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ? 0 : int(v);
    } else if (const auto text = jsonTextForm(limit)) {
        bool ok = false;
        const int parsed = text->toInt(&ok, 10);
        meta.limit = ok ? parsed : 0;
    }
    meta.page = paginationInt(json, QLatin1StringView("page")).value_or(1);
    meta.total = paginationInt(json, QLatin1StringView("total")).value_or(0);
    meta.totalPages = paginationInt(json, QLatin1StringView("totalPages")).value_or(0);
    const std::optional<bool> hasMore = ModelFieldRules::optBool(json, QLatin1StringView("hasMore"));
    const std::optional<bool> hasNext = ModelFieldRules::optBool(json, QLatin1StringView("hasNext"));
    meta.hasNext = hasMore ? *hasMore : hasNext.value_or(false);
    meta.hasPrevious = ModelFieldRules::optBool(json, QLatin1StringView("hasPrevious")).value_or(meta.page > 1);
    return meta;
}

} // namespace

std::optional<PaginationMeta> PaginationMeta::fromJson(const QJsonObject& json, QString* error)
{
    return modelFieldsRead([&] { return paginationMetaReadFields(json); }, error);
}

OrderedJsonObject PaginationMeta::toJson() const
{
    return OrderedJsonObject {
        { QStringLiteral("page"), page },
        { QStringLiteral("limit"), limit },
        { QStringLiteral("total"), total },
        { QStringLiteral("totalPages"), totalPages },
        { QStringLiteral("hasNext"), hasNext },
        { QStringLiteral("hasPrevious"), hasPrevious },
    };
}

QString PaginationMeta::toString() const
{
    return QStringLiteral("PaginationMeta(page: %1/%2, items: %3, hasNext: %4)")
        .arg(page)
        .arg(totalPages)
        .arg(total)
        .arg(paginationFlag(hasNext));
}

namespace pagination_detail {

QJsonObject extractData(const QJsonValue& body)
{
    if (!body.isObject())
        return QJsonObject { { QStringLiteral("items"), QJsonArray() }, { QStringLiteral("pagination"), QJsonObject() } };

    QJsonObject work = body.toObject();
    const QJsonValue data = work.value(QLatin1StringView("data"));
    if (data.isObject())
        work = data.toObject();

    const QJsonValue items = work.value(QLatin1StringView("items"));
    if (!items.isArray() || work.value(QLatin1StringView("pagination")).isObject())
        return work;

    const QJsonArray list = items.toArray();
    const QJsonValue sentLimit = work.value(QLatin1StringView("limit"));
    const QJsonValue sentTotal = work.value(QLatin1StringView("total"));
    // Mistyped values go into the block as sent, for PaginationMeta to accept or refuse; the
    // computations then use what can be known (no page size: no further page).
    const qint64 limit = ModelFieldRules::isAbsent(sentLimit) ? 20 : json::wholeNumber(sentLimit).value_or(0);
    const qint64 total = ModelFieldRules::isAbsent(sentTotal) ? list.size() : json::wholeNumber(sentTotal).value_or(0);
    const qint64 page = json::wholeNumber(work.value(QLatin1StringView("page"))).value_or(1);

    QJsonObject block;
    block.insert(QStringLiteral("page"), paginationPresent(work, QLatin1StringView("page")).value_or(QJsonValue(1)));
    block.insert(QStringLiteral("limit"), ModelFieldRules::isAbsent(sentLimit) ? QJsonValue(20) : sentLimit);
    block.insert(QStringLiteral("total"), ModelFieldRules::isAbsent(sentTotal) ? QJsonValue(total) : sentTotal);
    if (const auto sent = paginationPresent(work, QLatin1StringView("totalPages")))
        block.insert(QStringLiteral("totalPages"), *sent);
    else
        block.insert(QStringLiteral("totalPages"), limit > 0 && total > 0 ? (total + limit - 1) / limit : 0);

    if (const auto sent = paginationPresent(work, QLatin1StringView("hasMore")))
        block.insert(QStringLiteral("hasMore"), *sent);
    else if (const auto sentNext = paginationPresent(work, QLatin1StringView("hasNext")))
        block.insert(QStringLiteral("hasMore"), *sentNext);
    else // with no page size there is no way to tell that another page exists
        block.insert(QStringLiteral("hasMore"), limit > 0 && limit * page < total);

    return QJsonObject { { QStringLiteral("items"), list }, { QStringLiteral("pagination"), block } };
}

namespace {

RawPage paginationRawPageReadFields(const QJsonObject& data)
{
    QString nested;
    RawPage raw;
    if (const auto items = paginationPresent(data, QLatin1StringView("items"))) {
        if (!items->isArray())
            ModelFieldRules::fail(QLatin1StringView("items"), "a list");
        raw.items = items->toArray();
    }
    if (const auto block = paginationPresent(data, QLatin1StringView("pagination"))) {
        if (!block->isObject())
            ModelFieldRules::fail(QLatin1StringView("pagination"), "an object");
        raw.pagination = modelFieldsNested(PaginationMeta::fromJson(block->toObject(), &nested), nested);
    } else {
        raw.pagination = PaginationMeta { 1, 20, int(raw.items.size()), 1, false, false };
    }
    if (const auto metadata = paginationPresent(data, QLatin1StringView("metadata"))) {
        if (!metadata->isObject())
            ModelFieldRules::fail(QLatin1StringView("metadata"), "an object");
        raw.metadata = metadata->toObject();
    }
    return raw;
}

} // namespace

std::optional<RawPage> readRawPage(const QJsonObject& data, QString* error)
{
    return modelFieldsRead([&] { return paginationRawPageReadFields(data); }, error);
}

QString describePage(const QString& itemTypeName, qsizetype itemCount, const PaginationMeta& meta)
{
    return QStringLiteral("PaginatedResponse<%1>(items: %2, pagination: %3)")
        .arg(itemTypeName)
        .arg(itemCount)
        .arg(meta.toString());
}

} // namespace pagination_detail
