// The period chooser of report pages: the page's preset periods as a segmented control and, beside them,
// a calendar button that opens a small month calendar in a popup for a custom range. While a custom
// range is in force no preset is highlighted, the calendar button is active with its dot and, on
// expanded layouts, the range is written out between them. The control keeps no selection: the page
// passes the preset or range in force and hears the user's choices through the two callbacks.
//
// Range control: `ElegantRangeControl(ElegantRangeControlParams{options, value, onChanged, customRange,
// onCustomRange, firstDate, lastDate})`; presets are `ElegantSegmentedOption`s (QVariant values). A custom range
// clears the preset highlight, marks the calendar button (dot) and, from 840 wide, writes the range out
// (`formatElegantRange(range, currentYear)`). The calendar button opens `ElegantRangeCalendar` (`range_calendar.h`,
// `ElegantDateRange{start, end}`) in a 308-wide popup; a pick closes the popup, then calls `onCustomRange`. Default
// bounds: today and 1,095 days before it.
#pragma once

#include "theme/ui/elegant/fields/elegant_segmented_control.h"
#include "theme/ui/elegant/dialogs/popup_menu.h"
#include "theme/ui/elegant/pickers/range_calendar.h"

#include <QDate>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class ElegantIconButton;
class QHBoxLayout;

struct ElegantRangeControlParams {
    QList<ElegantSegmentedOption> options;
    QVariant value;
    std::function<void(const QVariant& value)> onChanged;
    std::optional<ElegantDateRange> customRange;                  // overrides `value` while present
    std::function<void(const ElegantDateRange& range)> onCustomRange;
    std::optional<QDate> firstDate;                               // absent: 1,095 days before today
    std::optional<QDate> lastDate;                                // absent: today
};

// "3 Feb – 9 Mar" when both ends fall in `currentYear`, else "28 Dec 2024 – 3 Jan 2025".
QString formatElegantRange(const ElegantDateRange& range, int currentYear);

class ElegantRangeControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultSpanDays = 1095;
    static constexpr qreal kPopupWidth = 308;
    static constexpr qreal kPopupEstimatedHeight = 380;

    explicit ElegantRangeControl(ElegantRangeControlParams params = {}, QWidget* parent = nullptr);
    ~ElegantRangeControl() override;

    const ElegantRangeControlParams& params() const { return params_; }
    void setParams(ElegantRangeControlParams params);

    ElegantSegmentedControl* presets() const { return presets_; }
    ElegantIconButton* calendarButton() const { return button_; }
    // The written-out range; hidden unless a custom range is in force on an expanded layout.
    QWidget* rangeText() const { return rangeText_; }
    QString rangeTextValue() const;

    // Opens the calendar popup under the calendar button.
    void openCalendar();
    const ElegantPopupHandle& popup() const { return popup_; }
    ElegantRangeCalendar* openCalendarView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    ElegantRangeControlParams params_;
    QHBoxLayout* row_;
    ElegantSegmentedControl* presets_;
    QWidget* rangeGap_;
    QWidget* rangeText_;
    ElegantIconButton* button_;
    ElegantPopupHandle popup_;
    QPointer<QWidget> watchedWindow_;
};
