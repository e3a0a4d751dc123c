// The modal sheet with one card's period report for one window, in the briefing's period report card: a
// skeleton while it loads, a retry line when it failed (a tap loads again), the empty state or the report.
// The sheet is titled by the window ("Yesterday", ...). An answer arriving after the sheet closed is dropped.
#pragma once

#include "models/briefing_time_window.h"

#include <QColor>
#include <QCoroTask>

class QWidget;
struct HomeWidget;

// Completes when the sheet closes.
QCoro::Task<> showWidgetDigestSheet(QColor accent, QWidget* context, HomeWidget widget, BriefingTimeWindow window);
