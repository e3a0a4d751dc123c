#include "theme/focus_ring.h"

#include "theme/app_theme.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace {

class InputWatch : public QObject {
public:
    bool lastWasKey = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            lastWasKey = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            lastWasKey = false;
            break;
        default:
            break;
        }
        return false;
    }
};

InputWatch* inputWatch()
{
    static InputWatch* watch = [] {
        auto* w = new InputWatch;
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installEventFilter(w);
        return w;
    }();
    return watch;
}

} // namespace

bool FocusRing::lastInputWasKey() { return inputWatch()->lastWasKey; }

bool FocusRing::showsFor(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        return lastInputWasKey();
    }
}

void FocusRing::paint(QPainter& painter, const QWidget* context, const QRectF& box, qreal radius)
{
    if (box.width() <= 2 * kWidth + 2 || box.height() <= 2 * kWidth + 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(1);
    painter.setBrush(Qt::NoBrush);
    const qreal half = kWidth / 2;
    const QRectF band = box.adjusted(half, half, -half, -half);
    const qreal bandRadius = qMax<qreal>(0, radius - half);
    painter.setPen(QPen(AppTheme::txtPrimary(context), kWidth));
    painter.drawRoundedRect(band, bandRadius, bandRadius);
    const QRectF halo = box.adjusted(kWidth + 0.5, kWidth + 0.5, -kWidth - 0.5, -kWidth - 0.5);
    const qreal haloRadius = qMax<qreal>(0, radius - kWidth - 0.5);
    painter.setPen(QPen(AppTheme::bg(context), 1));
    painter.drawRoundedRect(halo, haloRadius, haloRadius);
    painter.restore();
}

void FocusRing::paintOver(QWidget* widget, qreal radius)
{
    QPainter painter(widget);
    paint(painter, widget, QRectF(widget->rect()), radius);
}
