#include "theme/ui/elegant/pickers/date_time_picker.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "toolkit/modal_presence.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/dialogs/elegant_dialog_parts.h"
#include "theme/ui/elegant/pickers/list_picker.h"
#include "theme/ui/elegant/pickers/picker_month_calendar.h"
#include "theme/ui/elegant/buttons/text_action_button.h"
#include "toolkit/clock.h"
#include "toolkit/widgets/overlay_host.h"
#include "utils/operator_zone.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {

std::function<QString()> datePickerZoneSource;

constexpr int kDatePickerTouch = 44;

TextStyle datePickerPillStyle() { return AppTheme::labelMedium().withWeight(600); }

ThemedLabel* datePickerRowLabel(const QString& text, QWidget* parent)
{
    return new ThemedLabel(text, [](const QWidget*) { return AppTheme::labelMedium().withWeight(500); },
                           AppTheme::txtSecondary, parent);
}

// A row of the time and zone lines: 16 at the sides; 12 above and below the pills' painted boxes (their
// touch areas reach into that space).
QHBoxLayout* datePickerRow(QVBoxLayout* column, QWidget* parent, int pillHeight)
{
    auto* row = new QWidget(parent);
    const int spare = std::max(0, (kDatePickerTouch - pillHeight) / 2);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(OrloSpacing::kLg, std::max(0, OrloSpacing::kMd - spare), OrloSpacing::kLg, std::max(0, OrloSpacing::kMd - spare));
    layout->setSpacing(0);
    column->addWidget(row);
    return layout;
}

QString datePickerTwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

} // namespace

QString elegantLocalZoneLabel(const QTimeZone& zone, const QDateTime& at)
{
    return zone.displayName(at, QTimeZone::LongName) + QStringLiteral(" (") + OperatorZone::offsetLabel(zone.offsetFromUtc(at))
        + QLatin1Char(')');
}

QString elegantLocalZoneLabel()
{
    if (datePickerZoneSource)
        return datePickerZoneSource();
    return elegantLocalZoneLabel(QTimeZone::systemTimeZone(), elegantPickerClock().now());
}

void setElegantLocalZoneLabelSource(std::function<QString()> source) { datePickerZoneSource = std::move(source); }

QStringList elegantZoneOptions(const QString& localLabel)
{
    const QStringList all { localLabel,
                            QStringLiteral("UTC (UTC+00:00)"),
                            QStringLiteral("IST · Asia/Kolkata (UTC+05:30)"),
                            QStringLiteral("GST · Asia/Dubai (UTC+04:00)"),
                            QStringLiteral("SGT · Asia/Singapore (UTC+08:00)"),
                            QStringLiteral("GMT · Europe/London (UTC+00:00)"),
                            QStringLiteral("CET · Europe/Berlin (UTC+01:00)"),
                            QStringLiteral("EST · America/New_York (UTC-05:00)"),
                            QStringLiteral("PST · America/Los_Angeles (UTC-08:00)"),
                            QStringLiteral("AEST · Australia/Sydney (UTC+10:00)") };
    QStringList options;
    for (const QString& entry : all) {
        if (!options.contains(entry))
            options.append(entry);
    }
    return options;
}

// ---- Pill ---------------------------------------------------------------------------------------------

