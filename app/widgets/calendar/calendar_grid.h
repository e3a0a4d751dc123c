// The month calendar with three views: the days of one month (with up to three event dots per day), the
// twelve months of one year, and a page of twelve years. It marks the selected day and today, fades days
// outside the allowed range and reports picked days and changes of the shown month to its owner.
//
// `ElegantCalendarWidget(CalendarGridInputs, clock)`. The events cache covers the shown month and the months
// on either side; it is rebuilt on every change of the shown month (arrows, month or year pick, "Today")
// and whenever `setEvents` gives new events. `setSelectedDate` takes over a different selected day and its
// month. Weeks start on Sunday; texts are fixed English.
//
// Tests: `tests/calendar_grid/`; shots `calendar_grid_*_{light,dark}.png` (markdown gallery).
#pragma once

#include "models/tracked_event.h"
#include "theme/pressable_widget.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class QLabel;
class QVBoxLayout;

struct CalendarGridInputs {
    QDateTime selectedDate;
    QList<TrackedEvent> events;
    std::function<void(const QDateTime&)> onDateSelected;
    std::function<void(const QDate&)> onMonthChanged;
    std::optional<QDate> firstDate;
    std::optional<QDate> lastDate;
};

namespace CalendarGrid {
// "2025-03-07".
QString dateKey(const QDate& day);
// Empty cells before the first of the month (Sunday 0 .. Saturday 6).
int leadingBlanks(const QDate& month);
// Rows of seven cells the month needs.
int rowCount(const QDate& month);
QString monthName(int month);
QString shortMonthName(int month);
// First year of the twelve-year page holding `year`.
int yearPageStart(int year);
}

// Lays its children out in equal columns, `spacing` apart, each `aspect` times as wide as tall, `margin`
// around; as tall as its rows.
class CalendarCellGrid : public QWidget {
    Q_OBJECT
public:
    CalendarCellGrid(int columns, int spacing, int margin, qreal aspect, QWidget* parent = nullptr);
    void addCell(QWidget* cell);
    const QList<QWidget*>& cells() const { return cells_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int rows() const;
    int columns_;
    int spacing_;
    int margin_;
    qreal aspect_;
    QList<QWidget*> cells_;
};

class CalendarDayCell : public PressableWidget {
    Q_OBJECT
public:
    CalendarDayCell(QDate day, bool selected, bool today, bool outOfRange, QList<QColor> dots, int moreCount,
                    QWidget* parent = nullptr);
    QDate day() const { return day_; }
    bool isSelectedDay() const { return selected_; }
    bool isToday() const { return today_; }
    bool isOutOfRange() const { return outOfRange_; }
    const QList<QColor>& dots() const { return dots_; }
    // "+2" when more than three events fall on the day, else empty.
    QString moreText() const { return more_ > 0 ? QStringLiteral("+%1").arg(more_) : QString(); }

protected:
    bool acceptsPress() const override { return !outOfRange_; }
    void trigger() override { emit picked(day_); }
    void paintEvent(QPaintEvent* event) override;

signals:
    void picked(const QDate& day);

private:
    QDate day_;
    bool selected_;
    bool today_;
    bool outOfRange_;
    QList<QColor> dots_;
    int more_;
};

class CalendarPickCell : public PressableWidget {
    Q_OBJECT
public:
    CalendarPickCell(QString label, bool selected, bool disabled, std::function<void()> action, QWidget* parent = nullptr);
    const QString& label() const { return label_; }
    bool isSelectedCell() const { return selected_; }
    bool isDisabledCell() const { return disabled_; }

protected:
    bool acceptsPress() const override { return !disabled_; }
    void trigger() override { action_(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QString label_;
    bool selected_;
    bool disabled_;
    std::function<void()> action_;
};

class ElegantCalendarWidget : public QWidget {
    Q_OBJECT
public:
    enum class View { days, months, years };

    explicit ElegantCalendarWidget(CalendarGridInputs inputs, Clock* clock = nullptr, QWidget* parent = nullptr);

    // The owner's new selected day: taken over with its month when it differs (no event).
    void setSelectedDate(const QDateTime& selected);
    // New events to mark: the cache is rebuilt at once.
    void setEvents(QList<TrackedEvent> events);

    View view() const { return view_; }
    QDateTime selectedDate() const { return selected_; }
    QDate currentMonth() const { return currentMonth_; }
    int yearPageStart() const { return yearPageStart_; }
    QString headerPrimary() const;
    QString headerSecondary() const;
    QList<TrackedEvent> eventsForDate(const QDate& day) const;
    bool isOutOfRange(const QDate& day) const;
    bool isMonthOutOfRange(int year, int month) const;
    bool isYearOutOfRange(int year) const;

    // What the header's controls and the grids do.
    void previous();
    void next();
    void cycleView();
    void goToToday();
    void pickDay(const QDate& day);
    void pickMonth(int month);
    void pickYear(int year);

    // The shown controls (rebuilt on every change).
    QList<CalendarDayCell*> dayCells() const;
    QList<CalendarPickCell*> pickCells() const;
    PressableWidget* previousButton() const { return previous_; }
    PressableWidget* nextButton() const { return next_; }
    PressableWidget* todayButton() const { return today_; }
    PressableWidget* titleButton() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildEventsCache();
    void rebuild();
    QDate today() const;

    CalendarGridInputs inputs_;
    Clock* clock_;
    QDateTime selected_;
    QDate currentMonth_;
    View view_ = View::days;
    int yearPageStart_ = 0;
    QHash<QString, QList<TrackedEvent>> cache_;

    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
    PressableWidget* previous_ = nullptr;
    PressableWidget* next_ = nullptr;
    PressableWidget* today_ = nullptr;
    PressableWidget* title_ = nullptr;
    QLabel* primary_ = nullptr;
    QLabel* secondary_ = nullptr;
    CalendarCellGrid* grid_ = nullptr;
};
