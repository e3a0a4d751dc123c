#include "theme/ui/responsive/zoom_scope.h"

#include "state/zoom_provider.h"
#include "theme/ui/responsive/responsive_utils.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>

#include <cmath>

ZoomScope::ZoomScope(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    if (child_) {
        child_->setParent(this);
        child_->setGeometry(rect());
    }
}

ZoomScope::~ZoomScope()
{
    // The scene owns the proxy and so the child; both go with the view, a child of this scope.
    if (proxy_ && child_)
        proxy_->setWidget(nullptr);
    delete child_;
}

void ZoomScope::follow(ZoomProvider* provider)
{
    if (provider_)
        disconnect(provider_, nullptr, this, nullptr);
    provider_ = provider;
    if (!provider_)
        return;
    connect(provider_, &ChangeNotifier::changed, this, [this] {
        if (provider_)
            setFactor(provider_->factor());
    });
    setFactor(provider_->factor());
}

void ZoomScope::setFactor(double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        factor = 1.0;
    if (factor == factor_)
        return;
    factor_ = factor;
    place();
}

bool ZoomScope::isScaled() const
{
    return proxy_ && proxy_->widget() == child_;
}

QSize ZoomScope::childLayoutSize() const
{
    if (qFuzzyCompare(factor_, 1.0))
        return size();
    return QSize(int(std::lround(width() / factor_)), int(std::lround(height() / factor_)));
}

void ZoomScope::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void ZoomScope::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    place();
}

void ZoomScope::place()
{
    if (!child_)
        return;
    const bool scaled = !qFuzzyCompare(factor_, 1.0);
    if (!scaled) {
        if (isScaled()) {
            proxy_->setWidget(nullptr);
            child_->setParent(this);
        }
        if (view_)
            view_->hide();
        ResponsiveUtils::setMediaWidthOverride(child_, -1);
        child_->setGeometry(rect());
        child_->show();
        return;
    }
    if (!view_) {
        scene_ = new QGraphicsScene(this);
        view_ = new QGraphicsView(scene_, this);
        view_->setFrameShape(QFrame::NoFrame);
        view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view_->setBackgroundBrush(Qt::NoBrush);
        view_->setStyleSheet(QString());
        view_->viewport()->setAutoFillBackground(false);
        view_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    }
    const QSize inner = childLayoutSize();
    ResponsiveUtils::setMediaWidthOverride(child_, inner.width());
    if (!isScaled()) {
        child_->setParent(nullptr);
        proxy_ = scene_->addWidget(child_);
    }
    proxy_->setScale(factor_);
    proxy_->setPos(0, 0);
    proxy_->resize(inner);
    scene_->setSceneRect(0, 0, width(), height());
    view_->setGeometry(rect());
    view_->show();
    view_->raise();
}

BandAuditor::BandAuditor(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , child_(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child_)
        layout->addWidget(child_);
}
