// A clock time picked as hour (1 to 12), minute (every 5 minutes, plus the current one) and AM or PM.
// The hour is reported 0 to 23; the page keeps the time.
//
// `TimeOfDayField` builds its hour and minute choosers as compact `ElegantSelect<int>`s (menu width 120):
// `hourSelect()`, `minuteSelect()`; the menus are the kit's popup menus.
#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class ElegantSelectBase;
template <typename T>
class ElegantSelect;
class ElegantSegmentedControl;
class QGraphicsOpacityEffect;

struct TimeOfDayFieldParams {
    int hour = 0;       // 0..23
    int minute = 0;     // 0..59
    bool enabled = true;
    std::function<void(int hour)> onHourChanged;
    std::function<void(int minute)> onMinuteChanged;
};

class TimeOfDayField : public QWidget {
    Q_OBJECT
public:
    explicit TimeOfDayField(TimeOfDayFieldParams params = {}, QWidget* parent = nullptr);

    const TimeOfDayFieldParams& params() const { return params_; }
    void setParams(TimeOfDayFieldParams params);

    // The decisions behind the three choosers.
    static int shownHour(int hour);                         // 0 -> 12, 13 -> 1
    static QList<int> minuteOptions(int minute);            // 0, 5 ... 55 with `minute` in order
    static QString minuteLabel(int minute);                 // "05"
    static int hourForPick(int pickedHour12, int currentHour);
    static int hourForMeridiem(bool pm, int currentHour);

    // What a choice in the hour or minute list, or a tap on AM or PM, does.
    void chooseHour(int hour12);
    void chooseMinute(int minute);
    void chooseMeridiem(bool pm);

    ElegantSelect<int>* hourSelect() const { return hourSelect_; }
    ElegantSelect<int>* minuteSelect() const { return minuteSelect_; }
    ElegantSegmentedControl* meridiem() const { return meridiem_; }

private:
    void refresh();

    TimeOfDayFieldParams params_;
    ElegantSelect<int>* hourSelect_;
    ElegantSelect<int>* minuteSelect_;
    ElegantSegmentedControl* meridiem_;
    QGraphicsOpacityEffect* meridiemDim_;
};
