#include "widgets/calendar/calendar_grid.h"

#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "toolkit/clock.h"
#include "utils/calendar_wording.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

constexpr char16_t kCgChevronLeft = 0xE06E;
constexpr char16_t kCgChevronRight = 0xE06F;

QColor cgAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QFont cgFont(qreal px, int weight, qreal letterSpacing)
{
    QFont font(AppFonts::sansFamily());
    font.setPixelSize(qRound(px));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void cgBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border, qreal width)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal half = width / 2;
    path.addRoundedRect(rect.adjusted(half, half, -half, -half), radius, radius);
    if (fill.alpha() > 0)
        painter.fillPath(path, fill);
    if (width > 0)
        painter.strokePath(path, QPen(border, width));
}

// A chevron on the background colour with a hairline and 8 px corners.
class CgArrowButton : public PressableWidget {
public:
    CgArrowButton(QChar glyph, QString name, std::function<void()> action, QWidget* parent)
        : PressableWidget(parent), glyph_(glyph), action_(std::move(action))
    {
        setAccessibleName(std::move(name));
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override { action_(); }
    qreal focusRingRadius() const override { return 8; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        cgBox(p, rect(), 8, AppTheme::bg(this), AppTheme::bdrLight(this), 1);
        paintPressWash(p, 8);
        AppIcons::paintGlyph(p, QRectF(rect()), glyph_, 18, AppTheme::txtPrimary(this));
    }

private:
    QChar glyph_;
    std::function<void()> action_;
};

class CgTodayButton : public PressableWidget {
public:
    CgTodayButton(std::function<void()> action, QWidget* parent) : PressableWidget(parent), action_(std::move(action))
    {
        setAccessibleName(QStringLiteral("Today"));
        setCursor(Qt::PointingHandCursor);
        const QFontMetrics metrics(cgFont(12, 600, 0.6));
        setFixedSize(metrics.horizontalAdvance(QStringLiteral("Today")) + 32 + 2, metrics.height() + 16);
    }

protected:
    void trigger() override { action_(); }
    qreal focusRingRadius() const override { return 16; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        cgBox(p, rect(), height() / 2.0, AppTheme::bg(this), AppTheme::bdrLight(this), 1);
        paintPressWash(p, height() / 2.0);
        p.setFont(cgFont(12, 600, 0.6));
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Today"));
    }

private:
    std::function<void()> action_;
};

class CgTitleButton : public PressableWidget {
public:
    CgTitleButton(std::function<void()> action, QWidget* parent) : PressableWidget(parent), action_(std::move(action))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void trigger() override { action_(); }
    qreal focusRingRadius() const override { return 4; }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintPressWash(p, 4);
    }

private:
    std::function<void()> action_;
};

class CgWeekdays : public QWidget {
public:
    explicit CgWeekdays(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(8 + 8 + QFontMetrics(cgFont(12, 600, 0.6)).height() + 16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const char* names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        QPainter p(this);
        p.setFont(cgFont(12, 600, 0.6));
        p.setPen(AppTheme::txtSecondary(this));
        const QRectF band = QRectF(rect()).adjusted(16, 8, -16, -8);
        const qreal column = band.width() / 7;
        for (int i = 0; i < 7; ++i)
            p.drawText(QRectF(band.left() + i * column, band.top(), column, band.height()), Qt::AlignCenter, QLatin1String(names[i]));
    }
};

} // namespace

// ---- pure helpers ----------------------------------------------------------------------------------------

namespace CalendarGrid {

QString dateKey(const QDate& day)
{
    return QStringLiteral("%1-%2-%3").arg(day.year()).arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.day(), 2, 10, QLatin1Char('0'));
}

int leadingBlanks(const QDate& month)
{
    return QDate(month.year(), month.month(), 1).dayOfWeek() % 7;
}

int rowCount(const QDate& month)
{
    const int cells = leadingBlanks(month) + QDate(month.year(), month.month(), 1).daysInMonth();
    return (cells + 6) / 7;
}

QString monthName(int month)
{
    static const char* names[12] = {"January", "February", "March", "April", "May", "June", "July", "August",
                                    "September", "October", "November", "December"};
    return QLatin1String(names[qBound(1, month, 12) - 1]);
}

QString shortMonthName(int month)
{
    return monthName(month).left(3);
}

int yearPageStart(int year)
{
    return year / 12 * 12;
}

} // namespace CalendarGrid

