// The date picker: a small modal dialog with a month calendar and, optionally, an hour, minute and AM/PM
// choice with a time-zone line. It answers the chosen date (at midnight) or date and time, or nothing.
//
//     ElegantDatePickerOptions options;
//     options.withTime = true;
//     const auto when = co_await showElegantDatePicker(this, OperatorZone::instance().wallOf(due), "Pick a due date", options);
//     if (when) save(OperatorZone::instance().instantOfWall(*when));
//
// The answer keeps the time zone kind of the initial value (wall values carried with Qt::UTC stay so); only its
// date() and time() carry the choice. The zone shown on the zone line never shifts the answer.
//
// Date picker: `co_await showElegantDatePicker(context, initial, title, ElegantDatePickerOptions{firstDate,
// lastDate, onClear, withTime, zoneLabel})` → `std::optional<QDateTime>`: the chosen day at midnight, or with the
// hour and minute (5-minute steps) picked through `ElegantDropdownPill`s. The answer keeps `initial`'s time zone kind
// (pass `OperatorZone::wallOf(...)` in, `instantOfWall(answer)` out). The zone line shows the caller's fixed
// `zoneLabel`, else a pill over `elegantZoneOptions(elegantLocalZoneLabel())` that changes only the text shown.
// Tests: `setElegantLocalZoneLabelSource(fn)`.
#pragma once

#include "theme/pressable_widget.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QWidget>

#include <functional>
#include <optional>

class PickerMonthCalendar;

struct ElegantDatePickerOptions {
    std::optional<QDate> firstDate;
    std::optional<QDate> lastDate;
    std::function<void()> onClear;         // adds "Clear due date"
    bool withTime = false;
    std::optional<QString> zoneLabel;      // a fixed zone, shown as plain text
};

// "India Standard Time (UTC+05:30)": the system's name of `zone` at `at` and its offset then.
QString elegantLocalZoneLabel(const QTimeZone& zone, const QDateTime& at);
// The label of the device's zone now (on the pickers' clock). Tests may replace where it comes from.
QString elegantLocalZoneLabel();
void setElegantLocalZoneLabelSource(std::function<QString()> source); // empty: the device
// The zone line's choices: `localLabel` first, then the fixed entries, duplicates removed.
QStringList elegantZoneOptions(const QString& localLabel);

// The pill of a value that opens a list picker: the value, a chevron, a hairline box. A button named
// by its value.
class ElegantDropdownPill : public PressableWidget {
    Q_OBJECT
public:
    ElegantDropdownPill(const QString& text, bool centred, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    // The painted box (the touch area around it is at least 44 high).
    QRectF box() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool acceptsPress() const override { return static_cast<bool>(onPressed_); }
    void trigger() override;
    QRectF focusRingRect() const override { return box(); }

private:
    QString text_;
    bool centred_;
    std::function<void()> onPressed_;
};

// The date picker's content (the dialog frame holds it). It closes its overlay with the answer.
class ElegantDatePickerDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 380;

    ElegantDatePickerDialog(const QDateTime& initial, const QString& title, ElegantDatePickerOptions options,
                            QWidget* parent = nullptr);

    QDate selected() const { return selected_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    bool isPm() const { return hour_ >= 12; }
    int hour12() const { return hour_ % 12 == 0 ? 12 : hour_ % 12; }
    QString zoneText() const { return tzLabel_; }
    PickerMonthCalendar* calendar() const { return calendar_; }

    // What "Done" answers now.
    QDateTime answer() const;

    // The pill actions (each opens its list picker over this dialog).
    QCoro::Task<void> pickHour();
    QCoro::Task<void> pickMinute();
    QCoro::Task<void> pickMeridiem();
    QCoro::Task<void> pickZone();

private:
    void refreshPills();

    QDateTime initial_;
    ElegantDatePickerOptions options_;
    QDate selected_;
    int hour_ = 0;
    int minute_ = 0;
    QString tzLabel_;
    PickerMonthCalendar* calendar_ = nullptr;
    ElegantDropdownPill* hourPill_ = nullptr;
    ElegantDropdownPill* minutePill_ = nullptr;
    ElegantDropdownPill* meridiemPill_ = nullptr;
    ElegantDropdownPill* zonePill_ = nullptr;
};

// Shows the date picker over `context`'s window. Counted as an open modal while it shows (and each pill's
// list picker as one more). Nothing when it was closed without "Done".
QCoro::Task<std::optional<QDateTime>> showElegantDatePicker(QWidget* context, QDateTime initial, QString title,
                                                            ElegantDatePickerOptions options = {});
