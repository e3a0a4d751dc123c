#include "theme/ui/elegant/surfaces/elegant_empty_state.h"

#include "theme/ui/elegant/text/themed_label.h"
#include "theme/active_theme.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/clean_container.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/responsive/responsive_utils.h"
#include "theme/ui/responsive/width_band.h"

#include <QEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace {

// The 36 by 36 glyph in the tertiary text colour: an SVG painted source-in, or an icon-font glyph.
class EmptyStateGlyph : public QWidget {
public:
    EmptyStateGlyph(std::optional<QChar> icon, std::optional<QString> svg, QWidget* parent)
        : QWidget(parent)
        , icon_(icon)
        , svg_(std::move(svg))
    {
        setFixedSize(36, 36);
        QObject::connect(&ActiveTheme::instance(), &ChangeNotifier::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor ink = AppTheme::txtTertiary(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (svg_) {
            const qreal ratio = devicePixelRatioF();
            QImage image(QSize(36, 36) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter layer(&image);
                QSvgRenderer renderer(*svg_);
                renderer.render(&layer, QRectF(0, 0, 36, 36));
                layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
                layer.fillRect(QRectF(0, 0, 36, 36), ink);
            }
            painter.drawImage(QPointF(0, 0), image);
            return;
        }
        if (icon_)
            AppIcons::paintGlyph(painter, QRectF(0, 0, 36, 36), *icon_, 36, ink);
    }

private:
    std::optional<QChar> icon_;
    std::optional<QString> svg_;
};

} // namespace

ElegantEmptyState::ElegantEmptyState(ElegantEmptyStateParams params, QWidget* parent)
    : QWidget(parent)
    , action_(params.action)
    , outer_(new QVBoxLayout(this))
{
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (params.svgAsset || params.icon) {
        glyph_ = new EmptyStateGlyph(params.svgAsset ? std::nullopt : params.icon, params.svgAsset, column);
        layout->addWidget(glyph_, 0, Qt::AlignHCenter);
        layout->addSpacing(OrloSpacing::kLg);
    }
    title_ = new ThemedLabel(
        params.title,
        [](const QWidget* context) { return AppTheme::weighted(context, AppTheme::headingSmall().withWeight(600)); },
        &AppTheme::txtPrimary, column);
    title_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title_->setWordWrap(true);
    layout->addWidget(title_);
    const bool hasMessage = params.message.has_value();
    if (hasMessage || action_)
        layout->addSpacing(hasMessage ? OrloSpacing::kSm : OrloSpacing::kLg);
    if (hasMessage) {
        message_ = new ThemedLabel(*params.message, [](const QWidget*) { return AppTheme::bodyMedium(); },
                                   &AppTheme::txtSecondary, column);
        message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        message_->setWordWrap(true);
        layout->addWidget(message_);
        if (action_)
            layout->addSpacing(OrloSpacing::kLg);
    }
    if (action_)
        layout->addWidget(action_, 0, Qt::AlignHCenter);

    ElegantCardParams card;
    card.padding = QMargins(OrloSpacing::kXxl, OrloSpacing::kXxl, OrloSpacing::kXxl, OrloSpacing::kXxl);
    card.elevation = ElegantElevation::flat;
    card.radius = OrloRadius::kSm;
    card_ = new ElegantCard(card, this);
    card_->setChild(column);
    outer_->addWidget(card_);
    outer_->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    resolve();
}

void ElegantEmptyState::resolve()
{
    const bool bare = !ContentBandScope::isInside(this) && !hasAncestorOfType<ElegantCard>(this)
        && !hasAncestorOfType<CleanContainer>(this);
    if (bare == (band_ != nullptr))
        return;
    if (bare) {
        outer_->removeWidget(card_);
        band_ = new WidthBand(card_, {}, this);
        outer_->insertWidget(0, band_);
    } else {
        band_->bandLayout()->removeWidget(card_);
        card_->setParent(this);
        outer_->insertWidget(0, card_);
        card_->show();
        delete band_.data();
    }
}

bool ElegantEmptyState::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        resolve();
    return handled;
}
