#include "theme/ui/elegant/question_card/date_time_question.h"

#include "theme/app_theme.h"
#include "theme/orlo_tokens.h"
#include "theme/ui/elegant/ask/ask_date_field.h"
#include "theme/ui/elegant/fields/time_of_day_field.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"
#include "theme/ui/elegant/lists/page_table_parts.h"
#include "theme/ui/elegant/pickers/date_time_picker.h"
#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/frame_scheduler.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char16_t kDateTimeQuestionClockGlyph = 0xE087; // clock
constexpr char16_t kDateTimeQuestionCalendarGlyph = 0xE063; // calendar
constexpr char16_t kDateTimeQuestionInfoGlyph = 0xE0F9; // info
constexpr qreal kDateTimeQuestionGlyph = 20;

ThemedLabel* dateTimeQuestionLabel(const QString& text, ThemedLabel::StyleToken style, ThemedLabel::ColorToken color,
                                   QWidget* parent)
{
    auto* label = new ThemedLabel(text, std::move(style), std::move(color), parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The one-line note with an icon, both in one colour; the text wraps.
class DateTimeQuestionNote : public QWidget {
public:
    explicit DateTimeQuestionNote(QWidget* parent)
        : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(OrloSpacing::kXs + 2);
        glyph_ = new ElegantGlyphBox(QChar(kDateTimeQuestionInfoGlyph), 14, QSize(16, 16), &AppTheme::warningClr, this);
        label_ = dateTimeQuestionLabel({}, [](const QWidget*) { return AppTheme::bodySmall().withWeight(500); },
                                       &AppTheme::warningClr, this);
        row->addWidget(glyph_, 0, Qt::AlignTop);
        row->addWidget(label_, 1);
    }
    QLabel* label() const { return label_; }

private:
    ElegantGlyphBox* glyph_;
    QLabel* label_;
};

DateTimeQuestion::DateTimeQuestion(QString label, QuestionCardDateTimeV1 settings, bool readOnly, bool, OnChanged onChanged,
                                   QWidget* parent)
    : QWidget(parent)
    , label_(std::move(label))
    , settings_(std::move(settings))
    , readOnly_(readOnly)
    , onChanged_(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    unreadable_ = dateTimeQuestionLabel(QString::fromUtf8(kUnreadableText), [](const QWidget*) { return AppTheme::bodyMedium(); },
                                        &AppTheme::txtSecondary, this);
    column->addWidget(unreadable_);

    body_ = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body_);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(OrloSpacing::kSm);
    column->addWidget(body_);

    auto* headlineRow = new QHBoxLayout;
    headlineRow->setSpacing(OrloSpacing::kSm);
    dateTimeGlyph_ = new ElegantGlyphBox(QChar(kDateTimeQuestionClockGlyph), kDateTimeQuestionGlyph, QSize(24, 24),
                                         &AppTheme::txtSecondary, body_);
    dateGlyph_ = new ElegantGlyphBox(QChar(kDateTimeQuestionCalendarGlyph), kDateTimeQuestionGlyph, QSize(24, 24),
                                     &AppTheme::txtSecondary, body_);
    headlineRow->addWidget(dateTimeGlyph_, 0, Qt::AlignTop);
    headlineRow->addWidget(dateGlyph_, 0, Qt::AlignTop);
    auto* headlineColumn = new QVBoxLayout;
    headlineColumn->setSpacing(2);
    headline_ = dateTimeQuestionLabel({}, [](const QWidget*) { return AppTheme::bodyLarge().withWeight(700); },
                                      &AppTheme::txtPrimary, body_);
    zoneLine_ = dateTimeQuestionLabel({}, [](const QWidget*) { return AppTheme::bodySmall(); }, &AppTheme::txtSecondary, body_);
    headlineColumn->addWidget(headline_);
    headlineColumn->addWidget(zoneLine_);
    headlineRow->addLayout(headlineColumn, 1);
    bodyColumn->addLayout(headlineRow);
    bodyColumn->addSpacing(OrloSpacing::kXs);

    const auto fieldLabel = [this](const QString& text, ElegantToneChip** chip) {
        auto* row = new QHBoxLayout;
        row->setSpacing(OrloSpacing::kSm);
        row->addWidget(dateTimeQuestionLabel(text, [](const QWidget*) { return AppTheme::labelMedium(); },
                                             &AppTheme::txtSecondary, body_));
        *chip = new ElegantToneChip(QStringLiteral("Suggested"), ElegantTone::warning, false, body_);
        row->addWidget(*chip);
        row->addStretch(1);
        return row;
    };
    bodyColumn->addLayout(fieldLabel(QStringLiteral("Date"), &dateSuggested_));
    dateField_ = new AskDateField({}, body_);
    bodyColumn->addWidget(dateField_, 0, Qt::AlignLeft);

    timeRow_ = new QWidget(body_);
    auto* timeColumn = new QVBoxLayout(timeRow_);
    timeColumn->setContentsMargins(0, OrloSpacing::kXs, 0, 0);
    timeColumn->setSpacing(OrloSpacing::kSm);
    timeColumn->addLayout(fieldLabel(QStringLiteral("Time"), &timeSuggested_));
    timeField_ = new TimeOfDayField({}, timeRow_);
    timeColumn->addWidget(timeField_, 0, Qt::AlignLeft);
    bodyColumn->addWidget(timeRow_);

    note_ = new DateTimeQuestionNote(body_);
    bodyColumn->addWidget(note_);
    hint_ = dateTimeQuestionLabel({}, [](const QWidget*) { return AppTheme::caption(); }, &AppTheme::txtTertiary, body_);
    bodyColumn->addWidget(hint_);

    load();
    refresh();
}

