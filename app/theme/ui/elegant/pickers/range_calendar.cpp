#include "theme/ui/elegant/pickers/range_calendar.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_area.h"
#include "theme/roving_focus.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr char16_t kRangeCalendarBack = 0xE06E;
constexpr char16_t kRangeCalendarForward = 0xE06F;
constexpr qreal kRangeCalendarLeft = OrloSpacing::kMd;
constexpr qreal kRangeCalendarTop = OrloSpacing::kSm;
constexpr qreal kRangeCalendarBottom = OrloSpacing::kMd;

const char* const kRangeCalendarMonths[] = { "January", "February", "March", "April", "May", "June", "July",
                                             "August", "September", "October", "November", "December" };
const char* const kRangeCalendarWeekdays[] = { "S", "M", "T", "W", "T", "F", "S" };

QDate rangeCalendarFirstOf(const QDate& day) { return QDate(day.year(), day.month(), 1); }

TextStyle rangeCalendarWeekdayStyle() { return AppTheme::labelSmall().withWeight(600); }
TextStyle rangeCalendarHintStyle() { return AppTheme::labelSmall(); }

} // namespace

ElegantRangeCalendar::ElegantRangeCalendar(ElegantRangeCalendarParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("ElegantRangeCalendar"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    month_ = rangeCalendarFirstOf(params_.initialRange ? params_.initialRange->start : params_.lastDate);
    backButton_ = new PressableArea([this] { goBack(); }, this);
    forwardButton_ = new PressableArea([this] { goForward(); }, this);
    backButton_->setRingRadius(4);
    forwardButton_->setRingRadius(4);
    backButton_->setAccessibleName(QStringLiteral("Previous month"));
    forwardButton_->setAccessibleName(QStringLiteral("Next month"));
    dayStop_ = new RovingFocus(this);
    QList<QAbstractButton*> days;
    for (int d = 1; d <= 31; ++d) {
        auto* button = new PressableArea([this, d] { tapDay(QDate(month_.year(), month_.month(), d)); }, this);
        button->setRingRadius(-1);
        dayButtons_ << button;
        days << button;
    }
    dayStop_->setButtons(days);
    syncButtons();
}

PressableArea* ElegantRangeCalendar::dayButton(const QDate& day) const
{
    if (!day.isValid() || rangeCalendarFirstOf(day) != month_)
        return nullptr;
    return dayButtons_.value(day.day() - 1);
}

void ElegantRangeCalendar::syncButtons()
{
    backButton_->setGeometry(backRect().toAlignedRect());
    forwardButton_->setGeometry(forwardRect().toAlignedRect());
    backButton_->setEnabled(canGoBack());
    forwardButton_->setEnabled(canGoForward());
    const QLocale english(QLocale::English);
    const QDate marked = pendingStart_ ? *pendingStart_ : params_.initialRange ? params_.initialRange->start : QDate();
    PressableArea* stop = nullptr;
    for (int d = 1; d <= dayButtons_.size(); ++d) {
        PressableArea* button = dayButtons_[d - 1];
        const bool shown = d <= month_.daysInMonth();
        if (shown) {
            const QDate day(month_.year(), month_.month(), d);
            // The ink is circular: the press reacts inside the 38 across square around the day's circle.
            const QPointF centre = dayRect(day).center();
            button->setGeometry(QRectF(centre.x() - 19, centre.y() - 19, 38, 38).toAlignedRect());
            button->setRingRect(QRectF(3, 3, 32, 32));
            button->setAccessibleName(english.toString(day, QStringLiteral("dddd d MMMM yyyy")));
            button->setEnabled(isDayEnabled(day));
            if (button->isEnabled() && (!stop || day == marked))
                stop = button;
        }
        button->setVisible(shown);
    }
    if (stop && !(dayStop_->current() && dayStop_->current()->hasFocus()))
        dayStop_->setCurrent(stop);
}

void ElegantRangeCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncButtons();
}

