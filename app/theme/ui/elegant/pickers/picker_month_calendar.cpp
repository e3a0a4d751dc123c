#include "theme/ui/elegant/pickers/picker_month_calendar.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/pressable_area.h"
#include "theme/roving_focus.h"
#include "toolkit/clock.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMouseEvent>
#include <QAbstractButton>
#include <QPainter>

#include <cmath>

namespace {

Clock* pickerCalendarClock = nullptr;

constexpr char16_t kPickerCalendarBack = 0xE06E;
constexpr char16_t kPickerCalendarForward = 0xE06F;

const char* const kPickerCalendarMonths[] = { "January", "February", "March", "April", "May", "June", "July",
                                              "August", "September", "October", "November", "December" };
const char* const kPickerCalendarWeekdays[] = { "S", "M", "T", "W", "T", "F", "S" };

QDate pickerCalendarFirstOf(const QDate& day) { return QDate(day.year(), day.month(), 1); }

TextStyle pickerCalendarTitleStyle() { return AppTheme::labelMedium().withWeight(600); }

} // namespace

void setElegantPickerClock(Clock* clock) { pickerCalendarClock = clock; }

Clock& elegantPickerClock() { return pickerCalendarClock ? *pickerCalendarClock : Clock::system(); }

QDate elegantPickerToday() { return elegantPickerClock().now().toLocalTime().date(); }

PickerMonthCalendar::PickerMonthCalendar(PickerMonthCalendarParams params, QWidget* parent)
    : QWidget(parent)
    , dayStop_(new RovingFocus(this))
    , choiceStop_(new RovingFocus(this))
{
    setObjectName(QStringLiteral("PickerMonthCalendar"));
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    previousButton_ = new PressableArea([this] { previous(); }, this);
    nextButton_ = new PressableArea([this] { next(); }, this);
    titleButton_ = new PressableArea([this] { cycleView(); }, this);
    todayButton_ = new PressableArea([this] { goToday(); }, this);
    previousButton_->setRingRadius(4);
    nextButton_->setRingRadius(4);
    todayButton_->setAccessibleName(QStringLiteral("Today"));
    QList<QAbstractButton*> days;
    for (int d = 1; d <= 31; ++d) {
        auto* button = new PressableArea([this, d] { tapDay(QDate(month_.year(), month_.month(), d)); }, this);
        button->setRingRadius(-1);
        dayButtons_ << button;
        days << button;
    }
    QList<QAbstractButton*> choices;
    for (int i = 0; i < 12; ++i) {
        auto* button = new PressableArea([this, i] { chooseCell(i); }, this);
        button->setRingRadius(8);
        choiceButtons_ << button;
        choices << button;
    }
    dayStop_->setButtons(days);
    choiceStop_->setButtons(choices);
    setParams(std::move(params));
}

PressableArea* PickerMonthCalendar::dayButton(const QDate& day) const
{
    if (view_ != View::days || pickerCalendarFirstOf(day) != month_)
        return nullptr;
    return dayButtons_.value(day.day() - 1);
}

QString PickerMonthCalendar::titleText() const
{
    switch (view_) {
    case View::days:
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(kPickerCalendarMonths[month_.month() - 1])).arg(month_.year());
    case View::months: return QString::number(month_.year());
    case View::years: return QStringLiteral("%1 – %2").arg(yearPage_).arg(yearPage_ + 11);
    }
    return {};
}

void PickerMonthCalendar::syncButtons()
{
    const QString unit = view_ == View::days ? QStringLiteral("month") : view_ == View::months ? QStringLiteral("year")
                                                                                              : QStringLiteral("years");
    previousButton_->setAccessibleName(QStringLiteral("Previous ") + unit);
    nextButton_->setAccessibleName(QStringLiteral("Next ") + unit);
    titleButton_->setAccessibleName(titleText());
    previousButton_->setGeometry(previousRect().toAlignedRect());
    nextButton_->setGeometry(nextRect().toAlignedRect());
    titleButton_->setGeometry(titleRect().toAlignedRect());
    todayButton_->setGeometry(todayRect().toAlignedRect());
    const QLocale english(QLocale::English);
    PressableArea* dayStop = nullptr;
    for (int d = 1; d <= dayButtons_.size(); ++d) {
        PressableArea* button = dayButtons_[d - 1];
        const bool shown = view_ == View::days && d <= month_.daysInMonth();
        if (shown) {
            const QDate day(month_.year(), month_.month(), d);
            const QRectF box = dayRect(day);
            button->setGeometry(box.toAlignedRect());
            button->setRingRect(QRectF(box.width() / 2 - 16, box.height() / 2 - 16, 32, 32));
            button->setAccessibleName(english.toString(day, QStringLiteral("dddd d MMMM yyyy")));
            button->setEnabled(isDayEnabled(day));
            if (button->isEnabled() && (!dayStop || day == selected_))
                dayStop = button;
        }
        button->setVisible(shown);
    }
    if (dayStop && !(dayStop_->current() && dayStop_->current()->hasFocus()))
        dayStop_->setCurrent(dayStop);
    for (int i = 0; i < choiceButtons_.size(); ++i) {
        PressableArea* button = choiceButtons_[i];
        const bool shown = view_ != View::days;
        if (shown) {
            button->setGeometry(choiceRect(i).toAlignedRect());
            button->setAccessibleName(view_ == View::months ? QString::fromLatin1(kPickerCalendarMonths[i])
                                                            : QString::number(yearPage_ + i));
            const bool current = view_ == View::months ? (selected_.year() == month_.year() && selected_.month() == i + 1)
                                                       : selected_.year() == yearPage_ + i;
            if (current && !(choiceStop_->current() && choiceStop_->current()->hasFocus()))
                choiceStop_->setCurrent(button);
        }
        button->setVisible(shown);
    }
}