QLabel* DateTimeQuestion::noteLabel() const
{
    return note_->label();
}

void DateTimeQuestion::load()
{
    value_ = ZonedMoment::parse(settings_.value, settings_.timeZone);
    earliest_ = settings_.min ? ZonedMoment::parse(*settings_.min, settings_.timeZone) : std::nullopt;
    latest_ = settings_.max ? ZonedMoment::parse(*settings_.max, settings_.timeZone) : std::nullopt;
}

void DateTimeQuestion::setSettings(QuestionCardDateTimeV1 settings)
{
    const bool reload = settings.value != settings_.value || settings.timeZone != settings_.timeZone;
    settings_ = std::move(settings);
    if (reload)
        load();
    refresh();
    if (reload && shownOnce_)
        reportAfterFrame();
}

void DateTimeQuestion::setReadOnly(bool readOnly)
{
    if (readOnly == readOnly_)
        return;
    readOnly_ = readOnly;
    refresh();
}

std::optional<QString> DateTimeQuestion::boundsNoteFor(const std::optional<ZonedMoment>& value,
                                                       const std::optional<ZonedMoment>& earliest,
                                                       const std::optional<ZonedMoment>& latest, bool dateOnly)
{
    if (!value)
        return std::nullopt;
    const QString word = dateOnly ? QStringLiteral("date") : QStringLiteral("time");
    if (earliest && value->isBefore(*earliest))
        return QStringLiteral("Pick a %1 after %2.").arg(word, earliest->formatShort(!dateOnly));
    if (latest && value->isAfter(*latest))
        return QStringLiteral("Pick a %1 before %2.").arg(word, latest->formatShort(!dateOnly));
    return std::nullopt;
}

std::optional<QString> DateTimeQuestion::boundsNote() const
{
    return boundsNoteFor(value_, earliest_, latest_, settings_.dateOnly);
}

std::optional<QString> DateTimeQuestion::reported() const
{
    if (!value_ || boundsNote())
        return std::nullopt;
    return value_->toIso8601();
}

QString DateTimeQuestion::deviceClockLine(const ZonedMoment& moment, bool dateOnly)
{
    const QDateTime device = moment.onDeviceClock();
    const QLocale locale;
    const QString day = locale.toString(device.date(), QStringLiteral("ddd, d MMM"));
    if (dateOnly)
        return QStringLiteral("That's %1 on this device's clock.").arg(day);
    const QString time = locale.toString(device.time(), QStringLiteral("h:mm AP"));
    if (device.date() == moment.wallClock().date())
        return QStringLiteral("That's %1 on this device's clock.").arg(time);
    return QStringLiteral("That's %1 on %2 on this device's clock.").arg(time, day);
}

