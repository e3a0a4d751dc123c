#include "widgets/pending_action/card_cadence_field.h"

#include "models/pending_action/card_edits.h"
#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/fields/elegant_choice_chips.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"
#include "theme/ui/elegant/text/themed_label.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr int kCadenceLineGap = 6;
constexpr int kCadenceTimeGap = 12;

QString cadenceDayLabel(int day)
{
    static const char* const names[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    return QString::fromLatin1(names[day]);
}

ThemedLabel* cadenceSecondaryLine(QWidget* parent)
{
    auto* label = new ThemedLabel(QString(), [](const QWidget*) { return AppTheme::bodySmall(); },
                                  [](const QWidget* c) { return AppTheme::txtSecondary(c); }, parent);
    label->setWordWrap(true);
    return label;
}

QWidget* cadenceGap(int height, QWidget* parent)
{
    auto* gap = new QWidget(parent);
    gap->setFixedHeight(height);
    return gap;
}

// The whole number of a part of "hh:mm"; 0 when it is not one.
int cadenceNumber(const QString& part)
{
    bool ok = false;
    const int number = part.trimmed().toInt(&ok);
    return ok ? number : 0;
}

} // namespace

CardCadenceField::CardCadenceField(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , inputs_(std::move(inputs))
    , days_(inputs_.days)
{
    const QString& time = inputs_.time;
    hour_ = cadenceNumber(time.section(QLatin1Char(':'), 0, 0));
    minute_ = time.contains(QLatin1Char(':')) ? cadenceNumber(time.section(QLatin1Char(':'), -1)) : 0;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QPointer<CardCadenceField> self(this);
    dayChips_ = new ElegantChoiceChips<int>({}, this);
    dayChips_->setObjectName(QStringLiteral("cardCadenceDays"));
    column->addWidget(dayChips_);
    everyDayGap_ = cadenceGap(kCadenceLineGap, this);
    column->addWidget(everyDayGap_);
    everyDay_ = cadenceSecondaryLine(this);
    everyDay_->setText(QStringLiteral("No day picked: every day."));
    everyDay_->setObjectName(QStringLiteral("cardCadenceEveryDay"));
    column->addWidget(everyDay_);

    column->addWidget(cadenceGap(kCadenceTimeGap, this));
    TimeOfDayFieldParams timeParams;
    timeParams.hour = hour_;
    timeParams.minute = minute_;
    timeParams.enabled = inputs_.enabled;
    timeParams.onHourChanged = [self](int hour) {
        if (self)
            self->setHour(hour);
    };
    timeParams.onMinuteChanged = [self](int minute) {
        if (self)
            self->setMinute(minute);
    };
    timeField_ = new TimeOfDayField(std::move(timeParams), this);
    timeField_->setObjectName(QStringLiteral("cardCadenceTime"));
    column->addWidget(timeField_, 0, Qt::AlignLeft);

    if (const QString zone = zoneLine(inputs_.zone); !zone.isEmpty()) {
        column->addWidget(cadenceGap(kCadenceLineGap, this));
        ThemedLabel* zoneLabel = cadenceSecondaryLine(this);
        zoneLabel->setText(zone);
        zoneLabel->setObjectName(QStringLiteral("cardCadenceZone"));
        column->addWidget(zoneLabel);
    }
    refresh();
}

QString CardCadenceField::everyDayText() const
{
    return days_.isEmpty() ? everyDay_->text() : QString();
}

QString CardCadenceField::zoneLine(const std::optional<QString>& zone)
{
    if (!zone || zone->trimmed().isEmpty())
        return {};
    QString city = zone->trimmed().section(QLatin1Char('/'), -1);
    city.replace(QLatin1Char('_'), QLatin1Char(' '));
    return city + QStringLiteral(" time.");
}

void CardCadenceField::setDays(const QSet<int>& days)
{
    QSet<int> kept;
    for (const int day : days)
        if (day >= 0 && day <= 6)
            kept.insert(day);
    days_ = kept;
    refresh();
    report();
}

void CardCadenceField::setHour(int hour)
{
    hour_ = qBound(0, hour, 23);
    refresh();
    report();
}

void CardCadenceField::setMinute(int minute)
{
    minute_ = qBound(0, minute, 59);
    refresh();
    report();
}

void CardCadenceField::refresh()
{
    const QPointer<CardCadenceField> self(this);
    ElegantChoiceChipsParams<int> params;
    params.inlineChips = true;
    params.compact = true; // the seven days fit one line of a card
    for (const int day : { 1, 2, 3, 4, 5, 6, 0 })
        params.options.append({ .value = day, .label = cadenceDayLabel(day) });
    params.values = days_;
    params.onChangedMulti = [self](const QSet<int>& days) {
        if (self)
            self->setDays(days);
    };
    params.placeholder = QStringLiteral("Choose");
    params.searchHint = QStringLiteral("Search");
    params.enabled = inputs_.enabled;
    dayChips_->setParams(std::move(params));
    everyDayGap_->setVisible(days_.isEmpty());
    everyDay_->setVisible(days_.isEmpty());

    TimeOfDayFieldParams timeParams = timeField_->params();
    if (timeParams.hour != hour_ || timeParams.minute != minute_) {
        timeParams.hour = hour_;
        timeParams.minute = minute_;
        timeField_->setParams(std::move(timeParams));
    }
}

void CardCadenceField::report()
{
    const QString time = QStringLiteral("%1:%2").arg(hour_, 2, 10, QLatin1Char('0')).arg(minute_, 2, 10, QLatin1Char('0'));
    if (inputs_.onChanged)
        inputs_.onChanged(card_edits::encodeCadence(days_, time));
}
