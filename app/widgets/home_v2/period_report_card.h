// The frame of a past window's activity report (the briefing view and a card's digest sheet): a card in the
// section's colour that shows a shimmer while the report loads, a tappable retry line when it failed, the
// window's empty words when there is nothing, and the report itself when it is ready.
#pragma once

#include "models/home/period_activity_report.h"
#include "theme/pressable_widget.h"
#include "widgets/dashboard/period_report_view.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QVBoxLayout;

struct PeriodReportCardParams {
    BriefingTimeWindow window = BriefingTimeWindow::yesterday;
    QColor accent;
    std::optional<ReportLoad> load; // none: not asked yet
    std::function<void()> retry;
    QString cardTitle;   // the module card's title (module reports)
    QString subjectName; // the subject's name (subject reports)
};

// Four shimmering bars: a short heading and three lines of text.
class PeriodReportSkeleton : public QWidget {
    Q_OBJECT
public:
    explicit PeriodReportSkeleton(QWidget* parent = nullptr);
};

// "Couldn't load this report. Tap to retry."
class PeriodReportError : public QWidget {
    Q_OBJECT
public:
    explicit PeriodReportError(QWidget* parent = nullptr);
};

// "<Window> report" over the window's words, or "Nothing recorded for <name> in this window.".
class PeriodReportEmpty : public QWidget {
    Q_OBJECT
public:
    PeriodReportEmpty(BriefingTimeWindow window, const QString& name, QWidget* parent = nullptr);

    static QString heading(BriefingTimeWindow window);
    static QString message(BriefingTimeWindow window, const QString& name);
};

class PeriodReportCard : public PressableWidget {
    Q_OBJECT
public:
    explicit PeriodReportCard(PeriodReportCardParams params, QWidget* parent = nullptr);

    void setLoad(std::optional<ReportLoad> load);
    const PeriodReportCardParams& params() const { return params_; }

protected:
    bool acceptsPress() const override;
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    PeriodReportCardParams params_;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
};
