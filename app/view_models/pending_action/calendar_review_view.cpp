#include "view_models/pending_action/calendar_review_view.h"

#include "utils/pending_action_status.h"

using review_text::textAt;
using review_text::textOf;

namespace {

// The event title: "title", else "summary" of the event, else the payload's "title"; empty when none is there.
std::optional<QString> calendarEventTitle(const QJsonObject& event, const QJsonObject& payload)
{
    for (const auto& [object, key] : { std::pair { &event, QStringLiteral("title") }, std::pair { &event, QStringLiteral("summary") },
             std::pair { &payload, QStringLiteral("title") } }) {
        const QJsonValue value = object->value(key);
        if (!value.isUndefined() && !value.isNull())
            return textOf(value);
    }
    return std::nullopt;
}

QString calendarOr(const QJsonObject& event, const QString& key, const QJsonObject& payload, const QString& payloadKey)
{
    const QJsonValue value = event.value(key);
    return textOf(value.isUndefined() || value.isNull() ? payload.value(payloadKey) : value);
}

} // namespace

CalendarReviewView CalendarReviewView::fromRow(const QJsonObject& row, const QString& actionType)
{
    const QString type = actionType.toUpper();
    const QJsonObject payload = pendingPayloadOf(row);
    const QJsonObject event = payload.value(QStringLiteral("eventData")).toObject();
    const QString usualReading = QStringLiteral("I drafted this based on your recent calendar pattern — review before sending.");

    CalendarReviewView view;
    view.nextNote = QStringLiteral("Today");
    QString defaultTitle;
    if (type == QLatin1String("CALENDAR_CREATE")) {
        view.headerTitle = QStringLiteral("I drafted a new event");
        view.actionLabel = QStringLiteral("Create this event");
        defaultTitle = QStringLiteral("New event");
        view.fallbackReading = usualReading;
    } else if (type == QLatin1String("CALENDAR_UPDATE")) {
        view.headerTitle = QStringLiteral("I drafted an update");
        view.actionLabel = QStringLiteral("Update this event");
        defaultTitle = QStringLiteral("Update event");
        view.fallbackReading = usualReading;
    } else if (type == QLatin1String("CALENDAR_DELETE")) {
        view.headerTitle = QStringLiteral("I drafted a cancellation");
        view.actionLabel = QStringLiteral("Cancel this event");
        defaultTitle = QStringLiteral("Cancel event");
        view.fallbackReading = QStringLiteral("This event hasn't been earning its slot — I drafted a cancellation.");
        view.nextNote = QStringLiteral("Now");
        view.nextTone = ReviewTone::warning;
    } else {
        view.headerTitle = QStringLiteral("Calendar action");
        view.actionLabel = QStringLiteral("Approve");
        defaultTitle = QStringLiteral("Update event");
        view.fallbackReading = usualReading;
    }
    view.eventTitle = calendarEventTitle(event, payload).value_or(defaultTitle);

    const QString when = calendarOr(event, QStringLiteral("startTime"), payload, QStringLiteral("proposedTime"));
    const QString duration = calendarOr(event, QStringLiteral("duration"), payload, QStringLiteral("durationLabel"));
    const QString where = textAt(event, QStringLiteral("location"));
    const QString attendees = review_text::textList(event.value(QStringLiteral("attendees"))).join(QStringLiteral(", "));
    for (const auto& [label, value] : { std::pair { QStringLiteral("When"), when }, std::pair { QStringLiteral("Duration"), duration },
             std::pair { QStringLiteral("Where"), where }, std::pair { QStringLiteral("Attendees"), attendees } })
        if (!value.isEmpty())
            view.eventLines.append({ label, value });

    view.reasoning = textAt(payload, QStringLiteral("reasoning"));
    view.bullets = review_text::textList(payload.value(QStringLiteral("reasoningBullets")));
    view.draftMessage = textAt(payload, QStringLiteral("draftMessage"));
    return view;
}