bool ElegantRangeCalendar::canGoBack() const { return month_ > rangeCalendarFirstOf(params_.firstDate); }

bool ElegantRangeCalendar::canGoForward() const { return month_ < rangeCalendarFirstOf(params_.lastDate); }

void ElegantRangeCalendar::goBack()
{
    if (!canGoBack())
        return;
    month_ = month_.addMonths(-1);
    syncButtons();
    updateGeometry();
    update();
}

void ElegantRangeCalendar::goForward()
{
    if (!canGoForward())
        return;
    month_ = month_.addMonths(1);
    syncButtons();
    updateGeometry();
    update();
}

bool ElegantRangeCalendar::isDayEnabled(const QDate& day) const
{
    return !(day > params_.lastDate) && !(day < params_.firstDate);
}

void ElegantRangeCalendar::tapDay(const QDate& day)
{
    if (!day.isValid() || !isDayEnabled(day))
        return;
    if (pendingStart_ && !(day < *pendingStart_)) {
        // The control closes the popup; the state stays as it is.
        if (params_.onPicked)
            params_.onPicked(ElegantDateRange { *pendingStart_, day });
        return;
    }
    pendingStart_ = day;
    syncButtons();
    update();
}

ElegantRangeCalendar::DayLook ElegantRangeCalendar::lookOf(const QDate& day) const
{
    DayLook look;
    const std::optional<ElegantDateRange>& range = params_.initialRange;
    if (pendingStart_) {
        look.start = day == *pendingStart_;
        return look;
    }
    if (!range)
        return look;
    look.start = day == range->start;
    look.end = day == range->end;
    look.inside = day > range->start && day < range->end;
    const bool spans = range->end > range->start;
    look.bandLeft = look.inside || (look.end && spans);
    look.bandRight = look.inside || (look.start && spans);
    return look;
}

int ElegantRangeCalendar::leadingBlanks() const { return month_.dayOfWeek() % 7; }

int ElegantRangeCalendar::cellCount() const
{
    const int used = leadingBlanks() + month_.daysInMonth();
    return (used + 6) / 7 * 7;
}

QRectF ElegantRangeCalendar::backRect() const { return QRectF(kRangeCalendarLeft, kRangeCalendarTop, kChevron, kChevron); }

QRectF ElegantRangeCalendar::forwardRect() const
{
    return QRectF(width() - kRangeCalendarLeft - kChevron, kRangeCalendarTop, kChevron, kChevron);
}

qreal ElegantRangeCalendar::weekdayTop() const { return kRangeCalendarTop + kChevron + 8; }

qreal ElegantRangeCalendar::weeksTop() const { return weekdayTop() + rangeCalendarWeekdayStyle().lineHeight() + 4; }

qreal ElegantRangeCalendar::hintTop() const { return weeksTop() + rowCount() * kDayRowHeight + 8; }

QRectF ElegantRangeCalendar::dayRect(const QDate& day) const
{
    if (!day.isValid() || rangeCalendarFirstOf(day) != month_)
        return {};
    const int index = leadingBlanks() + day.day() - 1;
    const qreal cell = (width() - 2 * kRangeCalendarLeft) / 7;
    return QRectF(kRangeCalendarLeft + (index % 7) * cell, weeksTop() + (index / 7) * kDayRowHeight, cell, kDayRowHeight);
}

QString ElegantRangeCalendar::title() const
{
    return QString::fromLatin1(kRangeCalendarMonths[month_.month() - 1]) + QLatin1Char(' ')
        + QStringLiteral("%1").arg(month_.year(), 4, 10, QLatin1Char('0'));
}

QString ElegantRangeCalendar::hint() const
{
    return pendingStart_ ? QStringLiteral("Now tap the end day") : QStringLiteral("Tap a start day, then an end day");
}

QSize ElegantRangeCalendar::sizeHint() const
{
    const qreal height = hintTop() + rangeCalendarHintStyle().lineHeight() + kRangeCalendarBottom;
    return QSize(308, int(std::ceil(height)));
}

