#include "models/saga_review.h"

#include "models/json_text_form.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

QString sagaReviewKind(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool: return QStringLiteral("bool");
    case QJsonValue::Double: return QStringLiteral("number");
    case QJsonValue::String: return QStringLiteral("text");
    case QJsonValue::Array: return QStringLiteral("list");
    case QJsonValue::Object: return QStringLiteral("object");
    default: return QStringLiteral("null");
    }
}

// Reads one object's keys by the rules of the review records; the first type error wins and sticks.
class SagaReviewReader {
public:
    SagaReviewReader(const QJsonObject& json, QString* error, QString pointer = {})
        : json_(json)
        , error_(error)
        , pointer_(std::move(pointer))
    {
    }

    bool failed() const { return failed_; }

    // Missing or null: none.
    std::optional<QJsonValue> present(const QString& key) const
    {
        const QJsonValue value = json_.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }

    std::optional<QString> text(const QString& key)
    {
        const auto value = present(key);
        if (!value)
            return std::nullopt;
        if (!value->isString()) {
            typeError(key, QStringLiteral("text"), *value);
            return std::nullopt;
        }
        return value->toString();
    }

    std::optional<qint64> number(const QString& key)
    {
        const auto value = present(key);
        if (!value)
            return std::nullopt;
        if (!value->isDouble()) {
            typeError(key, QStringLiteral("number"), *value);
            return std::nullopt;
        }
        const double real = std::trunc(value->toDouble());
        if (!std::isfinite(real))
            return 0;
        constexpr double kMax = 9.0e18;
        return qint64(std::clamp(real, -kMax, kMax));
    }

    // An object, or none when missing or not an object (no error).
    std::optional<QJsonObject> looseObject(const QString& key) const
    {
        const auto value = present(key);
        if (!value || !value->isObject())
            return std::nullopt;
        return value->toObject();
    }

    // A list, or none when missing or not a list (no error).
    std::optional<QJsonArray> looseList(const QString& key) const
    {
        const auto value = present(key);
        if (!value || !value->isArray())
            return std::nullopt;
        return value->toArray();
    }

    void fail(const QString& message)
    {
        if (failed_)
            return;
        failed_ = true;
        if (error_ && error_->isEmpty())
            *error_ = message;
    }

    void typeError(const QString& key, const QString& expected, const QJsonValue& got)
    {
        fail(QStringLiteral("type error: %1/%2: expected %3, got %4").arg(pointer_, key, expected, sagaReviewKind(got)));
    }

    QString* error() const { return error_; }

private:
    const QJsonObject& json_;
    QString* error_;
    QString pointer_;
    bool failed_ = false;
};

// Reads each object item of a list with `read`: items that are not objects are skipped, items read as none
// dropped; false on a type error inside an item.
template <typename T, typename Read>
bool sagaReviewReadList(const std::optional<QJsonArray>& list, QString* error, QList<T>& out, Read read)
{
    if (!list)
        return true;
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QJsonValue item = list->at(i);
        if (!item.isObject())
            continue;
        QString itemError;
        std::optional<T> value = read(item.toObject(), &itemError, i);
        if (!itemError.isEmpty()) {
            if (error && error->isEmpty())
                *error = itemError;
            return false;
        }
        if (value)
            out.append(std::move(*value));
    }
    return true;
}

} // namespace

SagaReviewMap SagaReviewMap::of(const QJsonObject& object, const JsonKeyOrders* orders, const QString& pointer)
{
    return { orderedJsonKeys(object.keys(), orders, pointer), object };
}

std::optional<SagaReviewPage> SagaReviewPage::fromJson(const std::optional<QJsonObject>& json, QString* error)
{
    SagaReviewPage page;
    if (!json)
        return page;
    SagaReviewReader read(*json, error, QStringLiteral("/page"));
    page.offset = read.number(QStringLiteral("offset")).value_or(0);
    page.limit = read.number(QStringLiteral("limit")).value_or(100);
    page.total = read.number(QStringLiteral("total")).value_or(0);
    if (read.failed())
        return std::nullopt;
    return page;
}

std::optional<SagaReviewCounts> SagaReviewCounts::fromJson(const std::optional<QJsonObject>& json, QString* error)
{
    SagaReviewCounts counts;
    if (!json)
        return counts;
    SagaReviewReader read(*json, error, QStringLiteral("/saga/counts"));
    counts.flagged = read.number(QStringLiteral("flagged")).value_or(0);
    counts.released = read.number(QStringLiteral("released")).value_or(0);
    counts.completed = read.number(QStringLiteral("completed")).value_or(0);
    counts.failed = read.number(QStringLiteral("failed")).value_or(0);
    if (read.failed())
        return std::nullopt;
    return counts;
}