ElegantDropdownPill::ElegantDropdownPill(const QString& text, bool centred, std::function<void()> onPressed,
                                         QWidget* parent)
    : PressableWidget(parent)
    , text_(text)
    , centred_(centred)
    , onPressed_(std::move(onPressed))
{
    setObjectName(QStringLiteral("ElegantDropdownPill"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setSizePolicy(centred ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElegantDropdownPill::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize ElegantDropdownPill::sizeHint() const
{
    const TextStyle style = datePickerPillStyle();
    const QFontMetricsF metrics(style.font());
    const qreal w = 12 + metrics.horizontalAdvance(text_) + 4 + 14 + 8;
    const qreal h = 6 + style.lineHeight() + 6;
    return QSize(int(std::ceil(std::max<qreal>(w, kDatePickerTouch))), int(std::ceil(std::max<qreal>(h, kDatePickerTouch))));
}

QSize ElegantDropdownPill::minimumSizeHint() const
{
    return QSize(centred_ ? sizeHint().width() : 12 + 4 + 14 + 8 + 16, sizeHint().height());
}

QRectF ElegantDropdownPill::box() const
{
    const qreal h = 6 + datePickerPillStyle().lineHeight() + 6;
    return QRectF(0, (height() - h) / 2.0, width(), h);
}

void ElegantDropdownPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = box().adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(ColorMath::withAlpha(AppTheme::bdrNeutral(this), 0.3), 1));
    painter.setBrush(AppTheme::bgCard(this));
    painter.drawRoundedRect(outline, 6, 6);
    if (isPressed() || isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::subtleOverlay(this, isPressed() ? 0.1 : 0.05));
        painter.drawRoundedRect(outline, 6, 6);
    }
    const TextStyle style = datePickerPillStyle();
    const QFontMetricsF metrics(style.font());
    const QRectF inner = box().adjusted(12, 6, -8, -6);
    const qreal room = std::max<qreal>(0, inner.width() - 4 - 14);
    const QString shown = metrics.elidedText(text_, Qt::ElideRight, room);
    const qreal contentWidth = std::min(room, metrics.horizontalAdvance(shown)) + 4 + 14;
    const qreal left = centred_ ? inner.left() + (inner.width() - contentWidth) / 2 : inner.left();
    painter.setFont(style.font());
    painter.setPen(AppTheme::txtPrimary(this));
    painter.drawText(QRectF(left, inner.top(), room, inner.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    const qreal chevronLeft = left + contentWidth - 14;
    AppIcons::paintGlyph(painter, QRectF(chevronLeft, inner.center().y() - 7, 14, 14), QChar(AppIcons::kChevronDown), 14,
                         AppTheme::txtSecondary(this));
}

void ElegantDropdownPill::trigger()
{
    const auto pressed = onPressed_;
    pressed();
}

// ---- Dialog -------------------------------------------------------------------------------------------

ElegantDatePickerDialog::ElegantDatePickerDialog(const QDateTime& initial, const QString& title,
                                                 ElegantDatePickerOptions options, QWidget* parent)
    : QWidget(parent)
    , initial_(initial)
    , options_(std::move(options))
    , selected_(initial.date())
    , hour_(initial.time().isValid() ? initial.time().hour() : 0)
    , minute_(initial.time().isValid() ? initial.time().minute() / 5 * 5 : 0)
    , tzLabel_(options_.zoneLabel.value_or(elegantLocalZoneLabel()))
{
    Q_UNUSED(title);
    if (!selected_.isValid())
        selected_ = elegantPickerToday();
    setObjectName(QStringLiteral("ElegantDatePickerDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PickerMonthCalendarParams calendarParams;
    calendarParams.selected = selected_;
    calendarParams.firstDate = options_.firstDate;
    calendarParams.lastDate = options_.lastDate;
    calendarParams.onDateTapped = [this](const QDate& day) { selected_ = day; };
    calendar_ = new PickerMonthCalendar(calendarParams, this);
    auto* calendarBox = new QWidget(this);
    auto* calendarLayout = new QVBoxLayout(calendarBox);
    calendarLayout->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd, OrloSpacing::kMd);
    calendarLayout->addWidget(calendar_);
    column->addWidget(calendarBox);

    const int pillHeight = int(std::ceil(6 + datePickerPillStyle().lineHeight() + 6));
    if (options_.withTime) {
        column->addWidget(new ElegantPickerLine(this));
        QHBoxLayout* time = datePickerRow(column, this, pillHeight);
        time->addWidget(datePickerRowLabel(QStringLiteral("Time"), this));
        time->addStretch(1);
        hourPill_ = new ElegantDropdownPill({}, true, [this] { pickHour(); }, this);
        hourPill_->setObjectName(QStringLiteral("ElegantDatePickerHour"));
        time->addWidget(hourPill_);
        time->addSpacing(OrloSpacing::kXs);
        time->addWidget(new ThemedLabel(QStringLiteral(":"), [](const QWidget*) { return AppTheme::bodyLarge().withWeight(600); },
                                        AppTheme::txtSecondary, this));
        time->addSpacing(OrloSpacing::kXs);
        minutePill_ = new ElegantDropdownPill({}, true, [this] { pickMinute(); }, this);
        minutePill_->setObjectName(QStringLiteral("ElegantDatePickerMinute"));
        time->addWidget(minutePill_);
        time->addSpacing(OrloSpacing::kSm);
        meridiemPill_ = new ElegantDropdownPill({}, true, [this] { pickMeridiem(); }, this);
        meridiemPill_->setObjectName(QStringLiteral("ElegantDatePickerMeridiem"));
        time->addWidget(meridiemPill_);

        column->addWidget(new ElegantPickerLine(this));
        QHBoxLayout* zone = datePickerRow(column, this, pillHeight);
        zone->addWidget(datePickerRowLabel(QStringLiteral("Time zone"), this));
        zone->addSpacing(OrloSpacing::kMd);
        if (options_.zoneLabel) {
            auto* fixed = new ThemedLabel(*options_.zoneLabel, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                          AppTheme::txtPrimary, this);
            fixed->setObjectName(QStringLiteral("ElegantDatePickerZoneText"));
            fixed->setMinimumHeight(pillHeight);
            fixed->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            zone->addWidget(fixed, 1);
        } else {
            zonePill_ = new ElegantDropdownPill(tzLabel_, false, [this] { pickZone(); }, this);
            zonePill_->setObjectName(QStringLiteral("ElegantDatePickerZone"));
            zone->addWidget(zonePill_, 1);
        }
        refreshPills();
    }

    column->addWidget(new ElegantPickerLine(this));
    auto* footer = new QWidget(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(OrloSpacing::kMd, OrloSpacing::kSm, OrloSpacing::kMd, OrloSpacing::kSm);
    buttons->setSpacing(0);
    if (options_.onClear) {
        buttons->addWidget(elegant_dialog::quietButton(
            QStringLiteral("Clear due date"),
            [this] {
                const std::function<void()> onClear = options_.onClear;
                const QPointer<ElegantDatePickerDialog> self(this);
                onClear();
                if (self)
                    OverlayHost::close(this);
            },
            QStringLiteral("ElegantDatePickerClear")));
    }
    buttons->addStretch(1);
    buttons->addWidget(elegant_dialog::quietButton(QStringLiteral("Cancel"), [this] { OverlayHost::close(this); },
                                                   QStringLiteral("ElegantDatePickerCancel")));
    buttons->addSpacing(OrloSpacing::kXs);
    TextActionButtonParams doneParams;
    doneParams.onPressed = [this] { OverlayHost::close(this, answer()); };
    auto* done = new TextActionButton(doneParams, footer);
    done->setObjectName(QStringLiteral("ElegantDatePickerDone"));
    done->setChild(new ThemedLabel(QStringLiteral("Done"), [](const QWidget*) { return AppTheme::labelMedium().withWeight(600); },
                                   [](const QWidget*) { return AppTheme::accent(); }));
    buttons->addWidget(done);
    column->addWidget(footer);
}

QDateTime ElegantDatePickerDialog::answer() const
{
    const QTime time = options_.withTime ? QTime(hour_, minute_) : QTime(0, 0);
    if (!initial_.isValid())
        return QDateTime(selected_, time);
    QDateTime result = initial_; // keeps the time zone kind (or zone) of the value it was given
    result.setDate(selected_);
    result.setTime(time);
    return result;
}

void ElegantDatePickerDialog::refreshPills()
{
    if (hourPill_)
        hourPill_->setText(QString::number(hour12()));
    if (minutePill_)
        minutePill_->setText(datePickerTwoDigits(minute_));
    if (meridiemPill_)
        meridiemPill_->setText(isPm() ? QStringLiteral("PM") : QStringLiteral("AM"));
    if (zonePill_)
        zonePill_->setText(tzLabel_);
}

QCoro::Task<void> ElegantDatePickerDialog::pickHour()
{
    QList<ElegantPickerItem<int>> items;
    for (int h = 1; h <= 12; ++h)
        items.append({ h, QString::number(h) });
    const QPointer<ElegantDatePickerDialog> self(this);
    const auto picked = co_await showElegantPicker<int>(this, hour12(), items, QStringLiteral("Hour"));
    if (!self || !picked)
        co_return;
    const int h = picked->value % 12;
    hour_ = isPm() ? h + 12 : h;
    refreshPills();
}

QCoro::Task<void> ElegantDatePickerDialog::pickMinute()
{
    QList<ElegantPickerItem<int>> items;
    for (int m = 0; m < 60; m += 5)
        items.append({ m, datePickerTwoDigits(m) });
    const QPointer<ElegantDatePickerDialog> self(this);
    const auto picked = co_await showElegantPicker<int>(this, minute_, items, QStringLiteral("Minute"));
    if (!self || !picked)
        co_return;
    minute_ = picked->value;
    refreshPills();
}

QCoro::Task<void> ElegantDatePickerDialog::pickMeridiem()
{
    const QList<ElegantPickerItem<bool>> items { { false, QStringLiteral("AM") }, { true, QStringLiteral("PM") } };
    const QPointer<ElegantDatePickerDialog> self(this);
    const auto picked = co_await showElegantPicker<bool>(this, isPm(), items, QStringLiteral("AM / PM"));
    if (!self || !picked)
        co_return;
    hour_ = hour_ % 12 + (picked->value ? 12 : 0);
    refreshPills();
}

QCoro::Task<void> ElegantDatePickerDialog::pickZone()
{
    QList<ElegantPickerItem<QString>> items;
    for (const QString& option : elegantZoneOptions(elegantLocalZoneLabel()))
        items.append({ option, option });
    const QPointer<ElegantDatePickerDialog> self(this);
    const auto picked = co_await showElegantPicker<QString>(this, tzLabel_, items, QStringLiteral("Time zone"));
    if (!self || !picked)
        co_return;
    tzLabel_ = picked->value;
    refreshPills();
}

QCoro::Task<std::optional<QDateTime>> showElegantDatePicker(QWidget* context, QDateTime initial, QString title,
                                                            ElegantDatePickerOptions options)
{
    OverlayHost* host = OverlayHost::of(context);
    if (!host)
        co_return std::nullopt;
    auto* content = new ElegantDatePickerDialog(initial, title, std::move(options));
    auto* frame = new ElegantPickerFrame(title, content, ElegantListPicker::kMinWidth, ElegantDatePickerDialog::kMaxWidth);
    frame->setObjectName(QStringLiteral("ElegantDatePicker"));
    DialogOptions dialogOptions;
    ModalPresence::instance().enter();
    const std::optional<QVariant> answer = co_await host->showDialog(frame, dialogOptions, ElegantPickerFrame::kWindowInset, ElegantPickerFrame::barrierColor());
    ModalPresence::instance().exit();
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    co_return answer->toDateTime();
}