// ---- cell grid -------------------------------------------------------------------------------------------

CalendarCellGrid::CalendarCellGrid(int columns, int spacing, int margin, qreal aspect, QWidget* parent)
    : QWidget(parent), columns_(columns), spacing_(spacing), margin_(margin), aspect_(aspect)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CalendarCellGrid::addCell(QWidget* cell)
{
    cell->setParent(this);
    cells_.append(cell);
    updateGeometry();
}

int CalendarCellGrid::rows() const
{
    return (int(cells_.size()) + columns_ - 1) / columns_;
}

int CalendarCellGrid::heightForWidth(int width) const
{
    const qreal cellWidth = qMax(0.0, (width - 2.0 * margin_ - (columns_ - 1) * spacing_) / columns_);
    const int n = rows();
    return qCeil(2 * margin_ + n * cellWidth / aspect_ + qMax(0, n - 1) * spacing_);
}

QSize CalendarCellGrid::sizeHint() const
{
    return QSize(360, heightForWidth(360));
}

void CalendarCellGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const qreal cellWidth = qMax(0.0, (width() - 2.0 * margin_ - (columns_ - 1) * spacing_) / columns_);
    const qreal cellHeight = cellWidth / aspect_;
    for (int i = 0; i < cells_.size(); ++i) {
        const int row = i / columns_;
        const int column = i % columns_;
        const QRectF box(margin_ + column * (cellWidth + spacing_), margin_ + row * (cellHeight + spacing_), cellWidth, cellHeight);
        cells_[i]->setGeometry(box.toAlignedRect().adjusted(0, 0, -1, -1));
    }
}

// ---- cells -----------------------------------------------------------------------------------------------

CalendarDayCell::CalendarDayCell(QDate day, bool selected, bool today, bool outOfRange, QList<QColor> dots, int moreCount,
                                 QWidget* parent)
    : PressableWidget(parent), day_(day), selected_(selected), today_(today), outOfRange_(outOfRange), dots_(std::move(dots)),
      more_(moreCount)
{
    setObjectName(QStringLiteral("calendarDay:%1").arg(day.day()));
    QString name = QStringLiteral("%1 %2 %3").arg(day.day()).arg(CalendarGrid::monthName(day.month())).arg(day.year());
    const int events = int(dots_.size()) + more_;
    if (events > 0)
        name += events == 1 ? QStringLiteral(", 1 event") : QStringLiteral(", %1 events").arg(events);
    setAccessibleName(name);
    if (!outOfRange)
        setCursor(Qt::PointingHandCursor);
}

void CalendarDayCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor fill = selected_ ? AppTheme::txtPrimary(this) : today_ ? AppTheme::bgSecondary(this) : QColor(Qt::transparent);
    cgBox(p, rect(), 6, fill, AppTheme::bdrLight(this), today_ && !selected_ ? 1 : 0.5);
    if (!selected_)
        paintPressWash(p, 6);
    const QColor ink = outOfRange_ ? cgAlpha(AppTheme::txtSecondary(this), 0.25) : selected_ ? AppTheme::bgCard(this) : AppTheme::txtPrimary(this);
    const QFont number = cgFont(14, selected_ || today_ ? 700 : 500, 0.2);
    const QFontMetricsF metrics(number);
    const bool marked = !dots_.isEmpty();
    const qreal dotsHeight = marked ? 2 + 6 : 0;
    const qreal top = (height() - metrics.height() - dotsHeight) / 2;
    p.setFont(number);
    p.setPen(ink);
    p.drawText(QRectF(0, top, width(), metrics.height()), Qt::AlignCenter, QString::number(day_.day()));
    if (!marked)
        return;
    const QFont moreFont = cgFont(8, 600, 0.6);
    const QString more = moreText();
    const qreal moreWidth = more.isEmpty() ? 0 : QFontMetricsF(moreFont).horizontalAdvance(more) + 1;
    const qreal rowWidth = dots_.size() * 6 + moreWidth;
    qreal x = (width() - rowWidth) / 2;
    const qreal y = top + metrics.height() + 2;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const QColor& dot : dots_) {
        p.setBrush(dot);
        p.drawEllipse(QRectF(x + 1, y + 1, 4, 4));
        x += 6;
    }
    if (!more.isEmpty()) {
        p.setFont(moreFont);
        p.setPen(selected_ ? QColor(Qt::white) : AppTheme::txtSecondary(this));
        p.drawText(QRectF(x + 1, y - 3, moreWidth + 4, 12), Qt::AlignLeft | Qt::AlignVCenter, more);
    }
}

