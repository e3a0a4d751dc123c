// What the review endpoint of a broadcast campaign (a "saga") answers: the campaign's state and its posts
// grouped by channel into sections, each post with its recipient, template variables, content, media,
// blocking flags, send status and result. Immutable parse results; the client never writes them back.
//
// Reading rules: a key whose value is null counts as missing. A present value of the wrong type is a type
// error: the reader gives none and sets `error` ("type error: sections[0].rows[2].status: expected text,
// got number"), and the whole review load fails. The exceptions are told per key: list items that are not
// objects are skipped, and a nested object that is not an object counts as missing. Numbers are JSON
// numbers truncated toward zero (text such as "12" is a type error). Some keys ("id", "mode", "code",
// "itemIndex", "routing", "canaryCount", "counts", "page") are read and checked but not kept.
//
// Maps keep the server's key order when the reader is handed the answer's key orders (json_key_order.h)
// and the object's JSON Pointer; that order is the display order of a post's variables.
//
// A post is ready when its status is exactly "PENDING" and it has no flags: only ready posts are selected,
// edited, held back one by one or counted as ready. "COMPLETED" and "ABANDONED" are the final campaign
// statuses.
//
// Tests: tests/campaign_review/saga_review_records_test.cpp.
#pragma once

#include "utils/json_key_order.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A JSON object with its keys in the server's order.
struct SagaReviewMap {
    QStringList keys;
    QJsonObject values;

    bool isEmpty() const { return keys.isEmpty(); }
    qsizetype size() const { return keys.size(); }
    bool contains(const QString& key) const { return values.contains(key); }
    QJsonValue value(const QString& key) const { return values.value(key); }
    static SagaReviewMap of(const QJsonObject& object, const JsonKeyOrders* orders = nullptr, const QString& pointer = {});
    friend bool operator==(const SagaReviewMap&, const SagaReviewMap&) = default;
};

// Where a reader is: the answer's key orders (may be null) and the JSON Pointer of the object read.
struct SagaReviewReadPlace {
    const JsonKeyOrders* orders = nullptr;
    QString pointer;
    SagaReviewReadPlace at(const QString& key) const { return { orders, pointer + QLatin1Char('/') + key }; }
    SagaReviewReadPlace at(qsizetype index) const { return at(QString::number(index)); }
};

struct SagaReviewPage {
    qint64 offset = 0;
    qint64 limit = 100;
    qint64 total = 0;
    static std::optional<SagaReviewPage> fromJson(const std::optional<QJsonObject>& json, QString* error = nullptr);
};

struct SagaReviewCounts {
    qint64 flagged = 0;
    qint64 released = 0;
    qint64 completed = 0;
    qint64 failed = 0;
    static std::optional<SagaReviewCounts> fromJson(const std::optional<QJsonObject>& json, QString* error = nullptr);
};

struct SagaReviewSaga {
    QString status;
    qint64 totalPosts = 0;
    qint64 releasedCount = 0;

    bool isFinal() const;
    // None when "id" or "status" is missing (and with `error` set on a type error).
    static std::optional<SagaReviewSaga> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SagaReviewHeader {
    std::optional<QString> script;
    std::optional<SagaReviewMap> flow;
    std::optional<SagaReviewMap> brief;

    bool isEmpty() const { return !script && !flow && !brief; }
    static std::optional<SagaReviewHeader> fromJson(const std::optional<QJsonObject>& json, QString* error = nullptr,
                                                    const SagaReviewReadPlace& place = {});
};

struct SagaReviewTarget {
    QString name = QStringLiteral("Unnamed");
    std::optional<QString> handle;
    std::optional<QString> phone;
    static std::optional<SagaReviewTarget> fromJson(const std::optional<QJsonObject>& json, QString* error = nullptr);
};

struct SagaReviewMediaItem {
    QString type;
    std::optional<QString> url;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> name;

    QString typeLower() const { return type.toLower(); }
    static std::optional<SagaReviewMediaItem> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SagaReviewFlag {
    QString message;
    static std::optional<SagaReviewFlag> fromJson(const QJsonObject& json, QString* error = nullptr);
};

struct SagaReviewRow {
    QString postId;
    SagaReviewTarget target;
    SagaReviewMap variables;
    SagaReviewMap content;
    QList<SagaReviewMediaItem> media;
    QList<SagaReviewFlag> flags;
    QString status = QStringLiteral("PENDING");
    std::optional<SagaReviewMap> result;

    bool isFlagged() const { return !flags.isEmpty(); }
    // Status exactly "PENDING" and no flags.
    bool isReady() const;
    static std::optional<SagaReviewRow> fromJson(const QJsonObject& json, QString* error = nullptr,
                                                 const SagaReviewReadPlace& place = {});
};

struct SagaReviewSection {
    QString channel;
    SagaReviewHeader header;
    QList<SagaReviewRow> rows;

    int flaggedCount() const;
    int readyCount() const;
    static std::optional<SagaReviewSection> fromJson(const QJsonObject& json, QString* error = nullptr,
                                                     const SagaReviewReadPlace& place = {});
};

struct SagaReviewResponse {
    SagaReviewSaga saga;
    QList<SagaReviewSection> sections;

    // The rows of every section, section by section.
    QList<SagaReviewRow> allRows() const;
    // None when the saga is invalid; with `error` set, the answer had a type error.
    static std::optional<SagaReviewResponse> fromJson(const QJsonObject& json, QString* error = nullptr,
                                                      const SagaReviewReadPlace& place = {});
};

// The text form of a value as the review shows it: text as it is, numbers in their shortest form,
// true/false, lists and objects as compact JSON; `nullText` for null or missing.
QString sagaReviewTextForm(const QJsonValue& value, const QString& nullText = {});