void PickerMonthCalendar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    syncButtons();
}

void PickerMonthCalendar::setParams(PickerMonthCalendarParams params)
{
    const bool moved = !selected_.isValid() || params.selected != params_.selected;
    params_ = std::move(params);
    if (moved) {
        selected_ = params_.selected.isValid() ? params_.selected : elegantPickerToday();
        month_ = pickerCalendarFirstOf(selected_);
        view_ = View::days;
    }
    syncButtons();
    update();
}

bool PickerMonthCalendar::isDayEnabled(const QDate& day) const
{
    if (params_.firstDate && day < *params_.firstDate)
        return false;
    if (params_.lastDate && day > *params_.lastDate)
        return false;
    return true;
}

QSize PickerMonthCalendar::sizeHint() const
{
    return QSize(7 * 44 + 2 * kPadding, kPadding + kHeaderHeight + kWeekdayHeight + 6 * kDayRowHeight + kPadding);
}

QSize PickerMonthCalendar::minimumSizeHint() const { return QSize(7 * 32 + 2 * kPadding, sizeHint().height()); }

QRectF PickerMonthCalendar::previousRect() const
{
    return QRectF(kPadding, kPadding + (kHeaderHeight - 28) / 2.0, 28, 28);
}

QRectF PickerMonthCalendar::nextRect() const
{
    return QRectF(width() - kPadding - 28, kPadding + (kHeaderHeight - 28) / 2.0, 28, 28);
}

QRectF PickerMonthCalendar::todayRect() const
{
    const QFontMetricsF metrics(pickerCalendarTitleStyle().font());
    const qreal w = metrics.horizontalAdvance(QStringLiteral("Today")) + 16;
    return QRectF(nextRect().left() - 4 - w, nextRect().top(), w, 28);
}

QRectF PickerMonthCalendar::titleRect() const
{
    const qreal left = previousRect().right() + 4;
    return QRectF(left, previousRect().top(), std::max(0.0, todayRect().left() - 4 - left), 28);
}

QRectF PickerMonthCalendar::gridArea() const
{
    const qreal top = kPadding + kHeaderHeight;
    return QRectF(kPadding, top, width() - 2 * kPadding, kWeekdayHeight + 6 * kDayRowHeight);
}

int PickerMonthCalendar::leadingBlanks() const { return month_.dayOfWeek() % 7; }

int PickerMonthCalendar::weekRows() const { return (leadingBlanks() + month_.daysInMonth() + 6) / 7; }

QRectF PickerMonthCalendar::dayRect(const QDate& day) const
{
    if (view_ != View::days || pickerCalendarFirstOf(day) != month_)
        return {};
    const int index = leadingBlanks() + day.day() - 1;
    const QRectF area = gridArea();
    const qreal cell = area.width() / 7;
    return QRectF(area.left() + (index % 7) * cell, area.top() + kWeekdayHeight + (index / 7) * kDayRowHeight, cell,
                  kDayRowHeight);
}

QRectF PickerMonthCalendar::choiceRect(int index) const
{
    const QRectF area = gridArea().adjusted(0, 8, 0, -8);
    const qreal w = area.width() / 3;
    const qreal h = area.height() / 4;
    return QRectF(area.left() + (index % 3) * w, area.top() + (index / 3) * h, w, h).adjusted(4, 4, -4, -4);
}

void PickerMonthCalendar::showMonth(const QDate& firstOfMonth, bool report)
{
    month_ = firstOfMonth;
    syncButtons();
    update();
    if (report && params_.onMonthShown)
        params_.onMonthShown(month_);
}

void PickerMonthCalendar::previous()
{
    switch (view_) {
    case View::days: showMonth(month_.addMonths(-1), true); break;
    case View::months: showMonth(month_.addYears(-1), true); break;
    case View::years:
        yearPage_ -= 12;
        syncButtons();
        update();
        break;
    }
}

void PickerMonthCalendar::next()
{
    switch (view_) {
    case View::days: showMonth(month_.addMonths(1), true); break;
    case View::months: showMonth(month_.addYears(1), true); break;
    case View::years:
        yearPage_ += 12;
        syncButtons();
        update();
        break;
    }
}

void PickerMonthCalendar::cycleView()
{
    switch (view_) {
    case View::days: view_ = View::months; break;
    case View::months:
        view_ = View::years;
        yearPage_ = month_.year() - ((month_.year() % 12) + 12) % 12;
        break;
    case View::years: view_ = View::days; break;
    }
    syncButtons();
    update();
}

