// The status strip visual of a home card: watched resources of a connected cloud account (apps, servers,
// databases...), each with one state per day and its state now. When any row names a project the chart
// shows one collapsible view per project (its kind groups inside), else one per kind of resource; each
// view has a header with counts, status and uptime, one combined strip that keeps each day's worst
// state, and, when open, its members. A view opens by itself once, when it is built, if anything in it is
// down or slow; later data never reopens or closes it. A kind group of more than 6 rows shows 5 until
// "Show all". Between views a hairline; under them "N days ago" ... end label, and "and N more".
//
// Day cells and the end label count calendar days: cell i is the start date plus i days, and the end
// date is "Yesterday" when it is the day before today, whatever clock change lies between.
//
// The grouping, ordering, combined days, status words and labels are plain functions of `StatusStrip`
// (tests read them without pixels). `StatusStripChart::setToday` fixes the day the end label is read
// against (tests pass a date; the default is the local date of the system clock).
//
// Tests: `tests/home_charts/status_strip_chart_test.cpp`; shots in the home charts gallery.
#pragma once

#include "models/home/widget_visual.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AnimatedValue;
class QVBoxLayout;

namespace StatusStrip {

inline constexpr int kIndent = 32;
inline constexpr int kPageLimit = 6;    // more rows than this: paging
inline constexpr int kPageShown = 5;
inline constexpr int kCombinedHeight = 18;
inline constexpr int kRowStripHeight = 14;
inline constexpr int kCellGap = 2;
inline constexpr int kCollapseMs = 200;
inline constexpr int kChevronMs = 180;
inline constexpr int kCellTooltipMs = 300;

// How bad a state is, worst first: "down" 0, "slow" 1, "unknown" 2, "up" 3, any other word 4.
int severity(const QString& state);

// A group of rows of one kind key, or of a whole project (kind "").
struct Group {
    QString kind;
    QList<HomeWidgetStatusStripRow> rows;

    QString title() const;
    // Any row down or slow now.
    bool hasTrouble() const;
    // The state of the first row of the lowest severity ("unknown" for an empty group).
    QString worst() const;
    // Day by day over the first row's days, the worst state of the rows (down, slow, up, anything else;
    // the earlier row wins a tie); a row without that day counts as "none".
    QList<HomeWidgetStatusDay> combinedDays() const;
};

struct Project {
    QString name;
    QList<Group> groups;     // kind groups, in kind order
    bool unassigned = false; // the bucket of rows without a project
    Group all;               // every row of the project, group by group, kind ""
};

// Rows grouped by kind key (keys outside the kind list under "resource"), worst group first, then by
// `CloudKind::rank`.
QList<Group> kindGroups(const QList<HomeWidgetStatusStripRow>& rows);
// One project per project id in first-seen order (its name from its last row: the label, "A project"
// without one, "Not in a project" for the bucket), worst first, named projects before the bucket, then by
// name in code-unit order.
QList<Project> projects(const QList<HomeWidgetStatusStripRow>& rows);
bool anyProject(const QList<HomeWidgetStatusStripRow>& rows);

// The header's status words and their colour role.
enum class StatusRole { down, slow, quiet, healthy, stopped };
struct GroupStatus {
    QString text;
    StatusRole role = StatusRole::quiet;
};
GroupStatus groupStatus(const Group& group);
// The mean uptime weighted by history days, over rows that know their uptime and have history; none
// when no row counts.
std::optional<double> groupUptime(const Group& group);
// "100%" from 100 up; else two decimals without trailing zeros: 99.5%, 98%, 99.99%, 0%.
QString pct(double value);

// "N days of history" when 0 < history days < the row's days; empty otherwise.
QString historyText(const HomeWidgetStatusStripRow& row);
// The right-hand texts of a row: the state label, then "   " and the uptime or "   No data yet".
QString uptimeSuffix(const HomeWidgetStatusStripRow& row);

// The date a text names (its own year, month and day), read leniently as ISO-8601; none when it does
// not parse.
std::optional<QDate> parseDate(const QString& text);
// "3 Jun": the day without padding and the English month.
QString shortDate(const QDate& date);
// "Today", "Yesterday" (by calendar days), else the short date; empty without a date.
QString endLabel(const std::optional<QDate>& date, const QDate& today);
QString endLabel(const QString& endDate, const QDate& today);
// The local calendar day of an instant.
QDate localDay(const QDateTime& instant);
// The date of day cell `index`: the start plus that many calendar days; none without a start.
std::optional<QDate> cellDate(const std::optional<QDate>& start, int index);

// A day cell's colour role and its tooltip.
enum class DayFill { down, slow, up, none };
DayFill dayFill(const QString& state);
// "1 minute", "45 minutes", "1 hour", "1 hour 1 min", "2 hours 30 min".
QString minutesText(int minutes);
// "3 Jun · Down for 2 hours 5 min", then a line break and the note when there is one.
QString dayMessage(const HomeWidgetStatusDay& day, const std::optional<QDate>& date);

// The number of days of the strip (the first row's), 0 without rows.
int dayCount(const QList<HomeWidgetStatusStripRow>& rows);

} // namespace StatusStrip

// A height-animated box: the child when open, nothing when closed (200 ms, ease-out cubic, from the top).
class StatusStripCollapse : public QWidget {
    Q_OBJECT
public:
    StatusStripCollapse(bool open, QWidget* child, QWidget* parent = nullptr);
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    QWidget* child() const { return child_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    bool open_;
    QWidget* child_;
    AnimatedValue* progress_;
};

// The view of one kind group: header, combined strip and, when open, its rows (paged past 6).
class StatusStripGroupView : public QWidget {
    Q_OBJECT
public:
    StatusStripGroupView(StatusStrip::Group group, std::optional<QDate> startDate, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    bool showAll() const { return showAll_; }
    const StatusStrip::Group& group() const { return group_; }
    bool pages() const;
    // The rows listed now.
    int shownRowCount() const;
    // "Show all 7" / "Show fewer", empty without paging.
    QString pagerText() const;
    void toggle();
    void flipShowAll();
    // New data for the same view: the open flag and show all stay as they are.
    void setGroup(StatusStrip::Group group);

private:
    void rebuild();

    StatusStrip::Group group_;
    std::optional<QDate> startDate_;
    bool open_;
    bool showAll_ = false;
    QVBoxLayout* layout_;
};

// The view of one project: header, combined strip of all its rows and, when open, its kind groups.
class StatusStripProjectView : public QWidget {
    Q_OBJECT
public:
    StatusStripProjectView(StatusStrip::Project project, std::optional<QDate> startDate, QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    void toggle();
    QList<StatusStripGroupView*> groupViews() const;

private:
    void rebuild();

    StatusStrip::Project project_;
    std::optional<QDate> startDate_;
    bool open_;
    QVBoxLayout* layout_;
};

class StatusStripChart : public QWidget {
    Q_OBJECT
public:
    explicit StatusStripChart(HomeWidgetStatusStrip strip, QWidget* parent = nullptr);

    void setToday(const QDate& today);
    const HomeWidgetStatusStrip& strip() const { return strip_; }
    QList<StatusStripProjectView*> projectViews() const;
    QList<StatusStripGroupView*> groupViews() const;
    // The footer's texts ("30 days ago", the end label, "and 4 more"); empty when not shown.
    QString daysAgoText() const;
    QString endText() const;
    QString moreText() const;

private:
    void rebuild();

    HomeWidgetStatusStrip strip_;
    QDate today_;
    QVBoxLayout* layout_;
};
