// The detail-page screens of the calendar actions (CALENDAR_CREATE, CALENDAR_UPDATE, CALENDAR_DELETE),
// the budget shift (BUDGET_SHIFT) and the ad-spend change (AD_SPEND_CHANGE). They make no requests of
// their own: approving and declining go through the page (PendingActionDetailHost). The calendar
// decisions belong to the workspace's owner: anyone else sees that the draft waits for them.
//
// What they show is read by view_models/pending_action/{calendar,budget}_review_view.h.
// Tests: tests/review_screens/calendar_budget_screens_test.cpp; pictures: tests/screens/review_screens_gallery.cpp.
#pragma once

#include <QJsonObject>
#include <QString>

class PendingActionDetailHost;
class QWidget;

namespace calendar_budget_screens {

QWidget* calendarAction(PendingActionDetailHost& host, const QJsonObject& row, const QString& actionType);
QWidget* budgetShift(PendingActionDetailHost& host, const QJsonObject& row);
QWidget* adSpendChange(PendingActionDetailHost& host, const QJsonObject& row);

// Whether the viewer may decide calendar actions: the home context above `page` says they own the workspace.
bool isLeaderForCalendar(const QWidget* page);

// Registers the five screens with the page's screen table.
void install();

} // namespace calendar_budget_screens
