#include "widgets/home_v2/mobile_deck_card.h"

#include "theme/animated_value.h"
#include "theme/app_theme.h"
#include "utils/widget_visual_layout.h"

#include <QEvent>
#include <QLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The two edge fades over the card's content; they never take a touch.
class DeckCardFades : public QWidget {
public:
    DeckCardFades(AnimatedValue* top, AnimatedValue* bottom, QWidget* parent) : QWidget(parent), top_(top), bottom_(bottom)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor edge = AppTheme::bgCard(this);
        QColor clear = edge;
        clear.setAlpha(0);
        const qreal h = MobileDeckContentCard::kFadeHeight;
        if (top_->value() > 0) {
            p.setOpacity(top_->value());
            QLinearGradient gradient(0, 0, 0, h);
            gradient.setColorAt(0, edge);
            gradient.setColorAt(1, clear);
            p.fillRect(QRectF(0, 0, width(), h), gradient);
        }
        if (bottom_->value() > 0) {
            p.setOpacity(bottom_->value());
            QLinearGradient gradient(0, height(), 0, height() - h);
            gradient.setColorAt(0, edge);
            gradient.setColorAt(1, clear);
            p.fillRect(QRectF(0, height() - h, width(), h), gradient);
        }
    }

private:
    AnimatedValue* top_;
    AnimatedValue* bottom_;
};

int contentHeightFor(QWidget* child, int width)
{
    if (!child)
        return 0;
    if (QLayout* layout = child->layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    if (child->hasHeightForWidth())
        return child->heightForWidth(width);
    return child->sizeHint().height();
}

} // namespace

BoxDecoration mobileDeckCardDecoration(const QWidget* context)
{
    BoxDecoration decoration;
    decoration.fill = AppTheme::bgCard(context);
    decoration.borderColor = AppTheme::bdrHairline(context);
    decoration.borderWidth = 0.5;
    decoration.radius = MobileDeckContentCard::kRadius;
    if (!AppTheme::isDark(context)) {
        decoration.shadows = { BoxShadow { QColor(0, 0, 0, 0x0A), QPointF(0, 10), 30, -6 },
                               BoxShadow { QColor(0, 0, 0, 0x05), QPointF(0, 1), 3, 0 } };
    }
    return decoration;
}

MobileDeckContentCard::MobileDeckContentCard(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    setObjectName(QStringLiteral("mobileDeckCard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("mobileDeckCardScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    // The card paints its own fill under the scroll area: nothing above it paints a background.
    QPalette clear = scroll_->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll_->setPalette(clear);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setPalette(clear);
    scroll_->viewport()->setAutoFillBackground(false);
    if (child) {
        child->setAutoFillBackground(false);
        scroll_->setWidget(child);
        child->installEventFilter(this);
    }
    topOpacity_ = new AnimatedValue(0, kFadeMs, QEasingCurve::Linear, this);
    bottomOpacity_ = new AnimatedValue(0, kFadeMs, QEasingCurve::Linear, this);
    fadeLayer_ = new DeckCardFades(topOpacity_, bottomOpacity_, this);
    connect(topOpacity_, &AnimatedValue::changed, fadeLayer_, qOverload<>(&QWidget::update));
    connect(bottomOpacity_, &AnimatedValue::changed, fadeLayer_, qOverload<>(&QWidget::update));
    QScrollBar* bar = scroll_->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &MobileDeckContentCard::updateFades);
    connect(bar, &QScrollBar::rangeChanged, this, &MobileDeckContentCard::updateFades);
}

QRect MobileDeckContentCard::cardRect() const
{
    const int w = std::max(0, width() - 2 * kSideInset);
    const int room = std::max(0, height() - 2 * kVerticalInset);
    const int content = contentHeightFor(child_, w);
    return { kSideInset, kVerticalInset, w, std::min(content, room) };
}

QSize MobileDeckContentCard::sizeHint() const
{
    const int w = 360;
    return { w + 2 * kSideInset, contentHeightFor(child_, w) + 2 * kVerticalInset };
}

void MobileDeckContentCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

bool MobileDeckContentCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == child_ && event->type() == QEvent::LayoutRequest)
        layOut();
    return QWidget::eventFilter(watched, event);
}

void MobileDeckContentCard::layOut()
{
    const QRect card = cardRect();
    // The scroll area sizes its widget by the widget's minimum, not by its height for the width: give it
    // the content's full height so that taller content scrolls.
    if (child_) {
        const int full = contentHeightFor(child_, card.width());
        if (child_->minimumHeight() != full)
            child_->setMinimumHeight(full);
    }
    scroll_->setGeometry(card);
    fadeLayer_->setGeometry(card);
    fadeLayer_->raise();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, card.width(), card.height()), kRadius, kRadius);
    scroll_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    update();
    updateFades();
}

void MobileDeckContentCard::updateFades()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    const auto [top, bottom] = deckCardFades(bar->value(), bar->minimum(), bar->maximum());
    if (top == topFade_ && bottom == bottomFade_)
        return;
    topFade_ = top;
    bottomFade_ = bottom;
    topOpacity_->animateTo(top ? 1 : 0);
    bottomOpacity_->animateTo(bottom ? 1 : 0);
}

void MobileDeckContentCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect();
    if (card.isEmpty())
        return;
    BoxPainter::paint(p, QRectF(card), mobileDeckCardDecoration(this));
}
