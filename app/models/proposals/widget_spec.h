// A dashboard tile the assistant proposes (or a refresh of one): the shape, the subject it watches, what
// its summary pays attention to, how it advises, and its size and place. Read tolerantly: a value of the
// wrong type counts as absent.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class OrderedJsonObject;

enum class WidgetSize { small, medium, large };

namespace widget_size {
QList<WidgetSize> all();
// The word lower-cased and matched against "small", "medium", "large"; anything else: none.
std::optional<WidgetSize> fromWire(const std::optional<QString>& word);
QString wire(WidgetSize size);
} // namespace widget_size

struct WidgetSpec {
    static constexpr const char* kDefaultShape = "generic.subject-pulse";

    QString shapeId = QString::fromLatin1(kDefaultShape);
    QString subjectId;
    QString synthesisFocus;
    QString actionPolicy;
    std::optional<WidgetSize> size;
    std::optional<qint64> order;
    std::optional<QString> updatesWidgetId;

    static WidgetSpec fromJson(const QJsonObject& json);
    // "shapeId", "subjectId", "synthesisFocus", "actionPolicy" always; "size", "order", "updatesWidgetId"
    // only when present; in that order.
    OrderedJsonObject toOrderedJson() const;
    QJsonObject toJson() const;
    WidgetSpec copyWith(std::optional<QString> focus, std::optional<QString> policy = std::nullopt,
                        std::optional<WidgetSize> newSize = std::nullopt) const;

    // The label of a shape id ("Subject pulse", "Bookings"...); an unknown id as it stands.
    static QString shapeLabel(const QString& shapeId);
};
