#include "models/pagination.h"

#include "models/json_text_form.h"
#include "models/model_json.h"

#include <cmath>
#include <limits>

namespace {

std::optional<int> paginationInt(const QJsonObject& o, QLatin1StringView key)
{
    const std::optional<qint64> v = ModelJson::optInteger(o, key);
    if (!v)
        return std::nullopt;
    if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        ModelJson::fail(key, "an integer in range");
    return int(*v);
}

// A present, non-null value.
std::optional<QJsonValue> paginationPresent(const QJsonObject& o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (ModelJson::isAbsent(v))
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

PaginationMeta PaginationMeta::fromJson(const QJsonObject& json)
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
    const std::optional<bool> hasMore = ModelJson::optBool(json, QLatin1StringView("hasMore"));
    const std::optional<bool> hasNext = ModelJson::optBool(json, QLatin1StringView("hasNext"));
    meta.hasNext = hasMore ? *hasMore : hasNext.value_or(false);
    meta.hasPrevious = ModelJson::optBool(json, QLatin1StringView("hasPrevious")).value_or(meta.page > 1);
    return meta;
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
    const std::optional<int> sentPage = paginationInt(work, QLatin1StringView("page"));
    const qint64 limit = paginationInt(work, QLatin1StringView("limit")).value_or(20);
    const qint64 total = paginationInt(work, QLatin1StringView("total")).value_or(int(list.size()));

    QJsonObject block;
    block.insert(QStringLiteral("page"), paginationPresent(work, QLatin1StringView("page")).value_or(QJsonValue(1)));
    block.insert(QStringLiteral("limit"), limit);
    block.insert(QStringLiteral("total"), total);
    if (const auto sent = paginationPresent(work, QLatin1StringView("totalPages")))
        block.insert(QStringLiteral("totalPages"), *sent);
    else
        block.insert(QStringLiteral("totalPages"), limit > 0 ? qint64(std::ceil(double(total) / double(limit))) : 0);

    if (const auto sent = paginationPresent(work, QLatin1StringView("hasMore")))
        block.insert(QStringLiteral("hasMore"), *sent);
    else if (const auto sentNext = paginationPresent(work, QLatin1StringView("hasNext")))
        block.insert(QStringLiteral("hasMore"), *sentNext);
    else // with no page size there is no way to tell that another page exists
        block.insert(QStringLiteral("hasMore"), limit > 0 && limit * sentPage.value_or(1) < total);

    return QJsonObject { { QStringLiteral("items"), list }, { QStringLiteral("pagination"), block } };
}

RawPage readRawPage(const QJsonObject& data)
{
    RawPage raw;
    if (const auto items = paginationPresent(data, QLatin1StringView("items"))) {
        if (!items->isArray())
            ModelJson::fail(QLatin1StringView("items"), "a list");
        raw.items = items->toArray();
    }
    if (const auto block = paginationPresent(data, QLatin1StringView("pagination"))) {
        if (!block->isObject())
            ModelJson::fail(QLatin1StringView("pagination"), "an object");
        raw.pagination = PaginationMeta::fromJson(block->toObject());
    } else {
        raw.pagination = PaginationMeta::fromJson(QJsonObject {
            { QStringLiteral("page"), 1 },
            { QStringLiteral("limit"), 20 },
            { QStringLiteral("total"), raw.items.size() },
            { QStringLiteral("totalPages"), 1 },
        });
    }
    if (const auto metadata = paginationPresent(data, QLatin1StringView("metadata"))) {
        if (!metadata->isObject())
            ModelJson::fail(QLatin1StringView("metadata"), "an object");
        raw.metadata = metadata->toObject();
    }
    return raw;
}

QString describePage(const QString& itemTypeName, qsizetype itemCount, const PaginationMeta& meta)
{
    return QStringLiteral("PaginatedResponse<%1>(items: %2, pagination: %3)")
        .arg(itemTypeName)
        .arg(itemCount)
        .arg(meta.toString());
}

} // namespace pagination_detail
