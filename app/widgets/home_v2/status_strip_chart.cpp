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
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace StatusStrip {

namespace {

// Where `state` stands in a worst-first order; past the end when it is not in it.
int statusStripRank(const QString& state, std::initializer_list<QLatin1String> worstFirst)
{
    int rank = 0;
    for (QLatin1String known : worstFirst) {
        if (state == known)
            return rank;
        ++rank;
    }
    return rank;
}

// Worst first, for combining days.
int statusStripDayRank(const QString& state)
{
    return statusStripRank(state, { QLatin1String("down"), QLatin1String("slow"), QLatin1String("up") });
}

// Worst first, for ordering projects by their state now.
int statusStripNowRank(const QString& state)
{
    return statusStripRank(state, { QLatin1String("down"), QLatin1String("slow"), QLatin1String("unknown"), QLatin1String("up") });
}

QString statusStripKindKey(const QString& kind)
{
    return CloudKind::isKnown(kind) ? CloudKind::key(kind) : QStringLiteral("resource");
}

} // namespace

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
    std::stable_sort(groups.begin(), groups.end(),
        [](const Group& a, const Group& b) { return CloudKind::rank(a.kind) < CloudKind::rank(b.kind); });
    return groups;
}

bool anyProject(const QList<HomeWidgetStatusStripRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const HomeWidgetStatusStripRow& row) { return row.projectId.has_value(); });
}

