// What the calendar event card places under a meeting: the attendees as chips (initials avatar, name or
// e-mail with the company, a pill outline; a chip with a route is a button pushing it) and, for a meeting
// that is over (`CalendarRowWords::meetingIsOver`), the prompt "What came of it? ..." whose "Log the outcome"
// pushes a new conversation asking the assistant to interview the user and record the outcome.
//
// Tests: tests/calendar_actions/calendar_row_actions_test.cpp; shots: tests/screens/calendar_actions_gallery.cpp.
#pragma once

#include "models/calendar_row_parts.h"
#include "models/tracked_event.h"
#include "theme/pressable_widget.h"

#include <QWidget>

class CalendarPersonChip : public PressableWidget {
    Q_OBJECT
public:
    explicit CalendarPersonChip(CalendarPerson person, QWidget* parent = nullptr);
    const CalendarPerson& person() const { return person_; }
    QSize sizeHint() const override;

protected:
    bool acceptsPress() const override { return person_.route.has_value(); }
    void trigger() override;
    void paintEvent(QPaintEvent* event) override;

private:
    CalendarPerson person_;
};

class CalendarPeopleChips : public QWidget {
    Q_OBJECT
public:
    explicit CalendarPeopleChips(QList<CalendarPerson> people, QWidget* parent = nullptr);
    QList<CalendarPersonChip*> chips() const { return chips_; }

private:
    QList<CalendarPersonChip*> chips_;
};

class CalendarOutcomePrompt : public QWidget {
    Q_OBJECT
public:
    static constexpr char16_t kPromptText[] = u"What came of it? Tell me in a line and I'll record it.";
    static constexpr char16_t kActionLabel[] = u"Log the outcome";

    explicit CalendarOutcomePrompt(TrackedEvent event, QWidget* parent = nullptr);
    QWidget* action() const { return action_; }
    // What "Log the outcome" pushes.
    QString link() const { return CalendarRowWords::outcomeLink(event_); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrackedEvent event_;
    QWidget* action_ = nullptr;
};
