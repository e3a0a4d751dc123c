// Asks for one moment, a date and a time or a day alone, described by a `QuestionCardDateTimeV1`. The
// moment is shown and picked in the zone of its settings (`ZonedMoment`): a headline with the long day and time, a
// zone line ("Shown in EST (America/New York).", or the UTC fallback line for a zone the database lacks)
// followed by the device's clock when its offset differs, a "Date" field that opens the date picker
// ("Pick a date", bounded by the wall-clock days of `min` and `max`), the kit's time-of-day field unless
// date-only, a bounds note ("Pick a time after Tue, 4 Mar 2025 at 3:05 PM.") and the hint.
//
// `onChanged` hears the moment as ISO-8601 text with the zone's offset, or nothing while the value is
// unreadable or outside the bounds (a bound itself is inside): once after the first frame the view is
// shown in, after every pick of a day, hour or minute, and after `setSettings` with another value or zone
// (which reloads; the same value and zone keep what the user picked and only show the new mode, suggested
// parts and hint). A value without an offset is wall-clock time in the zone.
//
// Seams for tests: `applyPickedDate`, `setHour`, `setMinute` do what the pickers' answers do;
// `pickerBounds` is what the date picker is opened with (the initial day is kept within the bounds).
#pragma once

#include "models/ask/question_card_date_time_v1.h"
#include "utils/zoned_moment.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <functional>
#include <optional>

class AskDateField;
class ElegantGlyphBox;
class ElegantToneChip;
class QLabel;
class TimeOfDayField;
class DateTimeQuestionNote;

class DateTimeQuestion : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<QString> iso)>;

    static constexpr auto kUnreadableText =
        "I couldn't read the time I meant to suggest. Please tell me the date and time in the chat.";
    static constexpr auto kUnknownZoneText = "Shown in UTC. I didn't recognise the time zone I was given.";

    // `label` is not shown; `always` is set by every caller and changes nothing shown.
    DateTimeQuestion(QString label, QuestionCardDateTimeV1 settings, bool readOnly, bool always, OnChanged onChanged,
                     QWidget* parent = nullptr);

    const QuestionCardDateTimeV1& settings() const { return settings_; }
    void setSettings(QuestionCardDateTimeV1 settings);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    const std::optional<ZonedMoment>& value() const { return value_; }
    // The note under the fields, or nothing when the value is inside the bounds (or unreadable).
    std::optional<QString> boundsNote() const;
    // What is reported now.
    std::optional<QString> reported() const;

    // "That's 4:30 AM on Wed, 5 Mar on this device's clock."
    static QString deviceClockLine(const ZonedMoment& moment, bool dateOnly);
    static std::optional<QString> boundsNoteFor(const std::optional<ZonedMoment>& value,
                                                const std::optional<ZonedMoment>& earliest,
                                                const std::optional<ZonedMoment>& latest, bool dateOnly);

    struct PickerBounds {
        QDate initial;
        std::optional<QDate> first;
        std::optional<QDate> last;
    };
    // The date picker's initial, first and last day for the current value; nothing without a value.
    std::optional<PickerBounds> pickerBounds() const;

    // What choosing a day in the picker, or an hour or minute in the time field, does.
    void applyPickedDate(const QDate& date);
    void setHour(int hour);
    void setMinute(int minute);
    QCoro::Task<void> pickDate();

    // Parts, for tests and galleries.
    QLabel* headline() const { return headline_; }
    QLabel* zoneLine() const { return zoneLine_; }
    QLabel* unreadableLabel() const { return unreadable_; }
    AskDateField* dateField() const { return dateField_; }
    TimeOfDayField* timeField() const { return timeField_; }
    QWidget* timeRow() const { return timeRow_; }
    QLabel* noteLabel() const;
    QLabel* hintLabel() const { return hint_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void refresh();
    void report();
    void reportAfterFrame();

    QString label_;
    QuestionCardDateTimeV1 settings_;
    bool readOnly_;
    OnChanged onChanged_;
    std::optional<ZonedMoment> value_;
    std::optional<ZonedMoment> earliest_;
    std::optional<ZonedMoment> latest_;
    bool shownOnce_ = false;

    QLabel* unreadable_;
    QWidget* body_;
    ElegantGlyphBox* dateTimeGlyph_;
    ElegantGlyphBox* dateGlyph_;
    QLabel* headline_;
    QLabel* zoneLine_;
    ElegantToneChip* dateSuggested_;
    AskDateField* dateField_;
    QWidget* timeRow_;
    ElegantToneChip* timeSuggested_;
    TimeOfDayField* timeField_;
    DateTimeQuestionNote* note_;
    QLabel* hint_;
};
