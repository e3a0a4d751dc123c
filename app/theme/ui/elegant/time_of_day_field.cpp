#include "theme/ui/elegant/time_of_day_field.h"

#include "pages/common/themed_label.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_segmented_control.h"
#include "toolkit/overlay_host.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTimeMenuWidth = 120;
constexpr int kTimeMenuRowHeight = 36;
constexpr int kTimeMenuMaxHeight = 288;

// One choice of the list; closes the popup with its value.
class TimeMenuRow : public QWidget {
public:
    TimeMenuRow(int value, QString text, bool chosen, QWidget* parent)
        : QWidget(parent)
        , value_(value)
        , text_(std::move(text))
        , chosen_(chosen)
    {
        setFixedHeight(kTimeMenuRowHeight);
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text_);
        setObjectName(QStringLiteral("time-choice-") + text_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (chosen_ || underMouse())
            painter.fillRect(rect().adjusted(4, 1, -4, -1), AppTheme::subtleOverlay(this, chosen_ ? 0.08 : 0.05));
        const TextStyle style = AppTheme::labelMedium().withWeight(chosen_ ? 600 : 400);
        painter.setFont(style.font());
        painter.setPen(AppTheme::txtPrimary(this));
        painter.drawText(QRectF(rect()).adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            OverlayHost::close(this, value_);
    }

private:
    int value_;
    QString text_;
    bool chosen_;
};

class TimeMenu : public QWidget {
public:
    TimeMenu(const QList<std::pair<int, QString>>& choices, int chosen)
    {
        setAutoFillBackground(false);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 4, 0, 4);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const auto& [value, text] : choices) {
            auto* row = new TimeMenuRow(value, text, value == chosen, list);
            rows->addWidget(row);
            if (value == chosen)
                chosenRow_ = row;
        }
        scroll->setWidget(list);
        QPalette palette = scroll->palette();
        palette.setColor(QPalette::Window, AppTheme::bgCard(this));
        scroll->setPalette(palette);
        scroll->viewport()->setAutoFillBackground(false);
        list->setAutoFillBackground(false);
        outer->addWidget(scroll);
        scroll_ = scroll;
        const int height = std::min<int>(kTimeMenuMaxHeight, int(choices.size()) * kTimeMenuRowHeight);
        setFixedSize(kTimeMenuWidth, height + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::inkHairline(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // The list opens with the current choice in view.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (chosenRow_)
            scroll_->ensureWidgetVisible(chosenRow_, 0, kTimeMenuRowHeight);
    }

private:
    QScrollArea* scroll_ = nullptr;
    QWidget* chosenRow_ = nullptr;
};

} // namespace

TimeOfDayField::TimeOfDayField(TimeOfDayFieldParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignVCenter);
    hourButton_ = new ElegantDropdownButton({}, this);
    minuteButton_ = new ElegantDropdownButton({}, this);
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
    row->addWidget(hourButton_, 0, Qt::AlignVCenter);
    row->addWidget(colon, 0, Qt::AlignVCenter);
    row->addWidget(minuteButton_, 0, Qt::AlignVCenter);
    row->addSpacing(4);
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
    const auto selectParams = [this](const QString& key, const QString& text, bool hours) {
        ElegantDropdownButtonParams p;
        p.anchorKey = key;
        p.text = text;
        p.height = 32;
        p.fillColor = AppTheme::bgSecondary(this);
        p.opacity = params_.enabled ? 1.0 : 0.5;
        if (params_.enabled)
            p.onTap = [this, hours] { openList(hours); };
        return p;
    };
    hourButton_->setParams(selectParams(QStringLiteral("timeOfDay.hour"), QString::number(shownHour(params_.hour)), true));
    minuteButton_->setParams(selectParams(QStringLiteral("timeOfDay.minute"), minuteLabel(params_.minute), false));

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

void TimeOfDayField::openList(bool hours)
{
    QList<std::pair<int, QString>> choices;
    int chosen = -1;
    if (hours) {
        for (int h = 1; h <= 12; ++h)
            choices.append({ h, QString::number(h) });
        chosen = shownHour(params_.hour);
    } else {
        for (int m : minuteOptions(params_.minute))
            choices.append({ m, minuteLabel(m) });
        chosen = params_.minute;
    }
    QWidget* anchor = hours ? static_cast<QWidget*>(hourButton_) : static_cast<QWidget*>(minuteButton_);
    OverlayHost* host = OverlayHost::of(this);
    if (!host)
        return;
    auto* menu = new TimeMenu(choices, chosen);
    QCoro::connect(host->showPopup(menu, OverlayHost::rectInWindow(anchor)), this,
                   [this, hours](const std::optional<QVariant>& result) {
                       if (!result || !result->isValid())
                           return;
                       if (hours)
                           chooseHour(result->toInt());
                       else
                           chooseMinute(result->toInt());
                   });
}
