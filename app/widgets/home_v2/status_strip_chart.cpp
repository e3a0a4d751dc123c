#include "widgets/home_v2/status_strip_chart.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/pressable_widget.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "widgets/home_v2/cloud_kind.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QMouseEvent>
#include "theme/ui/elegant/figures/figure_tooltip.h"
#include "toolkit/clock.h"
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace StatusStrip {

namespace {

// Worst first, for combining days: down, slow, up, anything else.
int statusStripDayRank(const QString& state)
{
    if (state == QLatin1String("down"))
        return 0;
    if (state == QLatin1String("slow"))
        return 1;
    if (state == QLatin1String("up"))
        return 2;
    return 3;
}

QString statusStripKindKey(const QString& kind)
{
    return CloudKind::isKnown(kind) ? CloudKind::key(kind) : QStringLiteral("resource");
}

} // namespace

int severity(const QString& state)
{
    if (state == QLatin1String("down"))
        return 0;
    if (state == QLatin1String("slow"))
        return 1;
    if (state == QLatin1String("unknown"))
        return 2;
    if (state == QLatin1String("up"))
        return 3;
    return 4;
}

QString Group::title() const
{
    return CloudKind::plural(kind);
}

bool Group::hasTrouble() const
{
    return std::any_of(rows.begin(), rows.end(), [](const HomeWidgetStatusStripRow& row) {
        return row.state == QLatin1String("down") || row.state == QLatin1String("slow");
    });
}

QString Group::worst() const
{
    if (rows.isEmpty())
        return QStringLiteral("unknown");
    const HomeWidgetStatusStripRow* worst = &rows.first();
    for (const HomeWidgetStatusStripRow& row : rows) {
        if (severity(row.state) < severity(worst->state))
            worst = &row;
    }
    return worst->state;
}

QList<HomeWidgetStatusDay> Group::combinedDays() const
{
    QList<HomeWidgetStatusDay> out;
    if (rows.isEmpty())
        return out;
    const qsizetype n = rows.first().days.size();
    for (qsizetype d = 0; d < n; ++d) {
        std::optional<HomeWidgetStatusDay> worst;
        for (const HomeWidgetStatusStripRow& row : rows) {
            const HomeWidgetStatusDay day = d < row.days.size() ? row.days[d] : HomeWidgetStatusDay {};
            if (!worst || statusStripDayRank(day.s) < statusStripDayRank(worst->s))
                worst = day;
        }
        out.append(*worst);
    }
    return out;
}

QList<Group> kindGroups(const QList<HomeWidgetStatusStripRow>& rows)
{
    QList<Group> groups;
    for (const HomeWidgetStatusStripRow& row : rows) {
        const QString key = statusStripKindKey(row.kind);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.kind == key; });
        if (found == groups.end())
            groups.append(Group { key, { row } });
        else
            found->rows.append(row);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const int sa = severity(a.worst());
        const int sb = severity(b.worst());
        if (sa != sb)
            return sa < sb;
        return CloudKind::rank(a.kind) < CloudKind::rank(b.kind);
    });
    return groups;
}

bool anyProject(const QList<HomeWidgetStatusStripRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const HomeWidgetStatusStripRow& row) { return row.projectId.has_value(); });
}

