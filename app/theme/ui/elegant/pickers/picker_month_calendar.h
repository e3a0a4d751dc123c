// The month calendar of the date picker: a bordered panel with a header (previous and next arrows, the
// month and year as a button that cycles the day, month and year views, and a "Today" button), the
// weekday initials (weeks start on Sunday) and a seven-column grid of days. Days outside the optional
// first and last dates are faint and ignore taps; "Today" selects today without any range check.
// The arrows, the title, "Today", each day and each month or year cell are buttons over the painted
// panel; the days (and the month or year cells) take one Tab stop and the arrow keys move between them.
//
// The pickers read "today" through elegantPickerToday(): the device's local date on the pickers' clock
// (setElegantPickerClock in tests).
#pragma once

#include "theme/orlo_tokens.h"
#include "theme/pressable_area.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class Clock;
class RovingFocus;

// The clock the pickers take today's date and the current offset from; nullptr: the system clock.
void setElegantPickerClock(Clock* clock);
Clock& elegantPickerClock();
// The device's local date now.
QDate elegantPickerToday();

struct PickerMonthCalendarParams {
    QDate selected;
    std::optional<QDate> firstDate;
    std::optional<QDate> lastDate;
    std::function<void(const QDate& day)> onDateTapped;       // a day tapped, or "Today"
    std::function<void(const QDate& firstOfMonth)> onMonthShown; // the arrows (day and month views), "Today"
};

class PickerMonthCalendar : public QWidget {
    Q_OBJECT
public:
    enum class View { days, months, years };

    static constexpr int kHeaderHeight = 36;
    static constexpr int kWeekdayHeight = 24;
    static constexpr int kDayRowHeight = 36;
    static constexpr int kPadding = OrloSpacing::kSm;

    explicit PickerMonthCalendar(PickerMonthCalendarParams params, QWidget* parent = nullptr);

    // A different selected date selects it and shows its month.
    void setParams(PickerMonthCalendarParams params);
    const PickerMonthCalendarParams& params() const { return params_; }

    QDate selected() const { return selected_; }
    QDate shownMonth() const { return month_; }
    View view() const { return view_; }
    bool isDayEnabled(const QDate& day) const;

    // Geometry, for painting, taps and tests.
    QRectF previousRect() const;
    QRectF nextRect() const;
    QRectF titleRect() const;
    QRectF todayRect() const;
    // The cell of `day` in the shown month (day view), else empty.
    QRectF dayRect(const QDate& day) const;
    // Cells of the month and year views (12 each), in order.
    QRectF choiceRect(int index) const;
    int weekRows() const;
    // The buttons over the panel (days: one for each day of the shown month, the rest hidden).
    PressableArea* previousButton() const { return previousButton_; }
    PressableArea* nextButton() const { return nextButton_; }
    PressableArea* titleButton() const { return titleButton_; }
    PressableArea* todayButton() const { return todayButton_; }
    PressableArea* dayButton(const QDate& day) const;

    void previous();
    void next();
    void cycleView();
    void goToday();
    void tapDay(const QDate& day);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF gridArea() const;
    int leadingBlanks() const;
    int firstYearShown() const { return yearPage_; }
    void showMonth(const QDate& firstOfMonth, bool report);
    void chooseCell(int index);
    QString titleText() const;
    // Places, names and shows the buttons for the view and month shown.
    void syncButtons();

    PickerMonthCalendarParams params_;
    QDate selected_;
    QDate month_;
    View view_ = View::days;
    int yearPage_ = 0; // first year of the year view's page of twelve
    QPointF hover_ { -1, -1 };
    PressableArea* previousButton_ = nullptr;
    PressableArea* nextButton_ = nullptr;
    PressableArea* titleButton_ = nullptr;
    PressableArea* todayButton_ = nullptr;
    QList<PressableArea*> dayButtons_;
    QList<PressableArea*> choiceButtons_;
    RovingFocus* dayStop_ = nullptr;
    RovingFocus* choiceStop_ = nullptr;
};