bool SagaReviewSaga::isFinal() const
{
    return status == QLatin1String("COMPLETED") || status == QLatin1String("ABANDONED");
}

std::optional<SagaReviewSaga> SagaReviewSaga::fromJson(const QJsonObject& json, QString* error)
{
    SagaReviewReader read(json, error, QStringLiteral("/saga"));
    const auto id = read.text(QStringLiteral("id"));
    const auto status = read.text(QStringLiteral("status"));
    SagaReviewSaga saga;
    saga.totalPosts = read.number(QStringLiteral("totalPosts")).value_or(0);
    saga.releasedCount = read.number(QStringLiteral("releasedCount")).value_or(0);
    read.number(QStringLiteral("canaryCount"));
    QString countsError;
    if (!SagaReviewCounts::fromJson(read.looseObject(QStringLiteral("counts")), &countsError))
        read.fail(countsError);
    if (read.failed() || !id || !status)
        return std::nullopt;
    saga.status = *status;
    return saga;
}

std::optional<SagaReviewHeader> SagaReviewHeader::fromJson(const std::optional<QJsonObject>& json, QString* error,
                                                           const SagaReviewReadPlace& place)
{
    SagaReviewHeader header;
    if (!json)
        return header;
    SagaReviewReader read(*json, error, place.pointer);
    header.script = read.text(QStringLiteral("script"));
    if (const auto flow = read.looseObject(QStringLiteral("flow")))
        header.flow = SagaReviewMap::of(*flow, place.orders, place.at(QStringLiteral("flow")).pointer);
    if (const auto brief = read.looseObject(QStringLiteral("brief")))
        header.brief = SagaReviewMap::of(*brief, place.orders, place.at(QStringLiteral("brief")).pointer);
    if (read.failed())
        return std::nullopt;
    return header;
}

std::optional<SagaReviewTarget> SagaReviewTarget::fromJson(const std::optional<QJsonObject>& json, QString* error)
{
    SagaReviewTarget target;
    if (!json)
        return target;
    SagaReviewReader read(*json, error, QStringLiteral("target"));
    target.name = read.text(QStringLiteral("name")).value_or(QStringLiteral("Unnamed"));
    target.handle = read.text(QStringLiteral("handle"));
    target.phone = read.text(QStringLiteral("phone"));
    if (read.failed())
        return std::nullopt;
    return target;
}

std::optional<SagaReviewMediaItem> SagaReviewMediaItem::fromJson(const QJsonObject& json, QString* error)
{
    SagaReviewReader read(json, error, QStringLiteral("media"));
    SagaReviewMediaItem item;
    const auto type = read.text(QStringLiteral("type"));
    item.url = read.text(QStringLiteral("url"));
    item.thumbnailUrl = read.text(QStringLiteral("thumbnailUrl"));
    item.name = read.text(QStringLiteral("name"));
    if (read.failed() || !type)
        return std::nullopt;
    item.type = *type;
    return item;
}

std::optional<SagaReviewFlag> SagaReviewFlag::fromJson(const QJsonObject& json, QString* error)
{
    SagaReviewReader read(json, error, QStringLiteral("flags"));
    const auto code = read.text(QStringLiteral("code"));
    const auto message = read.text(QStringLiteral("message"));
    if (read.failed() || !code || !message)
        return std::nullopt;
    return SagaReviewFlag { *message };
}

bool SagaReviewRow::isReady() const
{
    return status == QLatin1String("PENDING") && flags.isEmpty();
}