QList<Project> projects(const QList<HomeWidgetStatusStripRow>& rows)
{
    struct Bucket {
        QString id; // "" for rows without a project
        QString name;
        QList<HomeWidgetStatusStripRow> rows;
    };
    QList<Bucket> buckets;
    for (const HomeWidgetStatusStripRow& row : rows) {
        const QString id = row.projectId.value_or(QString());
        auto found = std::find_if(buckets.begin(), buckets.end(), [&](const Bucket& b) { return b.id == id; });
        if (found == buckets.end()) {
            buckets.append(Bucket { id, QString(), {} });
            found = buckets.end() - 1;
        }
        found->rows.append(row);
        // Every row names its bucket in turn: the last one decides.
        if (id.isEmpty())
            found->name = QStringLiteral("Not in a project");
        else if (!row.projectLabel || row.projectLabel->trimmed().isEmpty())
            found->name = QStringLiteral("A project");
        else
            found->name = *row.projectLabel;
    }
    QList<Project> out;
    for (const Bucket& bucket : buckets) {
        const QList<Group> groups = kindGroups(bucket.rows);
        Group all { QString(), {} };
        for (const Group& group : groups)
            all.rows.append(group.rows);
        out.append(Project { bucket.name, groups, bucket.id.isEmpty(), all });
    }
    std::stable_sort(out.begin(), out.end(), [](const Project& a, const Project& b) {
        const int sa = severity(a.all.worst());
        const int sb = severity(b.all.worst());
        if (sa != sb)
            return sa < sb;
        if (a.unassigned != b.unassigned)
            return !a.unassigned;
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    return out;
}

GroupStatus groupStatus(const Group& group)
{
    int down = 0;
    int slow = 0;
    int up = 0;
    int silent = 0;
    for (const HomeWidgetStatusStripRow& row : group.rows) {
        if (row.state == QLatin1String("down"))
            ++down;
        else if (row.state == QLatin1String("slow"))
            ++slow;
        else if (row.state == QLatin1String("up"))
            ++up;
        else if (row.state == QLatin1String("unknown"))
            ++silent;
    }
    if (down > 0)
        return { QString::number(down) + QStringLiteral(" down"), StatusRole::down };
    if (slow > 0)
        return { QString::number(slow) + QStringLiteral(" slow"), StatusRole::slow };
    if (silent > 0 && silent == group.rows.size())
        return { QStringLiteral("No recent reading"), StatusRole::quiet };
    if (silent > 0)
        return { QString::number(silent) + QStringLiteral(" not reporting"), StatusRole::quiet };
    if (up > 0)
        return { QStringLiteral("All running"), StatusRole::healthy };
    return { QStringLiteral("Stopped by you"), StatusRole::stopped };
}

std::optional<double> groupUptime(const Group& group)
{
    double sum = 0;
    double weights = 0;
    for (const HomeWidgetStatusStripRow& row : group.rows) {
        if (!row.uptimePct || !std::isfinite(*row.uptimePct) || row.historyDays <= 0)
            continue;
        sum += *row.uptimePct * row.historyDays;
        weights += row.historyDays;
    }
    if (weights == 0)
        return std::nullopt;
    return sum / weights;
}

QString pct(double value)
{
    if (value >= 100)
        return QStringLiteral("100%");
    QString text = QString::number(value, 'f', 2);
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    const QRegularExpressionMatch match = trailing.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return text + QLatin1Char('%');
}

QString historyText(const HomeWidgetStatusStripRow& row)
{
    if (row.historyDays > 0 && row.historyDays < row.days.size())
        return QString::number(row.historyDays) + QStringLiteral(" days of history");
    return {};
}

QString uptimeSuffix(const HomeWidgetStatusStripRow& row)
{
    return row.uptimePct ? QStringLiteral("   ") + pct(*row.uptimePct) : QStringLiteral("   No data yet");
}

std::optional<QDate> parseDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A time with an offset names the UTC day it falls on; a plain date or local time names its own day.
    if (trimmed.size() > 10) {
        const QDateTime instant = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
        if (instant.isValid())
            return instant.timeSpec() == Qt::LocalTime ? instant.date() : instant.toUTC().date();
    }
    const QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString shortDate(const QDate& date)
{
    return QLocale(QLocale::English).toString(date, QStringLiteral("d MMM"));
}

QString endLabel(const std::optional<QDate>& date, const QDate& today)
{
    if (!date || !date->isValid())
        return {};
    // Calendar days, not a span of 24-hour blocks: a day with a clock change still counts as one.
    const qint64 days = date->daysTo(today);
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Yesterday");
    return shortDate(*date);
}

QString endLabel(const QString& endDate, const QDate& today)
{
    return endLabel(parseDate(endDate), today);
}

QDate localDay(const QDateTime& instant)
{
    return instant.toLocalTime().date();
}

std::optional<QDate> cellDate(const std::optional<QDate>& start, int index)
{
    if (!start)
        return std::nullopt;
    return start->addDays(index);
}

DayFill dayFill(const QString& state)
{
    if (state == QLatin1String("down"))
        return DayFill::down;
    if (state == QLatin1String("slow"))
        return DayFill::slow;
    if (state == QLatin1String("up"))
        return DayFill::up;
    return DayFill::none;
}

QString minutesText(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    QString text = QString::number(hours) + (hours == 1 ? QStringLiteral(" hour") : QStringLiteral(" hours"));
    if (rest != 0)
        text += QLatin1Char(' ') + QString::number(rest) + QStringLiteral(" min");
    return text;
}

QString dayMessage(const HomeWidgetStatusDay& day, const std::optional<QDate>& date)
{
    QString text = date ? shortDate(*date) + QStringLiteral(" \u00b7 ") : QString();
    switch (dayFill(day.s)) {
    case DayFill::down:
        text += day.downMinutes ? QStringLiteral("Down for ") + minutesText(*day.downMinutes) : QStringLiteral("Down");
        break;
    case DayFill::slow:
        text += day.downMinutes ? QStringLiteral("Slow for ") + minutesText(*day.downMinutes) : QStringLiteral("Slow");
        break;
    case DayFill::up:
        text += QStringLiteral("Running all day");
        break;
    case DayFill::none:
        text += QStringLiteral("No data");
        break;
    }
    if (day.note && !day.note->isEmpty())
        text += QLatin1Char('\n') + *day.note;
    return text;
}

int dayCount(const QList<HomeWidgetStatusStripRow>& rows)
{
    return rows.isEmpty() ? 0 : int(rows.first().days.size());
}

} // namespace StatusStrip

using namespace StatusStrip;

namespace {

constexpr char16_t kStatusStripProjectGlyph = 0xE4C6;

QColor statusStripStateTextColor(const QWidget* context, const QString& state)
{
    if (state == QLatin1String("down"))
        return AppTheme::danger();
    if (state == QLatin1String("slow"))
        return AppTheme::warningClr(context);
    if (state == QLatin1String("up"))
        return AppTheme::healthUp(context);
    return AppTheme::txtTertiary(context);
}

QColor statusStripDayColor(const QWidget* context, const QString& state)
{
    switch (dayFill(state)) {
    case DayFill::down:
        return AppTheme::danger();
    case DayFill::slow:
        return AppTheme::warningClr(context);
    case DayFill::up: {
        QColor up = AppTheme::healthUp(context);
        up.setAlphaF(up.alphaF() * 0.75);
        return up;
    }
    case DayFill::none:
        break;
    }
    return AppTheme::subtleOverlay(context, 0.07);
}

QColor statusStripRoleColor(const QWidget* context, StatusRole role)
{
    switch (role) {
    case StatusRole::down:
        return AppTheme::danger();
    case StatusRole::slow:
        return AppTheme::warningClr(context);
    case StatusRole::healthy:
        return AppTheme::healthUp(context);
    case StatusRole::quiet:
    case StatusRole::stopped:
        break;
    }
    return AppTheme::txtTertiary(context);
}

// Equal day cells 2 apart (one day fills the width); nothing for no days. Resting on a cell for 300 ms
// shows its day and state.
class StatusStripCells : public QWidget {
public:
    StatusStripCells(QList<HomeWidgetStatusDay> days, std::optional<QDate> start, int height, QWidget* parent = nullptr)
        : QWidget(parent)
        , days_(std::move(days))
        , start_(start)
        , tooltip_(new FigureTooltip(this, kCellTooltipMs))
    {
        setObjectName(QStringLiteral("statusStripCells"));
        setFixedHeight(days_.isEmpty() ? 0 : height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMouseTracking(true);
        // Armed from the start: the tooltip's own enter handling runs before this view's and needs a text.
        tooltip_->setText(messageAt(0));
    }

    QString messageAt(int index) const { return index >= 0 && index < days_.size() ? dayMessage(days_[index], cellDate(start_, index)) : QString(); }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        tooltip_->setText(messageAt(cellAt(event->position().x())));
        QWidget::enterEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        tooltip_->setText(messageAt(cellAt(event->position().x())));
        QWidget::mouseMoveEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (days_.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (qsizetype i = 0; i < days_.size(); ++i) {
            p.setBrush(statusStripDayColor(this, days_[i].s));
            p.drawRoundedRect(cellRect(int(i)), 2, 2);
        }
    }

private:
    qreal cellWidth() const
    {
        const qreal n = days_.size();
        return std::max<qreal>(0.5, (width() - kCellGap * (n - 1)) / n);
    }

    QRectF cellRect(int index) const
    {
        return QRectF(index * (cellWidth() + kCellGap), 0, cellWidth(), height());
    }

    int cellAt(qreal x) const
    {
        if (days_.isEmpty())
            return -1;
        const int index = int(x / (cellWidth() + kCellGap));
        return std::clamp(index, 0, int(days_.size()) - 1);
    }

    QList<HomeWidgetStatusDay> days_;
    std::optional<QDate> start_;
    FigureTooltip* tooltip_;
};

QWidget* statusStripIndented(QWidget* child, int left, int top = 0)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    return box;
}

// A one-line painted text in a size, weight and theme colour.
class StatusStripText : public QWidget {
public:
    StatusStripText(QString text, qreal size, int weight, std::function<QColor(const QWidget*)> color, QWidget* parent = nullptr)
        : QWidget(parent)
        , text_(std::move(text))
        , font_(AppTheme::plainText(size, weight).font())
        , color_(std::move(color))
    {
        setObjectName(QStringLiteral("statusStripText"));
        setAccessibleName(text_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(font_).height())));
    }
    QString text() const { return text_; }
    QSize sizeHint() const override { return { int(std::ceil(QFontMetricsF(font_).horizontalAdvance(text_))) + 1, height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font_);
        p.setPen(color_(this));
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
    QFont font_;
    std::function<QColor(const QWidget*)> color_;
};

// The tappable header line of a group or project: icon, title and count, status, uptime, chevron.
class StatusStripHeader : public PressableWidget {
public:
    StatusStripHeader(QChar glyph, QString title, const Group& group, bool open, bool projectStyle,
        std::function<void()> onToggle, QWidget* parent = nullptr)
        : PressableWidget(parent)
        , glyph_(glyph)
        , title_(std::move(title))
        , count_(int(group.rows.size()))
        , status_(groupStatus(group))
        , uptime_(groupUptime(group))
        , projectStyle_(projectStyle)
        , onToggle_(std::move(onToggle))
        , turn_(new AnimatedValue(open ? 1 : 0, kChevronMs, QEasingCurve::InOutCubic, this))
    {
        setObjectName(QStringLiteral("statusStripHeader"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(12 + 22 + 12);
        QString name = title_ + QStringLiteral(", ") + QString::number(count_) + QStringLiteral(", ") + status_.text;
        if (uptime_)
            name += QStringLiteral(", ") + pct(*uptime_);
        setAccessibleName(name);
        connect(turn_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }

    void setOpen(bool open) { turn_->animateTo(open ? 1 : 0); }

protected:
    void trigger() override
    {
        if (onToggle_)
            onToggle_();
    }

    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintPressWash(p, 6);
            const qreal h = height();
            AppIcons::paintGlyph(p, QRectF(0, (h - 20) / 2, 20, 20), glyph_, 20, AppTheme::txtSecondary(this));
            const QFont titleFont = AppTheme::plainText(projectStyle_ ? 16 : 15, 600).font();
            const QFont countFont = AppTheme::plainText(13, 400).font();
            const QFont statusFont = AppTheme::plainText(13, 500).font();
            const QFont uptimeFont = AppTheme::plainText(13, 400).font();
            const QFontMetricsF titleMetrics(titleFont);
            const QFontMetricsF countMetrics(countFont);
            const QFontMetricsF statusMetrics(statusFont);
            const QFontMetricsF uptimeMetrics(uptimeFont);
            // From the right: the chevron, 8, the uptime and 12 before it, the status; the title takes the rest.
            qreal right = width() - 18;
            p.save();
            p.translate(right + 9, h / 2);
            p.rotate(180 * turn_->value());
            AppIcons::paintGlyph(p, QRectF(-9, -9, 18, 18), QChar(AppIcons::kChevronDown), 18, AppTheme::txtTertiary(this));
            p.restore();
            right -= 8;
            if (uptime_) {
                const QString uptime = pct(*uptime_);
                const qreal w = uptimeMetrics.horizontalAdvance(uptime);
                p.setFont(uptimeFont);
                p.setPen(AppTheme::txtSecondary(this));
                p.drawText(QRectF(right - w - 1, 0, w + 1, h), Qt::AlignRight | Qt::AlignVCenter, uptime);
                right -= w + 12;
            }
            const qreal statusWidth = statusMetrics.horizontalAdvance(status_.text);
            p.setFont(statusFont);
            p.setPen(statusStripRoleColor(this, status_.role));
            p.drawText(QRectF(right - statusWidth - 1, 0, statusWidth + 1, h), Qt::AlignRight | Qt::AlignVCenter, status_.text);
            right -= statusWidth;

            // The title and count, cut together at the room left.
            const qreal left = 20 + 12;
            const qreal room = std::max<qreal>(0, right - left - 8);
            const QString count = QStringLiteral("   ") + QString::number(count_);
            const qreal countWidth = countMetrics.horizontalAdvance(count);
            const qreal baseline = h / 2 + (titleMetrics.ascent() - titleMetrics.descent()) / 2;
            p.setFont(titleFont);
            p.setPen(AppTheme::txtPrimary(this));
            if (titleMetrics.horizontalAdvance(title_) + countWidth <= room) {
                p.drawText(QPointF(left, baseline), title_);
                p.setFont(countFont);
                p.setPen(AppTheme::txtTertiary(this));
                p.drawText(QPointF(left + titleMetrics.horizontalAdvance(title_), baseline), count);
            } else {
                p.drawText(QPointF(left, baseline), titleMetrics.elidedText(title_ + count, Qt::ElideRight, room));
            }
        }
        PressableWidget::paintEvent(event);
    }

    QRectF focusRingRect() const override { return QRectF(rect()); }

private:
    QChar glyph_;
    QString title_;
    int count_;
    GroupStatus status_;
    std::optional<double> uptime_;
    bool projectStyle_;
    std::function<void()> onToggle_;
    AnimatedValue* turn_;
};

// The first line of a resource: its label and history on the left, its state and uptime on the right,
// on one baseline.
class StatusStripRowLine : public QWidget {
public:
    explicit StatusStripRowLine(const HomeWidgetStatusStripRow& row, QWidget* parent = nullptr)
        : QWidget(parent)
        , row_(row)
        , history_(historyText(row))
    {
        setObjectName(QStringLiteral("statusStripRowLine"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(std::ceil(QFontMetricsF(labelFont()).height())) + 2);
        setAccessibleName(row_.label + (history_.isEmpty() ? QString() : QStringLiteral(", ") + history_) + QStringLiteral(", ")
            + row_.stateLabel + QStringLiteral(", ") + uptimeSuffix(row_).trimmed());
    }

    static QFont labelFont() { return AppTheme::plainText(13.5, 500).font(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont label = labelFont();
        const QFont history = AppTheme::plainText(12, 400).font();
        const QFont state = AppTheme::plainText(12.5, 500).font();
        const QFont uptime = AppTheme::plainText(12.5, 400).font();
        const QFontMetricsF labelMetrics(label);
        const QFontMetricsF historyMetrics(history);
        const QFontMetricsF stateMetrics(state);
        const QFontMetricsF uptimeMetrics(uptime);
        const qreal baseline = labelMetrics.ascent() + 1;
        const QString suffix = uptimeSuffix(row_);
        qreal right = width();
        const qreal suffixWidth = uptimeMetrics.horizontalAdvance(suffix);
        p.setFont(uptime);
        p.setPen(AppTheme::txtSecondary(this));
        p.drawText(QPointF(right - suffixWidth, baseline), suffix);
        right -= suffixWidth;
        const qreal stateWidth = stateMetrics.horizontalAdvance(row_.stateLabel);
        p.setFont(state);
        p.setPen(statusStripStateTextColor(this, row_.state));
        p.drawText(QPointF(right - stateWidth, baseline), row_.stateLabel);
        right -= stateWidth + 12;

        const qreal room = std::max<qreal>(0, right);
        const QString tail = history_.isEmpty() ? QString() : QStringLiteral("   ") + history_;
        const qreal tailWidth = historyMetrics.horizontalAdvance(tail);
        p.setFont(label);
        p.setPen(AppTheme::txtPrimary(this));
        if (labelMetrics.horizontalAdvance(row_.label) + tailWidth <= room) {
            p.drawText(QPointF(0, baseline), row_.label);
            if (!tail.isEmpty()) {
                p.setFont(history);
                p.setPen(AppTheme::txtTertiary(this));
                p.drawText(QPointF(labelMetrics.horizontalAdvance(row_.label), baseline), tail);
            }
        } else {
            p.drawText(QPointF(0, baseline), labelMetrics.elidedText(row_.label + tail, Qt::ElideRight, room));
        }
    }

private:
    HomeWidgetStatusStripRow row_;
    QString history_;
};

// One resource: its line and, with at least one day, its own strip 6 below.
QWidget* statusStripRowView(const HomeWidgetStatusStripRow& row, std::optional<QDate> start)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("statusStripRow"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new StatusStripRowLine(row));
    if (!row.days.isEmpty())
        column->addWidget(new StatusStripCells(row.days, start, kRowStripHeight));
    return box;
}

// The 1-pixel divider between views, 4 above and below.
class StatusStripHairline : public QWidget {
public:
    StatusStripHairline()
    {
        setObjectName(QStringLiteral("statusStripHairline"));
        setFixedHeight(9);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 4, width(), 1), AppTheme::inkDivider(this));
    }
};

void statusStripClear(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Out of the tree at once, so lookups of the new children never find the old ones.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}

// Turns the header's chevron of a group or project view and opens or closes its body.
void statusStripShowOpen(QWidget* view, bool open)
{
    if (auto* header = view->findChild<StatusStripHeader*>(QString(), Qt::FindDirectChildrenOnly))
        header->setOpen(open);
    if (auto* collapse = view->findChild<StatusStripCollapse*>(QString(), Qt::FindDirectChildrenOnly))
        collapse->setOpen(open);
}

} // namespace

