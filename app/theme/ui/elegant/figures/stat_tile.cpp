#include "theme/ui/elegant/figures/stat_tile.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/figures/figure_text.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr qreal kStatTileCompactPadding = OrloSpacing::kMd;

} // namespace

// The figure over the label, painted; its height follows the width it gets.
class ElegantStatTile::Body : public QWidget {
public:
    explicit Body(ElegantStatTile* tile)
        : QWidget(tile)
        , tile_(tile)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QStringList figureLines(qreal width) const
    {
        const auto& params = tile_->params();
        return FigureText::lines(tile_->figureStyle(), params.value, width, params.compact ? 2 : 0);
    }
    QStringList labelLines(qreal width) const
    {
        return FigureText::lines(tile_->labelStyle(), tile_->params().label, width);
    }
    qreal contentHeight(qreal width) const
    {
        return figureLines(width).size() * tile_->figureStyle().lineHeight() + tile_->figureGap()
            + labelLines(width).size() * tile_->labelStyle().lineHeight();
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qCeil(contentHeight(width)); }
    QSize sizeHint() const override
    {
        const qreal w = std::ceil(qMax(FigureText::width(tile_->figureStyle(), tile_->params().value),
                                       FigureText::width(tile_->labelStyle(), tile_->params().label)));
        return { qCeil(w), heightForWidth(qCeil(w)) };
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& params = tile_->params();
        const TextStyle figure = tile_->figureStyle();
        const QStringList lines = figureLines(width());
        FigureText::paint(p, QRectF(0, 0, width(), lines.size() * figure.lineHeight()), figure,
                          ElegantToneColors::resolveText(this, params.tone), lines);
        const qreal top = lines.size() * figure.lineHeight() + tile_->figureGap();
        const TextStyle label = tile_->labelStyle();
        const QStringList labelText = labelLines(width());
        FigureText::paint(p, QRectF(0, top, width(), labelText.size() * label.lineHeight()), label,
                          AppTheme::txtSecondary(this), labelText);
    }

private:
    ElegantStatTile* tile_;
};

ElegantStatTile::ElegantStatTile(ElegantStatTileParams params, QWidget* parent)
    : PressableWidget(parent)
    , params_(std::move(params))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    rebuild();
}

void ElegantStatTile::setParams(ElegantStatTileParams params)
{
    params_ = std::move(params);
    rebuild();
}

TextStyle ElegantStatTile::figureStyle() const
{
    if (params_.compact)
        return TextStyle { {}, 22, 600, std::nullopt, 1.1, std::nullopt };
    return TextStyle { {}, 28, 700, std::nullopt, 1.0, std::nullopt };
}

TextStyle ElegantStatTile::labelStyle() const
{
    if (params_.compact)
        return TextStyle { {}, 12, 400, 0.0, 1.3, std::nullopt };
    return TextStyle { {}, 14, 300, 0.25, 1.2, std::nullopt };
}

void ElegantStatTile::rebuild()
{
    if (card_) {
        delete card_.data(); // takes the body with it
        body_ = nullptr;
    }
    delete body_;
    body_ = new Body(this);
    if (params_.compact) {
        const int pad = int(kStatTileCompactPadding);
        layout_->setContentsMargins(pad, pad, pad, pad);
        layout_->addWidget(body_);
        setCursor(params_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
        setFocusPolicy(params_.onTap ? Qt::TabFocus : Qt::NoFocus);
    } else {
        layout_->setContentsMargins(0, 0, 0, 0);
        ElegantCardParams cardParams;
        cardParams.padding = QMargins(OrloSpacing::kLg, OrloSpacing::kMd, OrloSpacing::kLg, OrloSpacing::kMd);
        cardParams.elevation = ElegantElevation::standard;
        cardParams.onTap = params_.onTap;
        card_ = new ElegantCard(cardParams, this);
        card_->setChild(body_);
        card_->setAccessibleName(params_.value + QStringLiteral(" ") + params_.label);
        layout_->addWidget(card_);
        unsetCursor();
        setFocusPolicy(Qt::NoFocus);
    }
    if (!acceptsPress())
        clearPointerState();
    setAccessibleName(params_.value + QStringLiteral(" ") + params_.label);
    updateGeometry();
    update();
}

QStringList ElegantStatTile::figureLines() const
{
    return static_cast<Body*>(body_)->figureLines(body_->width());
}

int ElegantStatTile::heightForWidth(int width) const
{
    const auto* body = static_cast<const Body*>(body_);
    if (params_.compact)
        return body->heightForWidth(width - 2 * int(kStatTileCompactPadding)) + 2 * int(kStatTileCompactPadding);
    return body->heightForWidth(width - 32) + 24;
}

QSize ElegantStatTile::sizeHint() const
{
    const QSize body = body_->sizeHint();
    const int pad = params_.compact ? 2 * int(kStatTileCompactPadding) : 32;
    const int w = body.width() + pad;
    return { w, heightForWidth(w) };
}

void ElegantStatTile::paintEvent(QPaintEvent*)
{
    if (!params_.compact)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (params_.onTap && (isHovered() || isPressed()))
        p.fillPath(outline, AppTheme::subtleOverlay(this, isPressed() ? 0.08 : 0.05));
    p.setPen(QPen(AppTheme::inkHairline(this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

void ElegantStatTile::trigger()
{
    const auto tap = params_.onTap;
    tap();
}
