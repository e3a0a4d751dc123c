#include "widgets/home_v2/refreshing_overlay.h"

#include "theme/app_theme.h"
#include "toolkit/clock.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// The veil: paints the breathing box and swallows every pointer event meant for the body under it.
class RefreshingOverlay::Veil : public QWidget {
public:
    explicit Veil(RefreshingOverlay* overlay) : QWidget(overlay), overlay_(overlay)
    {
        setObjectName(QStringLiteral("refreshingVeil"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = AppTheme::txtSecondary(this);
        colour.setAlphaF(overlay_->veilOpacity());
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(rect()), overlay_->radius(), overlay_->radius());
    }
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    RefreshingOverlay* overlay_;
};

RefreshingOverlay::RefreshingOverlay(QWidget* child, qreal radius, Clock* clock, QWidget* parent)
    : QWidget(parent), child_(child), radius_(radius), clock_(clock ? clock : &Clock::system())
{
    setObjectName(QStringLiteral("refreshingOverlay"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_) {
        child_->setParent(this);
        auto* dim = new QGraphicsOpacityEffect(child_);
        dim->setOpacity(kChildOpacity);
        child_->setGraphicsEffect(dim);
        // Nothing of the body answers a tap or a key while it refreshes.
        child_->setEnabled(false);
        layout->addWidget(child_);
    }
    veil_ = new Veil(this);
    veil_->raise();
    startedMs_ = clock_->elapsedMs();
    ticker_ = std::make_unique<ClockTimer>(clock_->periodic(16, this, [this] { veil_->update(); }));
}

RefreshingOverlay::~RefreshingOverlay() = default;

QWidget* RefreshingOverlay::takeChild()
{
    QWidget* child = child_;
    if (!child)
        return nullptr;
    child_ = nullptr;
    layout()->removeWidget(child);
    child->setGraphicsEffect(nullptr);
    child->setEnabled(true);
    child->setParent(nullptr);
    return child;
}

qreal RefreshingOverlay::veilOpacityAt(qint64 elapsedMs)
{
    const qint64 into = std::max<qint64>(0, elapsedMs) % (2 * kHalfCycleMs);
    // Forward over the first half of a cycle, back over the second.
    const qreal t = into < kHalfCycleMs ? qreal(into) / kHalfCycleMs : qreal(2 * kHalfCycleMs - into) / kHalfCycleMs;
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    return kVeilLow + (kVeilHigh - kVeilLow) * curve.valueForProgress(t);
}

qreal RefreshingOverlay::veilOpacity() const
{
    return veilOpacityAt(clock_->elapsedMs() - startedMs_);
}

void RefreshingOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    veil_->setGeometry(rect());
    veil_->raise();
}
