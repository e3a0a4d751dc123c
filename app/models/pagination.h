// The paging contract of every paged list: what is asked for (PaginationParams), where an answer
// stands in the whole list (PaginationMeta) and one typed page (PaginatedResponse<T>).
//
// Reading is lenient about missing values (each takes a fixed default) and strict about types: a
// present value of a plainly wrong type fails the read (nullopt, the reason in `error`).
#pragma once

#include "utils/json_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

struct PaginationParams {
    int page = 1;   // from 1
    int limit = 20;

    // {"page": "<page>", "limit": "<limit>"}; callers add their own filters before sending.
    QMap<QString, QString> toQueryParams() const;
    // "PaginationParams(page: 2, limit: 20)"
    QString toString() const;

    friend bool operator==(const PaginationParams&, const PaginationParams&) = default;
};

struct PaginationMeta {
    int page = 1;
    int limit = 0;
    int total = 0;
    int totalPages = 0;
    bool hasNext = false;
    bool hasPrevious = false;

    // Reads a pagination block: `limit` as an integer or decimal text (0 otherwise), `page` (1),
    // `total` and `totalPages` (0) as integers, `hasMore` else `hasNext` (false), `hasPrevious`
    // (page > 1). A present value of the wrong type fails the read.
    static std::optional<PaginationMeta> fromJson(const QJsonObject& json, QString* error = nullptr);
    // Keys page, limit, total, totalPages, hasNext, hasPrevious, in that order.
    OrderedJsonObject toJson() const;
    // "PaginationMeta(page: 1/3, items: 45, hasNext: true)"
    QString toString() const;

    friend bool operator==(const PaginationMeta&, const PaginationMeta&) = default;
};

// Answer shapes handled by PaginatedResponse<T>::extractData, shared by every item type.
namespace pagination_detail {
QJsonObject extractData(const QJsonValue& body);
// The raw item list, the pagination block (defaulted from the items when absent) and the metadata.
struct RawPage {
    QJsonArray items;
    PaginationMeta pagination;
    std::optional<QJsonObject> metadata;
};
std::optional<RawPage> readRawPage(const QJsonObject& data, QString* error);
QString describePage(const QString& itemTypeName, qsizetype itemCount, const PaginationMeta& meta);
} // namespace pagination_detail

template <typename T>
struct PaginatedResponse {
    QList<T> items;
    PaginationMeta pagination;
    std::optional<QJsonObject> metadata; // extra per-answer data a feature attaches

    bool isEmpty() const { return items.isEmpty(); }
    bool isNotEmpty() const { return !items.isEmpty(); }

    // Normalises any answer body into {"items": [...], "pagination": {...}, ...}:
    //  - not an object: an empty page (page 1, limit 0, no further page);
    //  - the `data` object of an envelope is used in place of the body when there is one;
    //  - a flat list ({items, page, limit, total, ...} without a pagination block) gets a block built
    //    from its fields, `hasMore` computed when the server sent no flag (never true when limit <= 0);
    //  - anything else is returned as it stands.
    // Never fails: mistyped values of a flat list are carried into the block for fromJson to judge.
    static QJsonObject extractData(const QJsonValue& body) { return pagination_detail::extractData(body); }

    // Builds the typed page from extractData's result; `parseItem` reads one raw item. A mistyped
    // field, or an item that does not parse, fails the whole page (nullopt, the reason in `error`).
    static std::optional<PaginatedResponse> fromJson(const QJsonObject& data,
                                                     const std::function<std::optional<T>(const QJsonValue&)>& parseItem,
                                                     QString* error = nullptr)
    {
        std::optional<pagination_detail::RawPage> raw = pagination_detail::readRawPage(data, error);
        if (!raw)
            return std::nullopt;
        PaginatedResponse page;
        page.items.reserve(raw->items.size());
        for (qsizetype i = 0; i < raw->items.size(); ++i) {
            std::optional<T> item;
            try {
                item = parseItem(raw->items.at(i));
            } catch (const std::exception& failure) {
                if (error)
                    *error = QStringLiteral("items[%1] could not be read: %2").arg(i).arg(QString::fromUtf8(failure.what()));
                return std::nullopt;
            }
            if (!item) {
                if (error)
                    *error = QStringLiteral("items[%1] could not be read").arg(i);
                return std::nullopt;
            }
            page.items.append(std::move(*item));
        }
        page.pagination = raw->pagination;
        page.metadata = std::move(raw->metadata);
        return page;
    }

    // The page a repository returns for an unsuccessful answer: no items, nothing further.
    static PaginatedResponse emptyFor(const PaginationParams& params)
    {
        PaginatedResponse page;
        page.pagination.page = params.page;
        page.pagination.limit = params.limit;
        return page;
    }

    // "PaginatedResponse<Contact>(items: 2, pagination: PaginationMeta(...))"
    QString toString(const QString& itemTypeName) const
    {
        return pagination_detail::describePage(itemTypeName, items.size(), pagination);
    }
};