CalendarPickCell::CalendarPickCell(QString label, bool selected, bool disabled, std::function<void()> action, QWidget* parent)
    : PressableWidget(parent), label_(std::move(label)), selected_(selected), disabled_(disabled), action_(std::move(action))
{
    setObjectName(QStringLiteral("calendarPick:%1").arg(label_));
    setAccessibleName(label_);
    if (!disabled)
        setCursor(Qt::PointingHandCursor);
}

void CalendarPickCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor primary = AppTheme::txtPrimary(this);
    QColor fill = selected_ ? cgAlpha(primary, 0.15) : QColor(Qt::transparent);
    if (isHovered() && !disabled_)
        fill = AppTheme::bgSecondary(this);
    if (selected_)
        cgBox(p, rect(), 6, fill, primary, 1);
    else
        cgBox(p, rect(), 6, fill, cgAlpha(AppTheme::bdrNeutral(this), 0.25), 0.5);
    paintPressWash(p, 6);
    p.setFont(cgFont(14, selected_ ? 600 : 500, 0.2));
    p.setPen(disabled_ ? cgAlpha(primary, 0.25) : primary);
    p.drawText(rect(), Qt::AlignCenter, label_);
}

// ---- calendar --------------------------------------------------------------------------------------------

ElegantCalendarWidget::ElegantCalendarWidget(CalendarGridInputs inputs, Clock* clock, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), clock_(clock ? clock : &Clock::system())
{
    setObjectName(QStringLiteral("calendarGrid"));
    selected_ = inputs_.selectedDate;
    currentMonth_ = QDate(selected_.date().year(), selected_.date().month(), 1);
    yearPageStart_ = CalendarGrid::yearPageStart(currentMonth_.year());
    buildEventsCache();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    auto* frame = new QWidget(this);
    outer->addWidget(frame);
    body_ = new QVBoxLayout(frame);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);

    auto* header = new QWidget(frame);
    header->setObjectName(QStringLiteral("calendarHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(0);
    previous_ = new CgArrowButton(QChar(kCgChevronLeft), QStringLiteral("Previous"), [this] { previous(); }, header);
    next_ = new CgArrowButton(QChar(kCgChevronRight), QStringLiteral("Next"), [this] { next(); }, header);
    today_ = new CgTodayButton([this] { goToToday(); }, header);
    title_ = new CgTitleButton([this] { cycleView(); }, header);
    auto* titleColumn = new QVBoxLayout(title_);
    titleColumn->setContentsMargins(4, 4, 4, 4);
    titleColumn->setSpacing(2);
    primary_ = new QLabel(title_);
    QFont primaryFont = AppTheme::headingMediumOf(this).font();
    primaryFont.setWeight(QFont::DemiBold);
    primary_->setFont(primaryFont);
    secondary_ = new QLabel(title_);
    secondary_->setFont(cgFont(16, 400, 0.2));
    QPalette primaryPalette = primary_->palette();
    primaryPalette.setColor(QPalette::WindowText, AppTheme::txtPrimary(this));
    primaryPalette.setColor(QPalette::ButtonText, AppTheme::txtPrimary(this));
    primary_->setPalette(primaryPalette);
    QPalette secondaryPalette = secondary_->palette();
    secondaryPalette.setColor(QPalette::WindowText, AppTheme::txtSecondary(this));
    secondaryPalette.setColor(QPalette::ButtonText, AppTheme::txtSecondary(this));
    secondary_->setPalette(secondaryPalette);
    titleColumn->addWidget(primary_);
    titleColumn->addWidget(secondary_);
    row->addWidget(previous_);
    row->addSpacing(16);
    row->addWidget(title_, 1);
    row->addWidget(today_);
    row->addSpacing(16);
    row->addWidget(next_);
    body_->addWidget(header);
    rebuild();
}

QDate ElegantCalendarWidget::today() const
{
    return clock_->now().toLocalTime().date();
}

void ElegantCalendarWidget::setSelectedDate(const QDateTime& selected)
{
    if (selected == selected_)
        return;
    selected_ = selected;
    currentMonth_ = QDate(selected.date().year(), selected.date().month(), 1);
    // The cache follows the shown month so a new month never shows stale dots.
    buildEventsCache();
    rebuild();
}

void ElegantCalendarWidget::setEvents(QList<TrackedEvent> events)
{
    inputs_.events = std::move(events);
    buildEventsCache();
    rebuild();
}

void ElegantCalendarWidget::buildEventsCache()
{
    cache_.clear();
    const QDate first = currentMonth_.addMonths(-1);
    const QDate afterNext = currentMonth_.addMonths(2);
    for (QDate day = first; day < afterNext; day = day.addDays(1)) {
        const QString key = CalendarGrid::dateKey(day);
        if (cache_.contains(key))
            continue;
        const QDateTime at(day, QTime(0, 0));
        QList<TrackedEvent> matching;
        for (const TrackedEvent& event : inputs_.events)
            if (CalendarUtils::isSameDayForEventType(event.date, at, event.type))
                matching.append(event);
        cache_.insert(key, matching);
    }
}

QList<TrackedEvent> ElegantCalendarWidget::eventsForDate(const QDate& day) const
{
    return cache_.value(CalendarGrid::dateKey(day));
}

bool ElegantCalendarWidget::isOutOfRange(const QDate& day) const
{
    return (inputs_.firstDate && day < *inputs_.firstDate) || (inputs_.lastDate && day > *inputs_.lastDate);
}

bool ElegantCalendarWidget::isMonthOutOfRange(int year, int month) const
{
    const int at = year * 12 + month;
    return (inputs_.firstDate && at < inputs_.firstDate->year() * 12 + inputs_.firstDate->month())
        || (inputs_.lastDate && at > inputs_.lastDate->year() * 12 + inputs_.lastDate->month());
}

bool ElegantCalendarWidget::isYearOutOfRange(int year) const
{
    return (inputs_.firstDate && year < inputs_.firstDate->year()) || (inputs_.lastDate && year > inputs_.lastDate->year());
}

QString ElegantCalendarWidget::headerPrimary() const
{
    switch (view_) {
    case View::days: return CalendarGrid::monthName(currentMonth_.month());
    case View::months: return QString::number(currentMonth_.year());
    case View::years: return QStringLiteral("%1 \u2013 %2").arg(yearPageStart_).arg(yearPageStart_ + 11);
    }
    return {};
}

QString ElegantCalendarWidget::headerSecondary() const
{
    switch (view_) {
    case View::days: return QString::number(currentMonth_.year());
    case View::months: return QStringLiteral("Pick a month");
    case View::years: return QStringLiteral("Pick a year");
    }
    return {};
}

void ElegantCalendarWidget::previous()
{
    if (view_ == View::years) {
        yearPageStart_ -= 12;
        rebuild();
        return;
    }
    currentMonth_ = currentMonth_.addMonths(view_ == View::days ? -1 : -12);
    buildEventsCache();
    rebuild();
    if (inputs_.onMonthChanged)
        inputs_.onMonthChanged(currentMonth_);
}

void ElegantCalendarWidget::next()
{
    if (view_ == View::years) {
        yearPageStart_ += 12;
        rebuild();
        return;
    }
    currentMonth_ = currentMonth_.addMonths(view_ == View::days ? 1 : 12);
    buildEventsCache();
    rebuild();
    if (inputs_.onMonthChanged)
        inputs_.onMonthChanged(currentMonth_);
}

void ElegantCalendarWidget::cycleView()
{
    switch (view_) {
    case View::days: view_ = View::months; break;
    case View::months:
        view_ = View::years;
        yearPageStart_ = CalendarGrid::yearPageStart(currentMonth_.year());
        break;
    case View::years: view_ = View::days; break;
    }
    rebuild();
}

void ElegantCalendarWidget::goToToday()
{
    view_ = View::days;
    selected_ = clock_->now().toLocalTime();
    currentMonth_ = QDate(selected_.date().year(), selected_.date().month(), 1);
    rebuild();
    buildEventsCache();
    rebuild();
    if (inputs_.onDateSelected)
        inputs_.onDateSelected(selected_);
    if (inputs_.onMonthChanged)
        inputs_.onMonthChanged(currentMonth_);
}

void ElegantCalendarWidget::pickDay(const QDate& day)
{
    if (isOutOfRange(day))
        return;
    selected_ = QDateTime(day, QTime(0, 0));
    rebuild();
    if (inputs_.onDateSelected)
        inputs_.onDateSelected(selected_);
}

void ElegantCalendarWidget::pickMonth(int month)
{
    if (isMonthOutOfRange(currentMonth_.year(), month))
        return;
    currentMonth_ = QDate(currentMonth_.year(), month, 1);
    view_ = View::days;
    buildEventsCache();
    rebuild();
    if (inputs_.onMonthChanged)
        inputs_.onMonthChanged(currentMonth_);
}

void ElegantCalendarWidget::pickYear(int year)
{
    if (isYearOutOfRange(year))
        return;
    currentMonth_ = QDate(year, currentMonth_.month(), 1);
    view_ = View::months;
    // The shown month moved to another year: its dots must come from that year.
    buildEventsCache();
    rebuild();
}

void ElegantCalendarWidget::rebuild()
{
    primary_->setText(headerPrimary());
    secondary_->setText(headerSecondary());
    title_->setAccessibleName(headerPrimary() + QStringLiteral(", ") + headerSecondary());
    if (content_) {
        body_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
        grid_ = nullptr;
    }
    content_ = new QWidget(body_->parentWidget());
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (view_ == View::days) {
        column->addWidget(new CgWeekdays(content_));
        grid_ = new CalendarCellGrid(7, 2, 8, 1.4, content_);
        const QDate first = currentMonth_;
        const int blanks = CalendarGrid::leadingBlanks(first);
        const int cells = CalendarGrid::rowCount(first) * 7;
        const QDate now = today();
        const QColor primary = AppTheme::txtPrimary(this);
        for (int i = 0; i < cells; ++i) {
            const int dayNumber = i - blanks + 1;
            if (dayNumber < 1 || dayNumber > first.daysInMonth()) {
                grid_->addCell(new QWidget);
                continue;
            }
            const QDate day(first.year(), first.month(), dayNumber);
            const QList<TrackedEvent> events = eventsForDate(day);
            QList<QColor> dots;
            for (int e = 0; e < qMin<qsizetype>(3, events.size()); ++e)
                dots.append(EventTypeUtils::getCalendarIndicatorColor(events[e].type, primary));
            auto* cell = new CalendarDayCell(day, selected_.date() == day, now == day, isOutOfRange(day), dots,
                                             int(qMax<qsizetype>(0, events.size() - 3)));
            connect(cell, &CalendarDayCell::picked, this, [this](const QDate& picked) { pickDay(picked); });
            grid_->addCell(cell);
        }
    } else {
        grid_ = new CalendarCellGrid(4, 6, 16, 2.0, content_);
        for (int i = 0; i < 12; ++i) {
            if (view_ == View::months) {
                const int month = i + 1;
                grid_->addCell(new CalendarPickCell(CalendarGrid::shortMonthName(month), month == currentMonth_.month(),
                                                    isMonthOutOfRange(currentMonth_.year(), month), [this, month] { pickMonth(month); }));
            } else {
                const int year = yearPageStart_ + i;
                grid_->addCell(new CalendarPickCell(QString::number(year), year == currentMonth_.year(), isYearOutOfRange(year),
                                                    [this, year] { pickYear(year); }));
            }
        }
    }
    column->addWidget(grid_);
    body_->addWidget(content_);
    updateGeometry();
}

QList<CalendarDayCell*> ElegantCalendarWidget::dayCells() const
{
    QList<CalendarDayCell*> out;
    if (grid_)
        for (QWidget* cell : grid_->cells())
            if (auto* day = qobject_cast<CalendarDayCell*>(cell))
                out.append(day);
    return out;
}

QList<CalendarPickCell*> ElegantCalendarWidget::pickCells() const
{
    QList<CalendarPickCell*> out;
    if (grid_)
        for (QWidget* cell : grid_->cells())
            if (auto* pick = qobject_cast<CalendarPickCell*>(cell))
                out.append(pick);
    return out;
}

void ElegantCalendarWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF frame = QRectF(rect()).adjusted(16, 0, -16, 0);
    cgBox(p, frame, 8, AppTheme::chatBubbleUser(this), AppTheme::bdrLight(this), 0.5);
    // The header band: its top corners follow the frame's.
    const QWidget* header = findChild<QWidget*>(QStringLiteral("calendarHeader"));
    if (header) {
        const QRectF band(frame.left() + 0.5, frame.top() + 0.5, frame.width() - 1, header->height());
        QPainterPath path;
        path.addRoundedRect(band, 8, 8);
        QPainterPath bottom;
        bottom.addRect(band.adjusted(0, 8, 0, 0));
        p.fillPath(path.united(bottom), AppTheme::bgSecondary(this));
    }
}