// ---- collapse

StatusStripCollapse::StatusStripCollapse(bool open, QWidget* child, QWidget* parent)
    : QWidget(parent)
    , open_(open)
    , child_(child)
    , progress_(new AnimatedValue(open ? 1 : 0, kCollapseMs, QEasingCurve::OutCubic, this))
{
    setObjectName(QStringLiteral("statusStripCollapse"));
    child_->setParent(this);
    child_->setVisible(open_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(progress_, &AnimatedValue::changed, this, [this] {
        updateGeometry();
        place();
    });
    connect(progress_, &AnimatedValue::finished, this, [this] { child_->setVisible(open_); });
}

void StatusStripCollapse::setOpen(bool open)
{
    if (open == open_)
        return;
    open_ = open;
    child_->setVisible(true);
    progress_->animateTo(open ? 1 : 0);
}

QSize StatusStripCollapse::sizeHint() const
{
    const int full = child_->hasHeightForWidth() && width() > 0 ? child_->heightForWidth(width()) : child_->sizeHint().height();
    return { child_->sizeHint().width(), int(std::ceil(full * progress_->value())) };
}

QSize StatusStripCollapse::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

void StatusStripCollapse::resizeEvent(QResizeEvent*)
{
    place();
}

void StatusStripCollapse::place()
{
    // Anchored at the top: the child keeps its full height and the box clips it.
    const int full = child_->hasHeightForWidth() ? child_->heightForWidth(width()) : child_->sizeHint().height();
    child_->setGeometry(0, 0, width(), full);
    setFixedHeight(int(std::ceil(full * progress_->value())));
}

// ---- group view

StatusStripGroupView::StatusStripGroupView(Group group, std::optional<QDate> startDate, QWidget* parent)
    : QWidget(parent)
    , group_(std::move(group))
    , startDate_(startDate)
    , open_(group_.hasTrouble())
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("statusStripGroupView"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

bool StatusStripGroupView::pages() const
{
    return group_.rows.size() > kPageLimit;
}

int StatusStripGroupView::shownRowCount() const
{
    return pages() && !showAll_ ? kPageShown : int(group_.rows.size());
}

QString StatusStripGroupView::pagerText() const
{
    if (!pages())
        return {};
    return showAll_ ? QStringLiteral("Show fewer") : QStringLiteral("Show all ") + QString::number(group_.rows.size());
}

void StatusStripGroupView::toggle()
{
    open_ = !open_;
    statusStripShowOpen(this, open_);
}

void StatusStripGroupView::flipShowAll()
{
    showAll_ = !showAll_;
    rebuild();
}

void StatusStripGroupView::setGroup(Group group)
{
    group_ = std::move(group);
    rebuild();
}

void StatusStripGroupView::rebuild()
{
    statusStripClear(layout_);
    layout_->addWidget(new StatusStripHeader(CloudKind::icon(group_.kind), group_.title(), group_, open_, false,
        [this] { toggle(); }, this));
    layout_->addWidget(statusStripIndented(new StatusStripCells(group_.combinedDays(), startDate_, kCombinedHeight), kIndent));

    auto* members = new QWidget;
    members->setObjectName(QStringLiteral("statusStripMembers"));
    auto* column = new QVBoxLayout(members);
    column->setContentsMargins(kIndent, 16, 0, 0);
    column->setSpacing(16);
    for (int i = 0; i < shownRowCount(); ++i)
        column->addWidget(statusStripRowView(group_.rows[i], startDate_));
    if (pages()) {
        auto* pager = new TextActionButton({ .onPressed = [this] { flipShowAll(); }, .padding = QMargins(0, 8, 8, 8) });
        pager->setObjectName(QStringLiteral("statusStripPager"));
        pager->setChild(new StatusStripText(pagerText(), 12.5, 500, AppTheme::txtSecondary));
        pager->setAccessibleName(pagerText());
        column->addWidget(pager, 0, Qt::AlignLeft);
        column->setSpacing(16);
    }
    layout_->addWidget(new StatusStripCollapse(open_, members, this));
    layout_->addSpacing(12);
}

// ---- project view

StatusStripProjectView::StatusStripProjectView(Project project, std::optional<QDate> startDate, QWidget* parent)
    : QWidget(parent)
    , project_(std::move(project))
    , startDate_(startDate)
    , open_(project_.all.hasTrouble())
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("statusStripProjectView"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void StatusStripProjectView::toggle()
{
    open_ = !open_;
    statusStripShowOpen(this, open_);
}

QList<StatusStripGroupView*> StatusStripProjectView::groupViews() const
{
    return findChildren<StatusStripGroupView*>();
}

void StatusStripProjectView::rebuild()
{
    statusStripClear(layout_);
    layout_->addWidget(new StatusStripHeader(QChar(kStatusStripProjectGlyph), project_.name, project_.all, open_, true,
        [this] { toggle(); }, this));
    layout_->addWidget(
        statusStripIndented(new StatusStripCells(project_.all.combinedDays(), startDate_, kCombinedHeight), kIndent));
    auto* groups = new QWidget;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(kIndent, 8, 0, 0);
    column->setSpacing(0);
    for (const Group& group : project_.groups)
        column->addWidget(new StatusStripGroupView(group, startDate_));
    layout_->addWidget(new StatusStripCollapse(open_, groups, this));
    layout_->addSpacing(12);
}

// ---- chart

StatusStripChart::StatusStripChart(HomeWidgetStatusStrip strip, QWidget* parent)
    : QWidget(parent)
    , strip_(std::move(strip))
    , today_(localDay(Clock::system().now()))
    , layout_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("statusStripChart"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    rebuild();
}

void StatusStripChart::setToday(const QDate& today)
{
    if (today == today_)
        return;
    today_ = today;
    rebuild();
}

QList<StatusStripProjectView*> StatusStripChart::projectViews() const
{
    return findChildren<StatusStripProjectView*>();
}

QList<StatusStripGroupView*> StatusStripChart::groupViews() const
{
    return findChildren<StatusStripGroupView*>();
}

QString StatusStripChart::daysAgoText() const
{
    const int days = dayCount(strip_.rows);
    return days > 1 ? QString::number(days) + QStringLiteral(" days ago") : QString();
}

QString StatusStripChart::endText() const
{
    return dayCount(strip_.rows) > 1 ? endLabel(strip_.endDate, today_) : QString();
}

QString StatusStripChart::moreText() const
{
    return strip_.moreCount > 0 ? QStringLiteral("and ") + QString::number(strip_.moreCount) + QStringLiteral(" more") : QString();
}

void StatusStripChart::rebuild()
{
    statusStripClear(layout_);
    const std::optional<QDate> start = parseDate(strip_.startDate);
    QList<QWidget*> views;
    if (anyProject(strip_.rows)) {
        for (const Project& project : projects(strip_.rows))
            views.append(new StatusStripProjectView(project, start));
    } else {
        for (const Group& group : kindGroups(strip_.rows))
            views.append(new StatusStripGroupView(group, start));
    }
    for (qsizetype i = 0; i < views.size(); ++i) {
        if (i > 0)
            layout_->addWidget(new StatusStripHairline);
        layout_->addWidget(views[i]);
    }
    if (!daysAgoText().isEmpty()) {
        layout_->addSpacing(8);
        auto* footer = new QWidget;
        footer->setObjectName(QStringLiteral("statusStripFooter"));
        auto* line = new QHBoxLayout(footer);
        line->setContentsMargins(kIndent, 0, 0, 0);
        line->addWidget(new StatusStripText(daysAgoText(), 11, 400, AppTheme::txtTertiary));
        line->addStretch(1);
        line->addWidget(new StatusStripText(endText(), 11, 400, AppTheme::txtTertiary));
        layout_->addWidget(footer);
    }
    if (!moreText().isEmpty()) {
        layout_->addSpacing(12);
        layout_->addWidget(new StatusStripText(moreText(), 12, 400, AppTheme::txtTertiary));
    }
}
