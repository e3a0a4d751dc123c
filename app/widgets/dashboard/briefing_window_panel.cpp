#include "widgets/dashboard/briefing_window_panel.h"

#include "models/home/briefing_card_readers.h"
#include "services/dashboard/activity_report_api.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/lists/list_controls.h"
#include "toolkit/error_hooks.h"
#include "widgets/home_v2/period_report_card.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The body's place in the column: after the tab strip and its gap.
constexpr int kBodyIndex = 2;

constexpr BriefingTimeWindow kBriefingWindows[] = { BriefingTimeWindow::today, BriefingTimeWindow::yesterday,
                                                    BriefingTimeWindow::lastWeek, BriefingTimeWindow::lastMonth };

TextStyle briefingChipStyle(bool selected)
{
    TextStyle style = AppTheme::plainText(13, selected ? 600 : 500);
    style.letterSpacing = 0.2;
    return style;
}

} // namespace

BriefingTabChip::BriefingTabChip(QString label, QColor accent, std::function<void()> onTap, QWidget* parent)
    : PressableWidget(parent)
    , label_(std::move(label))
    , accent_(accent)
    , onTap_(std::move(onTap))
{
    setAccessibleName(label_);
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BriefingTabChip::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    if (!isVisible()) {
        fill_ = selected ? 1 : 0;
    } else {
        if (!fillAnimation_) {
            fillAnimation_ = new QVariantAnimation(this);
            fillAnimation_->setDuration(200);
            connect(fillAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
                fill_ = value.toReal();
                update();
            });
        }
        fillAnimation_->stop();
        fillAnimation_->setStartValue(fill_);
        fillAnimation_->setEndValue(selected ? 1.0 : 0.0);
        fillAnimation_->start();
    }
    updateGeometry();
    update();
}

QSize BriefingTabChip::sizeHint() const
{
    const QFontMetricsF metrics(briefingChipStyle(true).font());
    return { int(std::ceil(metrics.horizontalAdvance(label_))) + 24, int(std::ceil(metrics.height())) + 12 };
}

void BriefingTabChip::trigger()
{
    if (onTap_)
        onTap_();
}

void BriefingTabChip::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal radius = box.height() / 2;
    if (fill_ > 0) {
        QColor fill = accent_;
        fill.setAlphaF(0.10 * fill_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, radius, radius);
    }
    if (canPress())
        paintPressWash(painter, radius);
    painter.setFont(briefingChipStyle(selected_).font());
    painter.setPen(selected_ ? accent_ : AppTheme::txtTertiary(this));
    painter.drawText(box, Qt::AlignCenter, label_);
    PressableWidget::paintEvent(event);
}

BriefingWindowPanel::BriefingWindowPanel(HomeWidget card, TileBuilder tileBuilder, QWidget* parent)
    : QWidget(parent)
    , card_(std::move(card))
    , tileBuilder_(std::move(tileBuilder))
    , subjectName_(readSubjectName(card_))
{
    setObjectName(QStringLiteral("briefingWindowPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("briefingTabStrip"));
    auto* wrap = new ElegantWrapLayout(strip, 4, 4);
    wrap->setCentredLines(false);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (BriefingTimeWindow window : kBriefingWindows) {
        auto* chip = new BriefingTabChip(label(window), accent(), [this, window] { select(window); }, strip);
        chip->setSelected(window == active_);
        wrap->addWidget(chip);
        chips_.append(chip);
    }
    column_->addWidget(strip);
    column_->addSpacing(12);
    column_->addStretch(1); // the body goes above it (kBodyIndex); spare height stays below the panel
    showBody();
}

QColor BriefingWindowPanel::accent() const
{
    return AppTheme::accentAdapted(this, card_.color.isValid() ? card_.color : AppTheme::accent());
}

PeriodReportCard* BriefingWindowPanel::reportCard() const
{
    return report_.data();
}

void BriefingWindowPanel::setCard(HomeWidget card)
{
    card_ = std::move(card);
    if (active_ == BriefingTimeWindow::today)
        showBody();
}

std::optional<ReportLoad> BriefingWindowPanel::loadOf(BriefingTimeWindow window) const
{
    const auto it = loads_.constFind(window);
    if (it == loads_.constEnd())
        return std::nullopt;
    return *it;
}

void BriefingWindowPanel::select(BriefingTimeWindow window)
{
    const bool changed = active_ != window;
    active_ = window;
    for (int i = 0; i < chips_.size(); ++i)
        chips_.at(i)->setSelected(kBriefingWindows[i] == window);
    if (changed)
        showBody();
    ensureLoaded(window);
}

void BriefingWindowPanel::ensureLoaded(BriefingTimeWindow window)
{
    if (window == BriefingTimeWindow::today)
        return;
    if (const std::optional<ReportLoad> load = loadOf(window); load && load->status != ReportLoadStatus::error)
        return;
    loads_.insert(window, ReportLoad { ReportLoadStatus::loading, std::nullopt });
    if (window == active_ && report_)
        report_->setLoad(loads_.value(window));
    ErrorHooks::guardDetached(fetch(QPointer<BriefingWindowPanel>(this), card_, window));
}

QCoro::Task<> BriefingWindowPanel::fetch(QPointer<BriefingWindowPanel> self, HomeWidget card, BriefingTimeWindow window)
{
    const ApiResult<PeriodActivityReport> result = co_await fetchModuleActivityReport(std::move(card), window);
    if (!self)
        co_return;
    self->loads_.insert(window, result.ok() ? ReportLoad { ReportLoadStatus::loaded, result.value() }
                                            : ReportLoad { ReportLoadStatus::error, std::nullopt });
    if (window == self->active_ && self->report_)
        self->report_->setLoad(self->loads_.value(window));
}

void BriefingWindowPanel::showBody()
{
    delete tile_;
    delete report_;
    if (active_ == BriefingTimeWindow::today) {
        tile_ = tileBuilder_ ? tileBuilder_(card_) : nullptr;
        if (tile_)
            column_->insertWidget(kBodyIndex, tile_);
        return;
    }
    PeriodReportCardParams params;
    params.window = active_;
    params.accent = accent();
    params.load = loadOf(active_);
    params.retry = [this] { ensureLoaded(active_); };
    params.cardTitle = briefingTitleFor(card_);
    params.subjectName = subjectName_.value_or(QString());
    report_ = new PeriodReportCard(std::move(params), this);
    column_->insertWidget(kBodyIndex, report_);
}
