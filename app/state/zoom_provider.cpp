#include "state/zoom_provider.h"

#include "toolkit/preferences.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

ZoomProvider::ZoomProvider(QObject* parent)
    : ChangeNotifier(parent)
{
    load();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

ZoomProvider::~ZoomProvider()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void ZoomProvider::zoomIn() { set(factor_ + 0.1); }
void ZoomProvider::zoomOut() { set(factor_ - 0.1); }
void ZoomProvider::reset() { set(1.0); }

void ZoomProvider::set(double x)
{
    // Rounded to two decimals through text, so that repeated steps never drift (1.0 + 0.1 is 1.1).
    const double clamped = std::clamp(x, kMinimum, kMaximum);
    const double next = QString::number(clamped, 'f', 2).toDouble();
    if (next == factor_)
        return;
    factor_ = next;
    notifyListeners();
    Preferences::instance().setDouble(QString::fromLatin1(kPreferenceKey), next);
}

void ZoomProvider::load()
{
    const auto stored = Preferences::instance().doubleValue(QString::fromLatin1(kPreferenceKey));
    if (!stored || std::isnan(*stored))
        return;
    const double clamped = std::clamp(*stored, kMinimum, kMaximum);
    if (clamped == factor_)
        return;
    factor_ = clamped;
    notifyListeners();
}

bool ZoomProvider::handleKey(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || !(event.modifiers() & Qt::ControlModifier))
        return false;
    switch (event.key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        zoomIn();
        return true;
    case Qt::Key_Minus:
        zoomOut();
        return true;
    case Qt::Key_0:
        reset();
        return true;
    default:
        return false;
    }
}

bool ZoomProvider::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType())
        return handleKey(*static_cast<QKeyEvent*>(event));
    return false;
}
