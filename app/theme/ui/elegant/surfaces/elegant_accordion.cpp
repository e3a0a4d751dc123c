#include "theme/ui/elegant/surfaces/elegant_accordion.h"

#include "theme/animated_value.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/ui/elegant/buttons/elegant_button_accessible.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"

#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr char16_t kAccordionChevron = 0xE06D;

class AccordionChevron : public QWidget {
public:
    explicit AccordionChevron(const ElegantAccordion* owner)
        : owner_(owner)
    {
        setFixedSize(18, 18);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(owner_->chevronTurns() * 360);
        AppIcons::paintGlyph(p, QRectF(-9, -9, 18, 18), QChar(kAccordionChevron), 18, AppTheme::txtSecondary(this));
    }

private:
    const ElegantAccordion* owner_;
};

} // namespace

ElegantAccordion::ElegantAccordion(QWidget* header, QWidget* body, ElegantAccordionParams params, QWidget* parent)
    : QWidget(parent)
    , params_(std::move(params))
    , expanded_(params_.expanded.value_or(params_.initiallyExpanded))
{
    ElegantCardParams cardParams;
    cardParams.padding = QMargins();
    cardParams.radius = OrloRadius::kSm;
    cardParams.toneColor = params_.tint;
    cardParams.elevation = ElegantElevation::standard;
    card_ = new ElegantCard(cardParams);

    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);

    headerRow_ = new ElegantAccordionHeader(this);
    auto* row = new QHBoxLayout(headerRow_);
    row->setContentsMargins(params_.headerPadding);
    row->setSpacing(0);
    if (params_.leading) {
        row->addWidget(params_.leading);
        row->addSpacing(OrloSpacing::kMd);
    }
    if (header)
        row->addWidget(header, 1);
    else
        row->addStretch(1);
    if (params_.trailing) {
        row->addSpacing(OrloSpacing::kMd);
        row->addWidget(params_.trailing);
    }
    row->addSpacing(OrloSpacing::kSm);
    headerRow_->chevron_ = new AccordionChevron(this);
    row->addWidget(headerRow_->chevron_);
    columnLayout->addWidget(headerRow_);

    bodyPart_ = new QWidget;
    auto* bodyLayout = new QVBoxLayout(bodyPart_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(new ElegantDivider(std::nullopt, 0.04));
    auto* padded = new QWidget;
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(params_.bodyPadding);
    if (body)
        paddedLayout->addWidget(body);
    bodyLayout->addWidget(padded);
    columnLayout->addWidget(bodyPart_);
    card_->setChild(column);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card_);

    controller_ = new AnimatedValue(expanded_ ? 1 : 0, kDurationMs, QEasingCurve::Linear, this);
    connect(controller_, &AnimatedValue::changed, this, &ElegantAccordion::applyProgress);
    connect(controller_, &AnimatedValue::finished, this, &ElegantAccordion::applyProgress);
    applyProgress();
}

qreal ElegantAccordion::progress() const
{
    return controller_->value();
}

qreal ElegantAccordion::chevronTurns() const
{
    return 0.5 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress());
}

void ElegantAccordion::finishAnimation()
{
    controller_->jumpTo(expanded_ ? 1 : 0);
    applyProgress();
}

void ElegantAccordion::applyProgress()
{
    const qreal size = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(progress());
    if (size <= 0) {
        // Folded: nothing inside can hold or take the keyboard focus.
        if (bodyPart_->isAncestorOf(QApplication::focusWidget()))
            headerRow_->setFocus();
        bodyPart_->setVisible(false);
    } else {
        bodyPart_->setVisible(true);
        const int full = bodyPart_->sizeHint().height();
        bodyPart_->setMaximumHeight(size >= 1 ? QWIDGETSIZE_MAX : int(full * size));
    }
    headerRow_->chevron_->update();
}

void ElegantAccordion::toggle()
{
    if (params_.expanded.has_value()) {
        if (params_.onToggle)
            params_.onToggle(!expanded_);
        return;
    }
    expanded_ = !expanded_;
    controller_->animateTo(expanded_ ? 1 : 0);
    if (params_.onToggle)
        params_.onToggle(expanded_);
}

void ElegantAccordion::setExpanded(std::optional<bool> expanded)
{
    const std::optional<bool> previous = params_.expanded;
    params_.expanded = expanded;
    if (!expanded || expanded == previous)
        return;
    if (*expanded != expanded_) {
        expanded_ = *expanded;
        controller_->animateTo(expanded_ ? 1 : 0);
    }
}

ElegantAccordionHeader::ElegantAccordionHeader(ElegantAccordion* owner, QWidget* parent)
    : PressableWidget(parent)
    , owner_(owner)
{
    ElegantButtonAccessible::install();
    setProperty("elegantEnabled", true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ElegantAccordionHeader::activate()
{
    owner_->toggle();
}

void ElegantAccordionHeader::paintEvent(QPaintEvent*)
{
    if (!isHovered())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::subtleOverlay(this, 0.03));
    p.drawRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
}
