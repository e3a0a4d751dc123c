#include "theme/ui/elegant/fields/time_of_day_field.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/buttons/elegant_dropdown_button.h"
#include "theme/ui/elegant/fields/elegant_select.h"
#include "theme/ui/elegant/fields/elegant_segmented_control.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include <algorithm>

namespace {

constexpr qreal kTimeMenuWidth = 120;

} // namespace

TimeOfDayField::TimeOfDayField(TimeOfDayFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(OrloSpacing::kSm);
    row->setAlignment(Qt::AlignVCenter);
    hourSelect_ = new ElegantSelect<int>({}, this);
    minuteSelect_ = new ElegantSelect<int>({}, this);
    TextStyle colonStyle;
    colonStyle.family = AppFonts::sansFamily();
    colonStyle.size = 17;
    colonStyle.weight = 600;
    colonStyle.letterSpacing = 0.2;
    colonStyle.height = 1.6;
    auto* colon = new ThemedLabel(QStringLiteral(":"), [colonStyle](const QWidget*) { return colonStyle; },
                                  &AppTheme::txtSecondary, this);
    meridiem_ = new ElegantSegmentedControl({}, this);
    meridiemDim_ = new QGraphicsOpacityEffect(meridiem_);
    meridiem_->setGraphicsEffect(meridiemDim_);
    row->addWidget(hourSelect_, 0, Qt::AlignVCenter);
    row->addWidget(colon, 0, Qt::AlignVCenter);
    row->addWidget(minuteSelect_, 0, Qt::AlignVCenter);
    row->addSpacing(OrloSpacing::kXs);
    row->addWidget(meridiem_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    refresh();
}

void TimeOfDayField::setParams(TimeOfDayFieldParams params)
{
    params_ = std::move(params);
    refresh();
}

int TimeOfDayField::shownHour(int hour)
{
    const int h = ((hour % 12) + 12) % 12;
    return h == 0 ? 12 : h;
}

QList<int> TimeOfDayField::minuteOptions(int minute)
{
    QList<int> options;
    for (int m = 0; m < 60; m += 5)
        options << m;
    if (!options.contains(minute))
        options << minute;
    std::sort(options.begin(), options.end());
    return options;
}

QString TimeOfDayField::minuteLabel(int minute)
{
    return QStringLiteral("%1").arg(minute, 2, 10, QLatin1Char('0'));
}

int TimeOfDayField::hourForPick(int pickedHour12, int currentHour)
{
    return pickedHour12 % 12 + (currentHour > 11 ? 12 : 0);
}

int TimeOfDayField::hourForMeridiem(bool pm, int currentHour)
{
    return shownHour(currentHour) % 12 + (pm ? 12 : 0);
}

void TimeOfDayField::chooseHour(int hour12)
{
    if (params_.enabled && params_.onHourChanged)
        params_.onHourChanged(hourForPick(hour12, params_.hour));
}

void TimeOfDayField::chooseMinute(int minute)
{
    if (params_.enabled && params_.onMinuteChanged)
        params_.onMinuteChanged(minute);
}

void TimeOfDayField::chooseMeridiem(bool pm)
{
    if (params_.enabled && params_.onHourChanged)
        params_.onHourChanged(hourForMeridiem(pm, params_.hour));
}

void TimeOfDayField::refresh()
{
    const auto selectParams = [this](QList<ElegantSelectOption<int>> options, int value, auto report) {
        ElegantSelectParams<int> p;
        p.options = std::move(options);
        p.value = value;
        p.enabled = params_.enabled;
        p.compact = true;
        p.menuWidth = kTimeMenuWidth;
        // The select is rebuilt from the handler's own report; hold this field, not the select.
        p.onChanged = [this, report](const int& chosen) { (this->*report)(chosen); };
        return p;
    };
    QList<ElegantSelectOption<int>> hours;
    for (int h = 1; h <= 12; ++h)
        hours.append({ h, QString::number(h) });
    QList<ElegantSelectOption<int>> minutes;
    for (int m : minuteOptions(params_.minute))
        minutes.append({ m, minuteLabel(m) });
    hourSelect_->setParams(selectParams(std::move(hours), shownHour(params_.hour), &TimeOfDayField::chooseHour));
    minuteSelect_->setParams(selectParams(std::move(minutes), params_.minute, &TimeOfDayField::chooseMinute));

    ElegantSegmentedControlParams segments;
    segments.dense = true;
    segments.options = { { false, QStringLiteral("AM"), true }, { true, QStringLiteral("PM"), true } };
    segments.value = params_.hour > 11;
    segments.onChanged = [this](const QVariant& value) { chooseMeridiem(value.toBool()); };
    meridiem_->setParams(segments);
    meridiemDim_->setOpacity(params_.enabled ? 1.0 : 0.5);
    meridiemDim_->setEnabled(!params_.enabled);
    meridiem_->setAttribute(Qt::WA_TransparentForMouseEvents, !params_.enabled);
}
