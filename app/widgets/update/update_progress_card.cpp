#include "widgets/update/update_progress_card.h"

#include "platform/windows_package.h"
#include "services/update/update_service.h"
#include "toolkit/error_hooks.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/primary_button.h"
#include "theme/toast.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "widgets/update/update_view_parts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr int kProgressCardBadge = 24;
constexpr int kProgressCardGap = 10;
constexpr int kProgressCardButtonHeight = 36;
constexpr qreal kProgressTrackAlpha = 0.16;

} // namespace

UpdateProgressBar::UpdateProgressBar(QWidget* parent)
    : QWidget(parent)
    , fraction_(new AnimatedValue(0, kAnimationMs, QEasingCurve::Linear, this))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(fraction_, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void UpdateProgressBar::setFraction(qreal fraction)
{
    fraction = std::clamp<qreal>(fraction, 0, 1);
    if (isVisible())
        fraction_->animateTo(fraction);
    else
        fraction_->jumpTo(fraction);
}

qreal UpdateProgressBar::targetFraction() const
{
    return fraction_->target();
}

qreal UpdateProgressBar::drawnFraction() const
{
    return fraction_->value();
}

void UpdateProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(rect());
    const qreal radius = track.height() / 2;
    painter.setBrush(ColorMath::withAlpha(AppTheme::accent(), kProgressTrackAlpha));
    painter.drawRoundedRect(track, radius, radius);
    const qreal filled = track.width() * fraction_->value();
    if (filled <= 0)
        return;
    painter.setBrush(AppTheme::accentGradient(track));
    painter.drawRoundedRect(QRectF(track.left(), track.top(), filled, track.height()), radius, radius);
}

UpdateProgressCard::UpdateProgressCard(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UpdateProgressCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ElegantCardParams cardParams;
    cardParams.elevation = ElegantElevation::lifted;
    cardParams.bordered = true;
    card_ = new ElegantCard(cardParams, this);
    outer->addWidget(card_);

    auto* body = new QWidget;
    column_ = new QVBoxLayout(body);
    QVBoxLayout* column = column_;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kProgressCardGap);

    auto* header = new QHBoxLayout;
    header->setSpacing(kProgressCardGap);
    header->addWidget(new UpdateMonogramBadge(kProgressCardBadge));
    title_ = new UpdateLabel(AppTheme::labelMedium().withWeight(600), &AppTheme::txtPrimary);
    title_->setObjectName(QStringLiteral("UpdateProgressTitle"));
    header->addWidget(title_, 1);
    close_ = new UpdateCloseButton([] { UpdateService::instance().progress().setValue(UpdateProgress::idle()); });
    close_->setObjectName(QStringLiteral("UpdateProgressClose"));
    header->addWidget(close_);
    column->addLayout(header);

    bar_ = new UpdateProgressBar;
    bar_->setObjectName(QStringLiteral("UpdateProgressBar"));
    column->addWidget(bar_);
    percent_ = new UpdateLabel(AppTheme::labelSmall(), &AppTheme::txtSecondary);
    percent_->setObjectName(QStringLiteral("UpdateProgressPercent"));
    column->addWidget(percent_);
    text_ = new UpdateLabel(AppTheme::bodySmall(), &AppTheme::txtBody);
    text_->setObjectName(QStringLiteral("UpdateProgressText"));
    column->addWidget(text_);
    card_->setChild(body);

    if (parent)
        parent->installEventFilter(this);
    // Toasts in the same corner stack above the card instead of covering it.
    ToastQueue::instance().keepClear(this);
    connect(&UpdateService::instance().progress(), &ChangeNotifier::changed, this, &UpdateProgressCard::refresh);
    connect(&UpdateService::instance().available(), &ChangeNotifier::changed, this, &UpdateProgressCard::refresh);
    refresh();
}

void UpdateProgressCard::refresh()
{
    UpdateService& service = UpdateService::instance();
    const std::shared_ptr<const UpdateInfo> update = service.available().value();
    state_ = UpdateProgressCardState::from(service.progress().value(), update ? update->version : QString(),
                                           WindowsPackage::isPackaged());
    setVisible(state_.visible);
    if (!state_.visible)
        return;
    title_->setText(state_.title);
    close_->setVisible(state_.closable);
    bar_->setVisible(state_.barFraction.has_value());
    percent_->setVisible(state_.barFraction.has_value());
    if (state_.barFraction) {
        bar_->setFraction(*state_.barFraction);
        percent_->setText(state_.percentText);
    }
    text_->setVisible(state_.text.has_value());
    text_->setText(state_.text.value_or(QString()));
    showButton(state_.button);
    place();
    raise();
}

void UpdateProgressCard::showButton(UpdateCardButton kind)
{
    if (kind == buttonKind_)
        return;
    buttonKind_ = kind;
    delete button_;
    button_ = nullptr;
    if (kind == UpdateCardButton::None)
        return;
    PrimaryButtonParams params;
    params.height = kProgressCardButtonHeight;
    params.width = std::numeric_limits<qreal>::infinity();
    if (kind == UpdateCardButton::RestartToUpdate) {
        params.text = QStringLiteral("Restart to update");
        params.onPressed = [] { ErrorHooks::guardDetached(UpdateService::instance().restartToUpdate()); };
    } else {
        params.text = QStringLiteral("Try again");
        params.onPressed = [] { ErrorHooks::guardDetached(UpdateService::instance().startDownloadAndPrepare()); };
    }
    button_ = new PrimaryButton(params);
    button_->setObjectName(QStringLiteral("UpdateProgressButton"));
    column_->addWidget(button_);
    button_->show();
}

// Lower right corner of the parent, as wide as the content wants within the card's limits.
void UpdateProgressCard::place()
{
    QWidget* host = parentWidget();
    if (!host)
        return;
    if (QLayout* own = layout())
        own->activate();
    const int wanted = std::max(sizeHint().width(), minimumSizeHint().width());
    const int width = std::clamp(wanted, kMinWidth, std::min(kMaxWidth, std::max(kMinWidth, host->width() - 2 * kRightInset)));
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    setGeometry(host->width() - kRightInset - width, host->height() - kBottomInset - height, width, height);
}

// The content's wrapped height is known once its layout has run: place the card again then.
bool UpdateProgressCard::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && state_.visible)
        place();
    return handled;
}

bool UpdateProgressCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && state_.visible)
        place();
    return QWidget::eventFilter(watched, event);
}