void PickerMonthCalendar::goToday()
{
    const QDate today = elegantPickerToday();
    selected_ = today;
    view_ = View::days;
    showMonth(pickerCalendarFirstOf(today), false);
    if (params_.onDateTapped)
        params_.onDateTapped(today);
    if (params_.onMonthShown)
        params_.onMonthShown(month_);
}

void PickerMonthCalendar::tapDay(const QDate& day)
{
    if (!day.isValid() || !isDayEnabled(day))
        return;
    selected_ = day;
    syncButtons();
    update();
    if (params_.onDateTapped)
        params_.onDateTapped(day);
}

void PickerMonthCalendar::chooseCell(int index)
{
    if (view_ == View::months) {
        view_ = View::days;
        showMonth(QDate(month_.year(), index + 1, 1), true);
    } else if (view_ == View::years) {
        view_ = View::months;
        showMonth(QDate(yearPage_ + index, month_.month(), 1), true);
    }
}

void PickerMonthCalendar::mouseMoveEvent(QMouseEvent* event)
{
    hover_ = event->position();
    update();
}

void PickerMonthCalendar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    hover_ = QPointF(-1, -1);
    update();
}

void PickerMonthCalendar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = AppTheme::txtPrimary(this);
    const QColor secondary = AppTheme::txtSecondary(this);
    const QColor tertiary = AppTheme::txtTertiary(this);
    const QColor hoverFill = AppTheme::bgSecondary(this);

    // The bordered panel.
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.3), 1));
    painter.setBrush(Qt::NoBrush);
    constexpr qreal kPanelRadius = 10;
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);

    const auto hoverWash = [&](const QRectF& box, qreal radius) {
        if (box.contains(hover_)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverFill);
            painter.drawRoundedRect(box, radius, radius);
        }
    };

    // Header.
    hoverWash(previousRect(), OrloRadius::kXs);
    hoverWash(nextRect(), OrloRadius::kXs);
    hoverWash(titleRect(), OrloRadius::kSm);
    hoverWash(todayRect(), OrloRadius::kSm);
    AppIcons::paintGlyph(painter, previousRect(), QChar(kPickerCalendarBack), 16, secondary);
    AppIcons::paintGlyph(painter, nextRect(), QChar(kPickerCalendarForward), 16, secondary);
    const QString title = titleText();
    const TextStyle titleStyle = pickerCalendarTitleStyle();
    painter.setFont(titleStyle.font());
    painter.setPen(primary);
    painter.drawText(titleRect().adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(AppTheme::accent());
    painter.drawText(todayRect(), Qt::AlignCenter, QStringLiteral("Today"));

    const QRectF area = gridArea();
    if (view_ == View::days) {
        const qreal cell = area.width() / 7;
        painter.setFont(AppTheme::labelSmall().withWeight(600).font());
        painter.setPen(tertiary);
        for (int i = 0; i < 7; ++i)
            painter.drawText(QRectF(area.left() + i * cell, area.top(), cell, kWeekdayHeight), Qt::AlignCenter,
                             QString::fromLatin1(kPickerCalendarWeekdays[i]));
        const QDate today = elegantPickerToday();
        const TextStyle number = AppTheme::bodySmall();
        for (int d = 1; d <= month_.daysInMonth(); ++d) {
            const QDate day(month_.year(), month_.month(), d);
            const QRectF box = dayRect(day);
            const QRectF circle(box.center().x() - 15, box.center().y() - 15, 30, 30);
            const bool enabled = isDayEnabled(day);
            const bool selected = day == selected_;
            QColor ink = enabled ? primary : ColorMath::withAlpha(tertiary, 0.35);
            if (selected) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(primary);
                painter.drawEllipse(circle);
                ink = AppTheme::bgCard(this);
            } else {
                if (enabled && box.contains(hover_)) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(hoverFill);
                    painter.drawEllipse(circle);
                }
                if (day == today) {
                    painter.setPen(QPen(ColorMath::withAlpha(primary, 0.6), 1));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
                }
            }
            painter.setFont(number.withWeight(selected || day == today ? 600 : 400).font());
            painter.setPen(ink);
            painter.drawText(box, Qt::AlignCenter, QString::number(d));
        }
        return;
    }

    painter.setFont(AppTheme::bodySmall().withWeight(600).font());
    for (int i = 0; i < 12; ++i) {
        const QRectF box = choiceRect(i);
        const bool current = view_ == View::months ? (selected_.year() == month_.year() && selected_.month() == i + 1)
                                                   : selected_.year() == yearPage_ + i;
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(primary);
            painter.drawRoundedRect(box, OrloRadius::kMd, OrloRadius::kMd);
        } else {
            hoverWash(box, OrloRadius::kMd);
        }
        painter.setPen(current ? AppTheme::bgCard(this) : primary);
        const QString text = view_ == View::months ? QString::fromLatin1(kPickerCalendarMonths[i]).left(3)
                                                   : QString::number(yearPage_ + i);
        painter.drawText(box, Qt::AlignCenter, text);
    }
}
