// What the calendar review screen of the pending-action detail page shows for an event Orlo drafted to
// create, change or cancel (CALENDAR_CREATE, CALENDAR_UPDATE, CALENDAR_DELETE), read from the raw row.
// The wording follows the action type; any other type gets the plain fallbacks. Times and durations
// are shown as the payload gives them.
//
// Tests: tests/review_screens/calendar_review_view_test.cpp.
#pragma once

#include "view_models/pending_action/budget_review_view.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct CalendarReviewView {
    QString headerTitle;  // "I drafted a new event", ...
    QString actionLabel;  // "Create this event", ...
    QString eventTitle;
    QList<QPair<QString, QString>> eventLines; // "When", "Duration", "Where", "Attendees": only those with a value
    QString reasoning;
    QStringList bullets;
    QString fallbackReading; // shown when there is neither reasoning nor bullets
    QString nextNote;        // "Today" or "Now"
    ReviewTone nextTone = ReviewTone::neutral;
    QString draftMessage;

    bool hasReading() const { return !reasoning.isEmpty() || !bullets.isEmpty(); }

    static CalendarReviewView fromRow(const QJsonObject& row, const QString& actionType);
};