QList<Project> projects(const QList<HomeWidgetStatusStripRow>& rows)
{
    struct Bucket {
        std::optional<QString> id;
        QString name;
        QList<HomeWidgetStatusStripRow> rows;
    };
    QList<Bucket> buckets;
    for (const HomeWidgetStatusStripRow& row : rows) {
        auto found = std::find_if(buckets.begin(), buckets.end(), [&](const Bucket& b) { return b.id == row.projectId; });
        if (found == buckets.end()) {
            QString name;
            if (!row.projectId)
                name = QStringLiteral("Not in a project");
            else
                name = row.projectLabel && !row.projectLabel->trimmed().isEmpty() ? *row.projectLabel : QStringLiteral("A project");
            buckets.append(Bucket { row.projectId, name, { row } });
        } else {
            found->rows.append(row);
        }
    }
    QList<Project> out;
    for (const Bucket& bucket : buckets)
        out.append(Project { bucket.name, kindGroups(bucket.rows), !bucket.id.has_value(), Group { QString(), bucket.rows } });
    auto worst = [](const Project& project) {
        int rank = 5;
        for (const HomeWidgetStatusStripRow& row : project.all.rows)
            rank = std::min(rank, statusStripNowRank(row.state));
        return rank;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Project& a, const Project& b) {
        const int wa = worst(a);
        const int wb = worst(b);
        if (wa != wb)
            return wa < wb;
        if (a.unassigned != b.unassigned)
            return !a.unassigned;
        return QString::localeAwareCompare(a.name, b.name) < 0;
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
    if (!group.rows.isEmpty() && silent == group.rows.size())
        return { QStringLiteral("No recent reading"), StatusRole::quiet };
    if (silent > 0)
        return { QString::number(silent) + QStringLiteral(" not reporting"), StatusRole::quiet };
    if (up > 0 && up == group.rows.size())
        return { QStringLiteral("All running"), StatusRole::healthy };
    return { QStringLiteral("Stopped by you"), StatusRole::stopped };
}

std::optional<double> groupUptime(const Group& group)
{
    double sum = 0;
    double weights = 0;
    bool any = false;
    for (const HomeWidgetStatusStripRow& row : group.rows) {
        if (!row.uptimePct || !std::isfinite(*row.uptimePct))
            continue;
        // A row with no recorded history still counts once.
        const double weight = std::max(1, row.historyDays);
        sum += *row.uptimePct * weight;
        weights += weight;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return sum / weights;
}

QString uptimeText(double pct)
{
    QString text = QString::number(std::round(pct * 10) / 10, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text + QLatin1Char('%');
}

QString rowLabel(const HomeWidgetStatusStripRow& row)
{
    if (row.historyDays >= 1 && row.historyDays < row.days.size())
        return row.label + QStringLiteral(" \u00b7 ") + QString::number(row.historyDays) + QStringLiteral(" days of history");
    return row.label;
}

std::optional<QDate> parseDate(const QString& text)
{
    QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString endLabel(const QString& endDate, const QDate& today)
{
    const std::optional<QDate> end = parseDate(endDate);
    if (!end)
        return endDate;
    if (*end == today)
        return QStringLiteral("Today");
    if (*end == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return QLocale(QLocale::English).toString(*end, QStringLiteral("d MMM"));
}

int dayCount(const QList<HomeWidgetStatusStripRow>& rows)
{
    return rows.isEmpty() ? 0 : int(rows.first().days.size());
}

} // namespace StatusStrip

using namespace StatusStrip;

namespace {

constexpr char16_t kStatusStripProjectGlyph = 0xE4C6;

// The colour of a down, slow or up state; nothing for any other.
std::optional<QColor> statusStripStateColor(const QWidget* context, const QString& state)
{
    if (state == QLatin1String("down"))
        return AppTheme::danger();
    if (state == QLatin1String("slow"))
        return AppTheme::warningClr(context);
    if (state == QLatin1String("up"))
        return AppTheme::healthUp(context);
    return std::nullopt;
}

QColor statusStripDayColor(const QWidget* context, const QString& state)
{
    if (const std::optional<QColor> color = statusStripStateColor(context, state))
        return *color;
    QColor none = AppTheme::txtPrimary(context);
    none.setAlphaF(0.08);
    return none;
}

QColor statusStripStateTextColor(const QWidget* context, const QString& state)
{
    return statusStripStateColor(context, state).value_or(AppTheme::txtTertiary(context));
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

// Equal day cells 2 apart; nothing for no days.
class StatusStripCells : public QWidget {
public:
    StatusStripCells(QList<HomeWidgetStatusDay> days, std::optional<QDate> start, int height, QWidget* parent = nullptr)
        : QWidget(parent)
        , days_(std::move(days))
        , start_(start)
    {
        setObjectName(QStringLiteral("statusStripCells"));
        setFixedHeight(days_.isEmpty() ? 0 : height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMouseTracking(true);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip && !days_.isEmpty()) {
            const int index = cellAt(static_cast<QHelpEvent*>(event)->pos().x());
            setToolTip(index >= 0 ? tipFor(index) : QString());
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        if (days_.isEmpty())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal n = days_.size();
        const qreal cell = std::max<qreal>(0.5, (width() - kCellGap * (n - 1)) / n);
        for (qsizetype i = 0; i < days_.size(); ++i) {
            p.setBrush(statusStripDayColor(this, days_[i].s));
            p.drawRoundedRect(QRectF(i * (cell + kCellGap), 0, cell, height()), 2, 2);
        }
    }

private:
    int cellAt(int x) const
    {
        const qreal n = days_.size();
        const qreal cell = (width() - kCellGap * (n - 1)) / n;
        const int index = int(x / (cell + kCellGap));
        return index >= 0 && index < days_.size() ? index : -1;
    }

    QString tipFor(int index) const
    {
        const HomeWidgetStatusDay& day = days_[index];
        QString text = start_ ? QLocale(QLocale::English).toString(start_->addDays(index), QStringLiteral("d MMM")) + QStringLiteral(": ")
                              : QString();
        text += day.s;
        if (day.downMinutes && *day.downMinutes > 0)
            text += QStringLiteral(" (") + QString::number(*day.downMinutes) + QStringLiteral(" min)");
        if (day.note && !day.note->isEmpty())
            text += QStringLiteral("\n") + *day.note;
        return text;
    }

    QList<HomeWidgetStatusDay> days_;
    std::optional<QDate> start_;
};

QLabel* statusStripText(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setFont(AppTheme::plainText(size, weight).font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* statusStripIndented(QWidget* child, int left, int top = 0)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    return box;
}

// The tappable header line of a group or project.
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
        , turn_(new AnimatedValue(open ? 1 : 0, 180, QEasingCurve::OutCubic, this))
    {
        setObjectName(QStringLiteral("statusStripHeader"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(36);
        setCheckable(false);
        setAccessibleName(title_ + QStringLiteral(", ") + QString::number(count_) + QStringLiteral(", ") + status_.text);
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
            const qreal h = height();
            AppIcons::paintGlyph(p, QRectF(0, 0, 20, h), glyph_, 20, AppTheme::txtSecondary(this));
            qreal x = kIndent;
            const QFont titleFont = AppTheme::plainText(projectStyle_ ? 16 : 15, 600).font();
            p.setFont(titleFont);
            p.setPen(AppTheme::txtPrimary(this));
            const QFontMetricsF titleMetrics(titleFont);
            // The chevron and the uptime keep their room at the right; the title and status share the rest.
            const qreal right = width() - 24;
            const QFont smallFont = AppTheme::plainText(13, 500).font();
            const QFontMetricsF smallMetrics(smallFont);
            const QString uptime = uptime_ ? uptimeText(*uptime_) : QString();
            const qreal uptimeWidth = uptime.isEmpty() ? 0 : smallMetrics.horizontalAdvance(uptime) + 12;
            const QString title = titleMetrics.elidedText(title_, Qt::ElideRight, std::max<qreal>(0, (right - x - uptimeWidth) * 0.55));
            p.drawText(QRectF(x, 0, right - x, h), Qt::AlignLeft | Qt::AlignVCenter, title);
            x += titleMetrics.horizontalAdvance(title) + 6;
            p.setFont(smallFont);
            p.setPen(AppTheme::txtTertiary(this));
            const QString count = QString::number(count_);
            p.drawText(QRectF(x, 0, right - x, h), Qt::AlignLeft | Qt::AlignVCenter, count);
            x += smallMetrics.horizontalAdvance(count) + 10;
            p.setPen(statusStripRoleColor(this, status_.role));
            p.drawText(QRectF(x, 0, std::max<qreal>(0, right - uptimeWidth - x), h), Qt::AlignLeft | Qt::AlignVCenter,
                smallMetrics.elidedText(status_.text, Qt::ElideRight, std::max<qreal>(0, right - uptimeWidth - x)));
            if (!uptime.isEmpty()) {
                p.setPen(AppTheme::txtSecondary(this));
                p.drawText(QRectF(right - uptimeWidth, 0, uptimeWidth - 4, h), Qt::AlignRight | Qt::AlignVCenter, uptime);
            }
            p.save();
            p.translate(width() - 10, h / 2);
            p.rotate(180 * turn_->value());
            AppIcons::paintGlyph(p, QRectF(-9, -9, 18, 18), QChar(AppIcons::kChevronDown), 18, AppTheme::txtTertiary(this));
            p.restore();
        }
        PressableWidget::paintEvent(event);
    }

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

// One resource: label, state and uptime, and its own strip when it has more than one day.
QWidget* statusStripRowView(const HomeWidgetStatusStripRow& row, std::optional<QDate> start)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("statusStripRow"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* label = statusStripText(rowLabel(row), 13, 500, AppTheme::txtPrimary(box));
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(label, 1);
    line->addWidget(statusStripText(row.stateLabel, 12, 600, statusStripStateTextColor(box, row.state)));
    line->addWidget(statusStripText(row.uptimePct ? uptimeText(*row.uptimePct) : QStringLiteral("No data yet"), 12, 500,
        AppTheme::txtSecondary(box)));
    column->addLayout(line);
    if (row.days.size() > 1)
        column->addWidget(new StatusStripCells(row.days, start, kRowStripHeight));
    return box;
}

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
        pager->setChild(statusStripText(pagerText(), 12, 500, AppTheme::txtSecondary(members)));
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
    , today_(QDate::currentDate())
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
        if (i > 0) {
            auto* hair = new QWidget;
            hair->setFixedHeight(1);
            hair->setAutoFillBackground(true);
            QPalette palette = hair->palette();
            palette.setColor(QPalette::Window, AppTheme::bdrHairline(this));
            hair->setPalette(palette);
            layout_->addWidget(hair);
            layout_->addSpacing(12);
        }
        layout_->addWidget(views[i]);
    }
    if (!daysAgoText().isEmpty()) {
        auto* footer = new QWidget;
        auto* line = new QHBoxLayout(footer);
        line->setContentsMargins(kIndent, 0, 0, 0);
        line->addWidget(statusStripText(daysAgoText(), 11, 500, AppTheme::txtTertiary(this)));
        line->addStretch(1);
        line->addWidget(statusStripText(endText(), 11, 500, AppTheme::txtTertiary(this)));
        layout_->addWidget(footer);
    }
    if (!moreText().isEmpty()) {
        layout_->addSpacing(8);
        layout_->addWidget(statusStripText(moreText(), 12, 500, AppTheme::txtSecondary(this)));
    }
}
