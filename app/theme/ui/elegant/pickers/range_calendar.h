// The small month calendar of the range control's popup: the user taps a first and a last day; the
// calendar reports the finished range once per pick. Weeks start on Sunday; days outside the first and
// last dates are faint and ignore taps. The chevrons and the days are buttons over the painted calendar;
// the days take one Tab stop and the arrow keys move between them.
#pragma once

#include "theme/pressable_area.h"

#include <QDate>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

class RovingFocus;

struct ElegantDateRange {
    QDate start;
    QDate end;

    bool operator==(const ElegantDateRange&) const = default;
};

struct ElegantRangeCalendarParams {
    std::optional<ElegantDateRange> initialRange;
    QDate firstDate;
    QDate lastDate;
    std::function<void(const ElegantDateRange& range)> onPicked;
};

class ElegantRangeCalendar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDayRowHeight = 38;
    static constexpr int kChevron = 28;

    explicit ElegantRangeCalendar(ElegantRangeCalendarParams params, QWidget* parent = nullptr);

    QDate month() const { return month_; }
    std::optional<QDate> pendingStart() const { return pendingStart_; }

    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();
    // What a tap on an enabled day does; disabled days are ignored.
    void tapDay(const QDate& day);
    bool isDayEnabled(const QDate& day) const;

    // How a day is drawn (start and end circles, the band between them).
    struct DayLook {
        bool start = false;
        bool end = false;
        bool inside = false;
        bool bandLeft = false;   // the band covers the left half of the cell
        bool bandRight = false;  // the band covers the right half of the cell
    };
    DayLook lookOf(const QDate& day) const;

    // Blank cells before the first day (its weekday counted from Sunday), all cells, rows.
    int leadingBlanks() const;
    int cellCount() const;
    int rowCount() const { return cellCount() / 7; }
    QRectF backRect() const;
    QRectF forwardRect() const;
    QRectF dayRect(const QDate& day) const; // empty when the day is not in the shown month
    QString title() const;
    QString hint() const;
    PressableArea* backButton() const { return backButton_; }
    PressableArea* forwardButton() const { return forwardButton_; }
    // The button of a day of the shown month, else null.
    PressableArea* dayButton(const QDate& day) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    qreal weekdayTop() const;
    qreal weeksTop() const;
    qreal hintTop() const;
    // Places, names and enables the buttons for the month shown.
    void syncButtons();

    ElegantRangeCalendarParams params_;
    QDate month_;
    std::optional<QDate> pendingStart_;
    QPointF hover_ { -1, -1 };
    PressableArea* backButton_ = nullptr;
    PressableArea* forwardButton_ = nullptr;
    QList<PressableArea*> dayButtons_;
    RovingFocus* dayStop_ = nullptr;
};
