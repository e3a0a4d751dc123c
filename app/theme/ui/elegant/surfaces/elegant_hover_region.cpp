#include "theme/ui/elegant/surfaces/elegant_hover_region.h"

#include "theme/app_theme.h"
#include "theme/color_math.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

ElegantHoverRegion::ElegantHoverRegion(Builder builder, QWidget* parent)
    : QWidget(parent)
    , builder_(std::move(builder))
    , layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    rebuild();
}

void ElegantHoverRegion::rebuild()
{
    QWidget* next = builder_ ? builder_(this, hovered_) : nullptr;
    if (next == content_)
        return;
    delete content_;
    content_ = next;
    if (content_)
        layout_->addWidget(content_);
}

void ElegantHoverRegion::enterEvent(QEnterEvent*)
{
    hovered_ = true;
    rebuild();
}

void ElegantHoverRegion::leaveEvent(QEvent*)
{
    hovered_ = false;
    rebuild();
}

// The wash layer: covers the child exactly and lets every press through.
class Hover::Wash : public QWidget {
public:
    explicit Wash(Hover* owner)
        : QWidget(owner)
        , owner_(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!owner_->isHovered())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(owner_->wash());
        painter.drawRoundedRect(QRectF(rect()), owner_->radius_, owner_->radius_);
    }

private:
    Hover* owner_;
};

Hover::Hover(bool onAccent, qreal radius, QWidget* parent)
    : QWidget(parent)
    , onAccent_(onAccent)
    , radius_(radius)
    , layout_(new QVBoxLayout(this))
    , wash_(new Wash(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
}

void Hover::setChild(QWidget* child)
{
    if (child_ == child)
        return;
    if (child_)
        child_->removeEventFilter(this);
    delete child_;
    child_ = child;
    if (child_) {
        layout_->addWidget(child_);
        child_->installEventFilter(this);
    }
    wash_->raise();
}

QColor Hover::wash() const
{
    return onAccent_ ? ColorMath::withAlpha(AppTheme::color(this, OrloColor::inkOnAccent), 0.08) : AppTheme::subtleOverlay(this, 0.06);
}

bool Hover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == child_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        wash_->setGeometry(child_->geometry());
        wash_->raise();
    }
    return false;
}

void Hover::setHovered(bool hovered)
{
    hovered_ = hovered;
    wash_->update();
}

void Hover::enterEvent(QEnterEvent*) { setHovered(true); }

void Hover::leaveEvent(QEvent*) { setHovered(false); }
