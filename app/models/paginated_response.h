// One page of a paged list answer: its items, the paging figures and optional metadata.
#pragma once

#include "utils/json_read.h"
#include "utils/url_helpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct PaginationParams {
    int page = 1;
    int limit = 20;

    // {"page": decimal text, "limit": decimal text}.
    QueryItems toQueryParams() const
    {
        return { { QStringLiteral("page"), QString::number(page) }, { QStringLiteral("limit"), QString::number(limit) } };
    }
};

struct PaginationMeta {
    qint64 page = 1;
    qint64 limit = 20;
    qint64 total = 0;
    qint64 totalPages = 1;
    bool hasNext = false;
    bool hasPrevious = false;

    // Missing figures keep their defaults; has-next reads "hasMore", else "hasNext".
    static PaginationMeta fromJson(const QJsonObject& json)
    {
        PaginationMeta meta;
        meta.page = json::readInt64Loose(json, u"page", meta.page);
        meta.limit = json::readInt64Loose(json, u"limit", meta.limit);
        meta.total = json::readInt64Loose(json, u"total", meta.total);
        meta.totalPages = json::readInt64Loose(json, u"totalPages", meta.totalPages);
        if (auto more = json::optBool(json, u"hasMore"))
            meta.hasNext = *more;
        else
            meta.hasNext = json::readBool(json, u"hasNext");
        meta.hasPrevious = json::readBool(json, u"hasPrevious");
        return meta;
    }
};

template <typename T>
struct PaginatedResponse {
    QList<T> items;
    PaginationMeta pagination;
    std::optional<QJsonObject> metadata;

    // `items` (each read by `readItem`; an item that does not read fails the page), `pagination` (when
    // absent: page 1, limit 20, total the item count, one page) and `metadata`.
    static std::optional<PaginatedResponse> fromJson(const QJsonObject& json,
                                                     const std::function<std::optional<T>(const QJsonObject&, QString*)>& readItem,
                                                     QString* error = nullptr)
    {
        PaginatedResponse page;
        const QJsonArray items = json.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QString itemError;
            auto item = readItem(items.at(i).toObject(), &itemError);
            if (!item) {
                if (error)
                    *error = QStringLiteral("items[%1]: %2").arg(i).arg(itemError);
                return std::nullopt;
            }
            page.items.append(std::move(*item));
        }
        const QJsonValue pagination = json.value(QStringLiteral("pagination"));
        if (pagination.isObject()) {
            page.pagination = PaginationMeta::fromJson(pagination.toObject());
        } else {
            page.pagination.total = page.items.size();
        }
        if (json.value(QStringLiteral("metadata")).isObject())
            page.metadata = json.value(QStringLiteral("metadata")).toObject();
        return page;
    }
};
