#include "theme/ui/environment/view_environment_scaffold.h"

#include "theme/active_theme.h"
#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "theme/color_math.h"
#include "theme/shadow_caster.h"
#include "theme/ui/elegant/figures/elegant_tone_chip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

QList<BoxShadow> environmentChipShadows()
{
    BoxShadow near;
    near.color = AppTheme::color(nullptr, OrloColor::shadowSoftNear);
    near.offset = QPointF(0, 1);
    near.blurRadius = 3;
    BoxShadow far;
    far.color = AppTheme::color(nullptr, OrloColor::shadowSoftFar);
    far.offset = QPointF(0, 2);
    far.blurRadius = 8;
    far.spreadRadius = -1;
    return { near, far };
}

// One line of subtitle text cut with an ellipsis; it takes whatever width the row leaves it.
class EnvironmentSubtitleLabel : public QWidget {
public:
    explicit EnvironmentSubtitleLabel(QWidget* parent)
        : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setText(const QString& text)
    {
        text_ = text;
        update();
    }
    QString shownText() const
    {
        return QFontMetricsF(AppTheme::bodySmall().font()).elidedText(text_, Qt::ElideRight, width());
    }
    QSize sizeHint() const override { return QSize(0, qCeil(AppTheme::bodySmall().lineHeight())); }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(AppTheme::bodySmall().font());
        painter.setPen(AppTheme::txtSecondary(this));
        painter.drawText(QRectF(rect()), Qt::AlignVCenter | Qt::AlignLeft, shownText());
    }

private:
    QString text_;
};

QWidget* environmentSlot(const QMargins& margins, QWidget* parent)
{
    auto* slot = new QWidget(parent);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return slot;
}

