#include "theme/ui/elegant/fields/range_control.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_icon_button.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr char16_t kRangeControlCalendarGlyph = 0xE063;

const char* const kRangeControlMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

TextStyle rangeControlTextStyle() { return AppTheme::bodySmall(); }

// The written-out range: one line, cut with an ellipsis when the row runs out of room.
class RangeControlText : public QWidget {
public:
    explicit RangeControlText(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("ElegantRangeText"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setText(const QString& text)
    {
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(rangeControlTextStyle().font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(text_))) + 1, int(std::ceil(rangeControlTextStyle().lineHeight())));
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const TextStyle style = rangeControlTextStyle();
        painter.setFont(style.font());
        painter.setPen(AppTheme::txtSecondary(this));
        const QFontMetricsF metrics(style.font());
        painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
};

QString rangeControlEnd(const QDate& day, bool withYear)
{
    QString text = QString::number(day.day()) + QLatin1Char(' ') + QString::fromLatin1(kRangeControlMonths[day.month() - 1]);
    if (withYear)
        text += QLatin1Char(' ') + QString::number(day.year());
    return text;
}

} // namespace

QString formatElegantRange(const ElegantDateRange& range, int currentYear)
{
    const bool thisYear = range.start.year() == range.end.year() && range.start.year() == currentYear;
    return rangeControlEnd(range.start, !thisYear) + QStringLiteral(" – ") + rangeControlEnd(range.end, !thisYear);
}

ElegantRangeControl::ElegantRangeControl(ElegantRangeControlParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    setObjectName(QStringLiteral("ElegantRangeControl"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);

    presets_ = new ElegantSegmentedControl({}, this);
    presets_->setObjectName(QStringLiteral("ElegantRangePresets"));
    presets_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row_->addWidget(presets_, 0, Qt::AlignVCenter);
    rangeGap_ = new QWidget(this);
    rangeGap_->setFixedWidth(8);
    row_->addWidget(rangeGap_);
    rangeText_ = new RangeControlText(this);
    row_->addWidget(rangeText_, 0, Qt::AlignVCenter);
    row_->addSpacing(OrloSpacing::kSm);

    ElegantIconButtonParams buttonParams;
    buttonParams.icon = kRangeControlCalendarGlyph;
    buttonParams.tooltip = QStringLiteral("Pick your own dates");
    button_ = new ElegantIconButton(buttonParams, this);
    button_->setObjectName(QStringLiteral("ElegantRangeCalendarButton"));
    row_->addWidget(button_, 0, Qt::AlignVCenter);
    rebuild();
}

ElegantRangeControl::~ElegantRangeControl() { popup_.dismiss(); }

void ElegantRangeControl::setParams(ElegantRangeControlParams params)
{
    params_ = std::move(params);
    rebuild();
}

QString ElegantRangeControl::rangeTextValue() const { return static_cast<RangeControlText*>(rangeText_)->text(); }

void ElegantRangeControl::rebuild()
{
    ElegantSegmentedControlParams segments;
    segments.options = params_.options;
    segments.value = params_.customRange ? QVariant() : params_.value;
    segments.onChanged = params_.onChanged;
    presets_->setParams(segments);

    const bool showText = params_.customRange && ResponsiveUtils::isExpanded(this);
    static_cast<RangeControlText*>(rangeText_)
        ->setText(params_.customRange ? formatElegantRange(*params_.customRange, elegantPickerToday().year()) : QString());
    rangeGap_->setVisible(showText);
    rangeText_->setVisible(showText);

    ElegantIconButtonParams buttonParams = button_->params();
    buttonParams.active = params_.customRange.has_value();
    buttonParams.dot = params_.customRange.has_value();
    buttonParams.filled = true;
    buttonParams.compact = false;
    buttonParams.onPressed = [this] { openCalendar(); };
    button_->setParams(buttonParams);
    updateGeometry();
}

void ElegantRangeControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QWidget* top = window();
    if (top != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = top;
        if (top && top != this)
            top->installEventFilter(this);
    }
    rebuild();
}

bool ElegantRangeControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const bool showText = params_.customRange && ResponsiveUtils::isExpanded(this);
        if (showText != rangeText_->isVisible())
            rebuild();
    }
    return QWidget::eventFilter(watched, event);
}

void ElegantRangeControl::openCalendar()
{
    const QDate today = elegantPickerToday();
    ElegantRangeCalendarParams calendarParams;
    calendarParams.initialRange = params_.customRange;
    calendarParams.lastDate = params_.lastDate.value_or(today);
    calendarParams.firstDate = params_.firstDate.value_or(today.addDays(-kDefaultSpanDays));
    const QPointer<ElegantRangeControl> self(this);
    calendarParams.onPicked = [self](const ElegantDateRange& range) {
        // The calendar is inside the popup that closes now: finish on the next turn, after its tap.
        QTimer::singleShot(0, self.data(), [self, range] {
            if (!self)
                return;
            self->popup_.dismiss();
            const auto onCustomRange = self->params_.onCustomRange;
            if (onCustomRange)
                onCustomRange(range);
        });
    };
    auto* calendar = new ElegantRangeCalendar(calendarParams);

    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.estimatedHeight = kPopupEstimatedHeight;
    options.header = calendar;
    options.menuWidth = kPopupWidth;
    popup_.dismiss();
    popup_ = showElegantPopupEntries(button_, this, {}, {}, {}, options); // the menu takes the calendar
}

ElegantRangeCalendar* ElegantRangeControl::openCalendarView() const
{
    ElegantPopupMenu* menu = popup_.menu();
    return menu ? menu->findChild<ElegantRangeCalendar*>() : nullptr;
}
