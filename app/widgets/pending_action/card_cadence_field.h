// The cadence control of a card field: the week days as chips (Monday first), the time of day and, when
// the field has a zone, the zone's city ("Lisbon time."). No day chosen means every day, and says so.
// Every change reports the whole cadence as its JSON text (`card_edits::encodeCadence`), days sorted and
// all seven written as none. The control keeps the days, hour and minute it was given and changes them
// as the operator does.
#pragma once

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class ThemedLabel;
class TimeOfDayField;
template <typename T>
class ElegantChoiceChips;

class CardCadenceField : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QSet<int> days;   // 0 (Sunday) to 6
        QString time;     // "hh:mm"
        std::optional<QString> zone;
        bool enabled = true;
        std::function<void(const QString& value)> onChanged;
    };
    explicit CardCadenceField(Inputs inputs, QWidget* parent = nullptr);

    const QSet<int>& days() const { return days_; }
    int hour() const { return hour_; }
    int minute() const { return minute_; }
    ElegantChoiceChips<int>* dayChips() const { return dayChips_; }
    TimeOfDayField* timeField() const { return timeField_; }
    // "No day picked: every day." while no day is chosen; empty otherwise.
    QString everyDayText() const;
    // "Lisbon time." for "Europe/Lisbon"; empty without a zone.
    static QString zoneLine(const std::optional<QString>& zone);

    void setDays(const QSet<int>& days);
    void setHour(int hour);
    void setMinute(int minute);

private:
    void refresh();
    void report();

    Inputs inputs_;
    QSet<int> days_;
    int hour_ = 0;
    int minute_ = 0;
    ElegantChoiceChips<int>* dayChips_ = nullptr;
    QWidget* everyDayGap_ = nullptr;
    ThemedLabel* everyDay_ = nullptr;
    TimeOfDayField* timeField_ = nullptr;
};