void environmentPlace(QWidget* slot, QWidget* previous, QWidget* next)
{
    if (previous == next)
        return;
    if (previous && previous->parentWidget() == slot)
        previous->deleteLater();
    if (previous)
        previous->hide();
    if (next) {
        slot->layout()->addWidget(next);
        next->show();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
EnvironmentRailChip::EnvironmentRailChip(EnvironmentRailItem item, bool selected, QWidget* parent)
    : PressableWidget(parent)
    , item_(std::move(item))
    , selected_(selected)
    , selection_(new AnimatedValue(selected ? 1 : 0, kAnimationMs, QEasingCurve::Linear, this))
    , shadow_(new ShadowCaster(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(item_.label);
    setAccessibleDescription(item_.detail);
    shadow_->setShadows(environmentChipShadows(), 6);
    shadow_->setOpacity(selection_->value());
    connect(selection_, &AnimatedValue::changed, this, [this] {
        shadow_->setOpacity(selection_->value());
        updateGeometry();
        update();
    });
}

void EnvironmentRailChip::setItem(const EnvironmentRailItem& item)
{
    item_ = item;
    setAccessibleName(item_.label);
    setAccessibleDescription(item_.detail);
    updateGeometry();
    update();
}

void EnvironmentRailChip::setSelected(bool selected, bool animate)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    if (animate)
        selection_->animateTo(selected ? 1 : 0);
    else
        selection_->jumpTo(selected ? 1 : 0);
    shadow_->setOpacity(selection_->value());
    update();
}

QColor EnvironmentRailChip::labelColor() const
{
    // The selected fill is light in both themes: on a dark theme the label moves to the light theme's ink
    // with the fill, so that it stays readable.
    const QColor ink = AppTheme::txtPrimary(this);
    if (!AppTheme::isDark(this))
        return ink;
    static const QColor lightInk = OrloTokens::light().txtPrimary;
    return ColorMath::lerp(ink, lightInk, selection_->value());
}

qreal EnvironmentRailChip::selection() const { return selection_->value(); }

bool EnvironmentRailChip::isAnimating() const { return selection_->isRunning(); }

int EnvironmentRailChip::labelWeight() const { return qRound(500 + 100 * selection_->value()); }

QColor EnvironmentRailChip::fillColor() const
{
    return ColorMath::lerp(ColorMath::withAlpha(AppTheme::color(this, OrloColor::environmentSelectedFill), 0), AppTheme::color(this, OrloColor::environmentSelectedFill),
                           selection_->value());
}

QSize EnvironmentRailChip::sizeHint() const
{
    const QFontMetricsF label(AppTheme::labelMedium().withWeight(600).font());
    const QFontMetricsF detail(AppTheme::caption().font());
    const qreal text = qMax(label.horizontalAdvance(item_.label), detail.horizontalAdvance(item_.detail));
    const int width = qMin(kMaxWidth, qCeil(12 + 7 + 8 + text + 12));
    const int height = qCeil(8 + AppTheme::labelMedium().lineHeight() + AppTheme::caption().lineHeight() + 8);
    return QSize(width, height);
}

void EnvironmentRailChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), OrloRadius::kSm, OrloRadius::kSm);
    painter.fillPath(box, fillColor());

    const TextStyle labelStyle = AppTheme::labelMedium().withWeight(labelWeight());
    const TextStyle detailStyle = AppTheme::caption();
    const qreal labelHeight = labelStyle.lineHeight();
    const qreal detailHeight = detailStyle.lineHeight();
    const qreal top = (height() - labelHeight - detailHeight) / 2;
    const qreal textLeft = 12 + 7 + 8;
    const qreal textWidth = qMax<qreal>(0, width() - textLeft - 12);

    painter.setPen(Qt::NoPen);
    painter.setBrush(ElegantToneColors::resolve(this, item_.tone));
    painter.drawEllipse(QRectF(12, (height() - 7) / 2.0, 7, 7));

    painter.setFont(labelStyle.font());
    painter.setPen(labelColor());
    painter.drawText(QRectF(textLeft, top, textWidth, labelHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(labelStyle.font()).elidedText(item_.label, Qt::ElideRight, textWidth));
    painter.setFont(detailStyle.font());
    painter.setPen(AppTheme::txtSecondary(this));
    painter.drawText(QRectF(textLeft, top + labelHeight, textWidth, detailHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetricsF(detailStyle.font()).elidedText(item_.detail, Qt::ElideRight, textWidth));
}

void EnvironmentRailChip::trigger()
{
    const auto tap = onTap_;
    tap();
}

// ---------------------------------------------------------------------------------------------------------
ViewEnvironmentScaffold::ViewEnvironmentScaffold(ViewEnvironmentScaffoldParams params, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("environmentScroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);

    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    column_ = new QVBoxLayout(content);
    column_->setSpacing(0);

    subtitleRow_ = new QWidget(content);
    subtitleRow_->setObjectName(QStringLiteral("environmentSubtitleRow"));
    auto* subtitleLayout = new QHBoxLayout(subtitleRow_);
    subtitleLayout->setContentsMargins(OrloSpacing::kLg, OrloSpacing::kSm, OrloSpacing::kLg, OrloSpacing::kMd);
    subtitleLayout->setSpacing(0);
    subtitleLayout->addWidget(new EnvironmentSubtitleLabel(subtitleRow_), 1);
    column_->addWidget(subtitleRow_);

    stageSlot_ = environmentSlot({}, content);
    column_->addWidget(stageSlot_);

    railBlock_ = environmentSlot({ 0, 12, 0, 0 }, content);
    railScroll_ = new QScrollArea(railBlock_);
    railScroll_->setObjectName(QStringLiteral("environmentRail"));
    railScroll_->setFrameShape(QFrame::NoFrame);
    railScroll_->setFixedHeight(kRailHeight);
    railScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    railScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    railScroll_->setWidgetResizable(true);
    auto* railContent = new QWidget();
    railRow_ = new QHBoxLayout(railContent);
    railRow_->setContentsMargins(OrloSpacing::kLg, 0, OrloSpacing::kLg, 0);
    railRow_->setSpacing(OrloSpacing::kSm);
    railRow_->addStretch(1);
    railScroll_->setWidget(railContent);
    railBlock_->layout()->addWidget(railScroll_);
    column_->addWidget(railBlock_);

    column_->addSpacing(OrloSpacing::kLg);
    footerSlot_ = environmentSlot({ 16, 0, 16, 0 }, content);
    column_->addWidget(footerSlot_);
    column_->addSpacing(OrloSpacing::kXl);
    inspectorSlot_ = environmentSlot({ 16, 0, 16, 0 }, content);
    column_->addWidget(inspectorSlot_);
    column_->addSpacing(OrloSpacing::kXxxl);
    column_->addStretch(1);
    scroll_->setWidget(content);

    for (QScrollArea* area : { scroll_, railScroll_ }) {
        area->viewport()->setAutoFillBackground(false);
        area->widget()->setAutoFillBackground(false);
        area->setAutoFillBackground(false);
    }
    applyPalette();
    connect(&ActiveTheme::instance(), &ActiveTheme::changed, this, [this] { applyPalette(); });

    const ViewEnvironmentScaffoldParams none;
    params_ = std::move(params);
    rebuild(none);
}

void ViewEnvironmentScaffold::applyPalette()
{
    const QPalette palette = AppTheme::of(this).palette();
    scroll_->setPalette(palette);
    scroll_->verticalScrollBar()->setPalette(palette);
}

void ViewEnvironmentScaffold::setParams(ViewEnvironmentScaffoldParams params)
{
    const ViewEnvironmentScaffoldParams previous = params_;
    params_ = std::move(params);
    rebuild(previous);
}

void ViewEnvironmentScaffold::rebuild(const ViewEnvironmentScaffoldParams& previous)
{
    column_->setContentsMargins(params_.padding);
    static_cast<EnvironmentSubtitleLabel*>(subtitleRow_->layout()->itemAt(0)->widget())->setText(params_.subtitle);
    if (previous.statusChip != params_.statusChip) {
        if (previous.statusChip)
            previous.statusChip->deleteLater();
        if (params_.statusChip) {
            static_cast<QHBoxLayout*>(subtitleRow_->layout())->addWidget(params_.statusChip, 0, Qt::AlignVCenter);
            params_.statusChip->show();
        }
    }
    environmentPlace(stageSlot_, previous.stage, params_.stage);
    environmentPlace(footerSlot_, previous.stageFooter, params_.stageFooter);
    environmentPlace(inspectorSlot_, previous.inspector, params_.inspector);

    // Chips are kept by id so that a change of selection animates on the chip that stays.
    QHash<QString, EnvironmentRailChip*> byId;
    for (const QPointer<EnvironmentRailChip>& chip : std::as_const(chips_)) {
        if (chip)
            byId.insert(chip->item().id, chip);
    }
    QList<QPointer<EnvironmentRailChip>> next;
    for (const EnvironmentRailItem& item : std::as_const(params_.railItems)) {
        const bool selected = item.id == params_.selectedId;
        EnvironmentRailChip* chip = byId.take(item.id);
        if (chip) {
            chip->setItem(item);
            chip->setSelected(selected, true);
        } else {
            chip = new EnvironmentRailChip(item, selected);
        }
        const QString id = item.id;
        chip->setOnTap([this, id] {
            if (params_.onSelect)
                params_.onSelect(id);
        });
        railRow_->removeWidget(chip);
        railRow_->insertWidget(static_cast<int>(next.size()), chip, 0, Qt::AlignVCenter);
        chip->show();
        next.append(chip);
    }
    for (EnvironmentRailChip* stale : std::as_const(byId))
        stale->deleteLater();
    chips_ = next;
    railBlock_->setVisible(hasRail());
}

bool ViewEnvironmentScaffold::hasRail() const { return params_.railItems.size() > 1; }

QList<EnvironmentRailChip*> ViewEnvironmentScaffold::railChips() const
{
    QList<EnvironmentRailChip*> out;
    for (const QPointer<EnvironmentRailChip>& chip : chips_) {
        if (chip)
            out.append(chip);
    }
    return out;
}

QString ViewEnvironmentScaffold::shownSubtitle() const
{
    return static_cast<EnvironmentSubtitleLabel*>(subtitleRow_->layout()->itemAt(0)->widget())->shownText();
}