std::optional<SagaReviewRow> SagaReviewRow::fromJson(const QJsonObject& json, QString* error, const SagaReviewReadPlace& place)
{
    SagaReviewReader read(json, error, place.pointer);
    SagaReviewRow row;
    const auto postId = read.text(QStringLiteral("postId"));
    if (!sagaReviewReadList<SagaReviewMediaItem>(read.looseList(QStringLiteral("media")), error, row.media,
                                                 [](const QJsonObject& item, QString* e, qsizetype) {
                                                     return SagaReviewMediaItem::fromJson(item, e);
                                                 }))
        return std::nullopt;
    if (!sagaReviewReadList<SagaReviewFlag>(read.looseList(QStringLiteral("flags")), error, row.flags,
                                            [](const QJsonObject& item, QString* e, qsizetype) { return SagaReviewFlag::fromJson(item, e); }))
        return std::nullopt;
    read.number(QStringLiteral("itemIndex"));
    if (const auto target = SagaReviewTarget::fromJson(read.looseObject(QStringLiteral("target")), error))
        row.target = *target;
    else
        return std::nullopt;
    if (const auto variables = read.looseObject(QStringLiteral("variables")))
        row.variables = SagaReviewMap::of(*variables, place.orders, place.at(QStringLiteral("variables")).pointer);
    if (const auto content = read.looseObject(QStringLiteral("content")))
        row.content = SagaReviewMap::of(*content, place.orders, place.at(QStringLiteral("content")).pointer);
    if (const auto routing = read.present(QStringLiteral("routing"))) {
        if (routing->isObject()) {
            const QJsonObject routingObject = routing->toObject();
            SagaReviewReader routingRead(routingObject, error, place.at(QStringLiteral("routing")).pointer);
            routingRead.text(QStringLiteral("route"));
            routingRead.text(QStringLiteral("reason"));
            if (routingRead.failed())
                return std::nullopt;
        } else if (!routing->isString()) {
            read.typeError(QStringLiteral("routing"), QStringLiteral("object or text"), *routing);
        }
    }
    row.status = read.text(QStringLiteral("status")).value_or(QStringLiteral("PENDING"));
    if (const auto result = read.looseObject(QStringLiteral("result")))
        row.result = SagaReviewMap::of(*result, place.orders, place.at(QStringLiteral("result")).pointer);
    if (read.failed() || !postId)
        return std::nullopt;
    row.postId = *postId;
    return row;
}

int SagaReviewSection::flaggedCount() const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const SagaReviewRow& row) { return row.isFlagged(); }));
}

int SagaReviewSection::readyCount() const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const SagaReviewRow& row) { return row.isReady(); }));
}

std::optional<SagaReviewSection> SagaReviewSection::fromJson(const QJsonObject& json, QString* error, const SagaReviewReadPlace& place)
{
    SagaReviewReader read(json, error, place.pointer);
    SagaReviewSection section;
    const auto channel = read.text(QStringLiteral("channel"));
    const auto mode = read.text(QStringLiteral("mode"));
    const SagaReviewReadPlace rowsPlace = place.at(QStringLiteral("rows"));
    if (!sagaReviewReadList<SagaReviewRow>(read.looseList(QStringLiteral("rows")), error, section.rows,
                                           [&rowsPlace](const QJsonObject& item, QString* e, qsizetype index) {
                                               return SagaReviewRow::fromJson(item, e, rowsPlace.at(index));
                                           }))
        return std::nullopt;
    if (const auto header = SagaReviewHeader::fromJson(read.looseObject(QStringLiteral("header")), error, place.at(QStringLiteral("header"))))
        section.header = *header;
    else
        return std::nullopt;
    if (read.failed() || !channel || !mode)
        return std::nullopt;
    section.channel = *channel;
    return section;
}

QList<SagaReviewRow> SagaReviewResponse::allRows() const
{
    QList<SagaReviewRow> rows;
    for (const SagaReviewSection& section : sections)
        rows.append(section.rows);
    return rows;
}

std::optional<SagaReviewResponse> SagaReviewResponse::fromJson(const QJsonObject& json, QString* error, const SagaReviewReadPlace& place)
{
    SagaReviewReader read(json, error, place.pointer);
    const auto sagaJson = read.looseObject(QStringLiteral("saga"));
    if (!sagaJson)
        return std::nullopt;
    const auto saga = SagaReviewSaga::fromJson(*sagaJson, error);
    if (!saga)
        return std::nullopt;
    SagaReviewResponse response;
    response.saga = *saga;
    const SagaReviewReadPlace sectionsPlace = place.at(QStringLiteral("sections"));
    if (!sagaReviewReadList<SagaReviewSection>(read.looseList(QStringLiteral("sections")), error, response.sections,
                                               [&sectionsPlace](const QJsonObject& item, QString* e, qsizetype index) {
                                                   return SagaReviewSection::fromJson(item, e, sectionsPlace.at(index));
                                               }))
        return std::nullopt;
    if (!SagaReviewPage::fromJson(read.looseObject(QStringLiteral("page")), error))
        return std::nullopt;
    return response;
}

QString sagaReviewTextForm(const QJsonValue& value, const QString& nullText)
{
    return jsonTextForm(value).value_or(nullText);
}
