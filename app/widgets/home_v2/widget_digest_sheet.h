// The modal sheet with one card's period report for one window, in the briefing's period report card: a
// skeleton while it loads, a retry line when it failed (a tap loads again), the empty state or the report.
// The sheet is titled by the window ("Yesterday", ...). An answer arriving after the sheet closed is dropped.
#pragma once

#include "models/briefing_time_window.h"
#include "models/home/period_activity_report.h"
#include "models/home_widget.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class PeriodReportCard;

// The sheet's body: loads the report when made and on every retry.
class WidgetDigestSheetBody : public QWidget {
    Q_OBJECT
public:
    WidgetDigestSheetBody(HomeWidget widget, BriefingTimeWindow window, QColor accent, QWidget* parent = nullptr);

    const ReportLoad& load() const { return load_; }
    PeriodReportCard* card() const { return card_; }
    // Loads again (the retry of the error line).
    void reload();

private:
    static QCoro::Task<> fetch(QPointer<WidgetDigestSheetBody> self, HomeWidget widget, BriefingTimeWindow window,
                               quint64 generation);
    void setLoad(ReportLoad load);

    HomeWidget widget_;
    BriefingTimeWindow window_;
    ReportLoad load_;
    quint64 generation_ = 0;
    PeriodReportCard* card_ = nullptr;
};

// Completes when the sheet closes.
QCoro::Task<> showWidgetDigestSheet(QColor accent, QWidget* context, HomeWidget widget, BriefingTimeWindow window);