QSize ElegantRangeCalendar::minimumSizeHint() const { return QSize(7 * 30 + 24, sizeHint().height()); }

void ElegantRangeCalendar::mouseMoveEvent(QMouseEvent* event)
{
    hover_ = event->position();
    update();
}

void ElegantRangeCalendar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hover_ = QPointF(-1, -1);
    update();
}

void ElegantRangeCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::txtPrimary(this);
    const QColor secondary = AppTheme::txtSecondary(this);
    const QColor tertiary = AppTheme::txtTertiary(this);

    // Header: chevrons and the month title between them.
    const auto chevron = [&](const QRectF& box, char16_t glyph, bool usable) {
        if (usable && box.contains(hover_)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppTheme::bgSecondary(this));
            painter.drawRoundedRect(box, OrloRadius::kXs, OrloRadius::kXs);
        }
        AppIcons::paintGlyph(painter, box, QChar(glyph), 16, usable ? secondary : ColorMath::withAlpha(tertiary, 0.4));
    };
    chevron(backRect(), kRangeCalendarBack, canGoBack());
    chevron(forwardRect(), kRangeCalendarForward, canGoForward());
    painter.setFont(AppTheme::labelMedium().withWeight(600).font());
    painter.setPen(primary);
    painter.drawText(QRectF(backRect().right(), backRect().top(), forwardRect().left() - backRect().right(), kChevron),
                     Qt::AlignCenter, title());

    // Weekday initials.
    const qreal cell = (width() - 2 * kRangeCalendarLeft) / 7;
    const TextStyle weekday = rangeCalendarWeekdayStyle();
    painter.setFont(weekday.font());
    painter.setPen(tertiary);
    for (int i = 0; i < 7; ++i)
        painter.drawText(QRectF(kRangeCalendarLeft + i * cell, weekdayTop(), cell, weekday.lineHeight()), Qt::AlignCenter,
                         QString::fromLatin1(kRangeCalendarWeekdays[i]));

    // Days.
    const QDate today = elegantPickerToday();
    const TextStyle number = AppTheme::bodySmall();
    const QColor band = ColorMath::withAlpha(primary, 0.1);
    for (int d = 1; d <= month_.daysInMonth(); ++d) {
        const QDate day(month_.year(), month_.month(), d);
        const QRectF box = dayRect(day);
        const DayLook look = lookOf(day);
        const bool enabled = isDayEnabled(day);
        const QRectF strip(box.left(), box.top() + 5, box.width(), box.height() - 10);
        if (look.bandLeft && look.bandRight)
            painter.fillRect(strip, band);
        else if (look.bandLeft)
            painter.fillRect(QRectF(strip.left(), strip.top(), strip.width() / 2, strip.height()), band);
        else if (look.bandRight)
            painter.fillRect(QRectF(strip.center().x(), strip.top(), strip.width() / 2, strip.height()), band);
        const QRectF circle(box.center().x() - 15, box.center().y() - 15, 30, 30);
        const bool marked = look.start || look.end;
        if (marked) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(primary);
            painter.drawEllipse(circle);
        } else {
            if (enabled && box.contains(hover_)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(AppTheme::bgSecondary(this));
                painter.drawEllipse(circle);
            }
            if (day == today) {
                painter.setPen(QPen(ColorMath::withAlpha(primary, 0.6), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
            }
        }
        painter.setFont(number.withWeight(marked || day == today ? 600 : 400).font());
        painter.setPen(marked ? AppTheme::bgCard(this) : enabled ? primary : ColorMath::withAlpha(tertiary, 0.35));
        painter.drawText(box, Qt::AlignCenter, QString::number(d));
    }

    // The hint line.
    const TextStyle hintStyle = rangeCalendarHintStyle();
    painter.setFont(hintStyle.font());
    painter.setPen(tertiary);
    painter.drawText(QRectF(kRangeCalendarLeft, hintTop(), width() - 2 * kRangeCalendarLeft, hintStyle.lineHeight()),
                     Qt::AlignCenter, hint());
}