std::optional<DateTimeQuestion::PickerBounds> DateTimeQuestion::pickerBounds() const
{
    if (!value_)
        return std::nullopt;
    PickerBounds bounds;
    bounds.initial = value_->wallClock().date();
    if (earliest_)
        bounds.first = earliest_->wallClock().date();
    if (latest_)
        bounds.last = latest_->wallClock().date();
    // The picker cannot open on a day it does not offer: keep the initial day within the bounds.
    if (bounds.first && bounds.initial < *bounds.first)
        bounds.initial = *bounds.first;
    if (bounds.last && bounds.initial > *bounds.last && (!bounds.first || *bounds.first <= *bounds.last))
        bounds.initial = *bounds.last;
    return bounds;
}

void DateTimeQuestion::applyPickedDate(const QDate& date)
{
    if (!value_ || !date.isValid())
        return;
    value_ = value_->withWallClock(date.year(), date.month(), date.day());
    refresh();
    report();
}

void DateTimeQuestion::setHour(int hour)
{
    if (!value_)
        return;
    value_ = value_->withWallClock({}, {}, {}, std::clamp(hour, 0, 23));
    refresh();
    report();
}

void DateTimeQuestion::setMinute(int minute)
{
    if (!value_)
        return;
    value_ = value_->withWallClock({}, {}, {}, {}, std::clamp(minute, 0, 59));
    refresh();
    report();
}

QCoro::Task<void> DateTimeQuestion::pickDate()
{
    const auto bounds = pickerBounds();
    if (!bounds || readOnly_)
        co_return;
    ElegantDatePickerOptions options;
    options.firstDate = bounds->first;
    options.lastDate = bounds->last;
    QPointer<DateTimeQuestion> self(this);
    const QDateTime initial(bounds->initial, QTime(0, 0), Qt::UTC);
    const std::optional<QDateTime> picked = co_await showElegantDatePicker(this, initial, QStringLiteral("Pick a date"), options);
    if (!self || !picked)
        co_return;
    applyPickedDate(picked->date());
}

void DateTimeQuestion::refresh()
{
    unreadable_->setVisible(!value_);
    body_->setVisible(value_.has_value());
    if (!value_)
        return;
    const bool dateOnly = settings_.dateOnly;
    dateTimeGlyph_->setVisible(!dateOnly);
    dateGlyph_->setVisible(dateOnly);
    headline_->setText(dateOnly ? value_->longDate() : value_->longDate() + QStringLiteral(" at ") + value_->time());
    QString zone;
    if (!value_->zoneKnown()) {
        zone = QString::fromUtf8(kUnknownZoneText);
    } else {
        zone = QStringLiteral("Shown in %1.").arg(value_->zoneLabel());
        if (value_->differsFromDevice())
            zone += QLatin1Char(' ') + deviceClockLine(*value_, dateOnly);
    }
    zoneLine_->setText(zone);

    dateSuggested_->setVisible(settings_.suggested.contains(QuestionCardDateTimePart::date));
    AskDateFieldParams dateParams;
    dateParams.label = value_->shortDate();
    dateParams.enabled = !readOnly_;
    dateParams.onTap = [this] { pickDate(); };
    dateField_->setParams(dateParams);

    timeRow_->setVisible(!dateOnly);
    timeSuggested_->setVisible(settings_.suggested.contains(QuestionCardDateTimePart::time));
    TimeOfDayFieldParams timeParams;
    timeParams.hour = value_->wallClock().time().hour();
    timeParams.minute = value_->wallClock().time().minute();
    timeParams.enabled = !readOnly_;
    timeParams.onHourChanged = [this](int hour) { setHour(hour); };
    timeParams.onMinuteChanged = [this](int minute) { setMinute(minute); };
    timeField_->setParams(timeParams);

    const std::optional<QString> note = boundsNote();
    note_->setVisible(note.has_value());
    note_->label()->setText(note.value_or(QString()));
    const QString hint = settings_.hint.value_or(QString()).trimmed();
    hint_->setVisible(!hint.isEmpty());
    hint_->setText(hint);
}

void DateTimeQuestion::report()
{
    if (onChanged_)
        onChanged_(reported());
}

void DateTimeQuestion::reportAfterFrame()
{
    QPointer<DateTimeQuestion> self(this);
    FrameScheduler::afterFrame(this, [self] {
        if (self && self->isVisible())
            self->report();
    });
}

void DateTimeQuestion::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    reportAfterFrame();
}
